/*
 * Serves text entry in two ways. functionLabel() hooks a field's keyboard and focus events, so
 * lift() moves the whole window container up while the keyboard would cover the field, and drop()
 * puts it back. showForLabel() instead opens one shared dialog on a copy of the field's text, and
 * only confirmClicked() writes it back. The edited field is held weakly, so it may go away while
 * the dialog is open.
 */
#include "module/input/InputController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/main/MainController.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/device/SoftKeyboard.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/Stage.h"
#include "ulvar/core/components/UMenuButton.h"
#include "module/util/ScreenUtil.h"

namespace tarvek {

bool InputController::getIsIOS() { return isIosDevice(rt::Device::osName()); }

void InputController::functionLabel(ulvar::TextInput* field) {
  if (!field || getIsIOS()) return;
  // Listeners and the list keep weak references, so a field not owned by a shared pointer is left
  // alone.
  auto shared = std::static_pointer_cast<ulvar::TextInput>(field->weak_from_this().lock());
  if (!shared) return;
  lifted_.erase(std::remove_if(lifted_.begin(), lifted_.end(), [](const auto& w) { return w.expired(); }),
                lifted_.end());
  for (const auto& w : lifted_)
    if (w.lock() == shared) return;
  lifted_.push_back(shared);
  rt::TextField& text = field->textField();
  text.setNeedsSoftKeyboard(true);
  std::weak_ptr<ulvar::TextInput> weak = shared;
  text.addEventListener(rt::SoftKeyboardEvent::SOFT_KEYBOARD_ACTIVATE, alive_, [this, weak](rt::Event&) { lift(weak); });
  text.addEventListener(rt::SoftKeyboardEvent::SOFT_KEYBOARD_DEACTIVATE, alive_, [this](rt::Event&) { drop(); });
  text.addEventListener(rt::FocusEvent::FOCUS_OUT, alive_, [this](rt::Event&) { drop(); });
}

void InputController::lift(const std::weak_ptr<ulvar::TextInput>& weak) {
  auto field = weak.lock();
  rt::Stage* stage = rt::Stage::current();
  if (!field || !stage || !windowContainer) return;
  const rt::Rect bounds = field->getBounds(stage);
  const rt::Rect keyboard = rt::SoftKeyboard::rect();
  // Negative when the keyboard covers the field's lower edge: stage 960, keyboard 400, field at
  // 600 and 60 high give -100, so the interface moves up by 100. Truncation ignores an overlap of
  // less than one pixel.
  const double overlap = stage->stageHeight() - keyboard.height - bounds.y - bounds.height;
  const int offset = static_cast<int>(std::trunc(overlap));
  if (offset < 0) windowContainer->setY(offset);
}

void InputController::drop() {
  if (windowContainer) windowContainer->setY(0);
}

void InputController::showForLabel(ulvar::TextInput* field, const std::string& title, const rt::Handler& confirm) {
  if (!field) {
    rt::trace("input: the dialog was asked to edit no field");
    return;
  }
  auto& ui = view_.input();
  _confirmHandler = confirm;
  ui.label_title->setText(title);
  _lastLabel = std::static_pointer_cast<ulvar::TextInput>(field->weak_from_this().lock());
  // The dialog is kept between openings, so its buttons are wired once.
  if (!buttonsWired_) {
    buttonsWired_ = true;
    ui.btn_confirm->setClickHandler(rt::Handler(this, &InputController::confirmClicked));
    ui.btn_cancel->setClickHandler(rt::Handler(this, &InputController::cancelClicked));
  }
  ui.input_price->setMaxChars(field->maxChars());
  ui.input_price->setText(field->text());
  rt::TextField& edited = ui.input_price->textField();
  // An empty selection at the end puts the caret after the existing text.
  edited.setSelection(edited.length(), edited.length());
  ++opening_;
  if (auto* main = controllerContainer ? controllerContainer->mainController : nullptr) main->addOnTopLayer(view_.inputWindow());
  else if (windowContainer) windowContainer->addOnTopLayer(view_.inputWindow());
  if (rt::Stage* stage = rt::Stage::current()) stage->setFocus(&edited);
}

void InputController::confirmClicked() {
  const uint64_t opening = opening_;
  if (auto field = _lastLabel.lock()) field->setText(view_.input().input_price->text());
  else rt::trace("input: the edited field is gone; the text is dropped");
  // Taken out before it runs, so a callback that opens the dialog again can store its own handler
  // without losing it here. The counter then differs, and the new dialog is not closed.
  rt::Handler confirm = std::exchange(_confirmHandler, {});
  confirm.execute();
  if (opening == opening_) close();
}

void InputController::cancelClicked() {
  // Cleared so that a cancelled edit leaves no callback behind.
  _confirmHandler = {};
  close();
}

void InputController::close() {
  _lastLabel.reset();
  auto& window = view_.inputWindow();
  if (rt::Stage* stage = rt::Stage::current()) {
    // Focus is released only if the dialog's field still has it; focus that has moved elsewhere
    // stays.
    if (stage->focus() == &view_.input().input_price->textField()) stage->setFocus(nullptr);
  }
  window->removeFromContainer();
}

}  // namespace tarvek
