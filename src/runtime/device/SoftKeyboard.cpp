/*
 * Keeps one process-wide keyboard state, changed by direct calls to open and close or by text
 * field focus while a simulated area is set. Opening remembers the object that had the focus, and
 * closing sends its event to that same object even if the focus has moved on.
 */
#include "runtime/device/SoftKeyboard.h"

#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace rt {

namespace {

struct State {
  Rect rect;
  bool open = false;
  std::weak_ptr<DisplayObject> target;
  Rect simulated;
  uint64_t observer = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

Rect SoftKeyboard::rect() { return state().open ? state().rect : Rect{}; }

bool SoftKeyboard::isOpen() { return state().open; }

void SoftKeyboard::open(Rect area) {
  auto& s = state();
  s.rect = area;
  s.open = true;
  Stage* stage = Stage::current();
  InteractiveObject* focus = stage ? stage->focus() : nullptr;
  if (!focus) return;
  // Holds the focused object alive while its listeners run; the state keeps only a weak reference.
  auto keep = focus->weak_from_this().lock();
  s.target = keep;
  focus->dispatchEvent(SoftKeyboardEvent(SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE));
}

void SoftKeyboard::close() {
  auto& s = state();
  if (!s.open) return;
  // Cleared before the event goes out, so a listener already sees an empty rect, and a nested
  // close() returns early.
  s.open = false;
  s.rect = {};
  auto target = s.target.lock();
  s.target.reset();
  if (target) target->dispatchEvent(SoftKeyboardEvent(SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE));
}

void SoftKeyboard::simulate(Rect area) {
  auto& s = state();
  s.simulated = area;
  // The old observer goes first, so repeated calls leave at most one registered.
  if (s.observer) TextField::removeFocusObserver(s.observer);
  s.observer = 0;
  if (area.isEmpty()) return;
  s.observer = TextField::addFocusObserver([](TextField* f) {
    if (f && f->needsSoftKeyboard()) SoftKeyboard::open(state().simulated);
    else SoftKeyboard::close();
  });
}

}  // namespace rt
