#pragma once
// The soft keyboard: where it covers the stage, and its open and close events. The desktop has none; tests
// (and a phone's front end) say when it opens.
#include <cstdint>
#include <memory>

#include "runtime/display/Event.h"
#include "runtime/display/Geometry.h"

namespace rt {

class InteractiveObject;

/// Sent to the object with the focus when the keyboard opens (activate) and to the same object when it closes.
class SoftKeyboardEvent : public Event {
public:
  static constexpr const char* SOFT_KEYBOARD_ACTIVATE = "softKeyboardActivate";
  static constexpr const char* SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";

  explicit SoftKeyboardEvent(std::string type, InteractiveObject* related = nullptr)
      : Event(std::move(type), true, false), relatedObject(related) {}
  InteractiveObject* relatedObject;

  std::unique_ptr<Event> clone() const override { return std::make_unique<SoftKeyboardEvent>(*this); }
};

class SoftKeyboard {
public:
  /// The covered part of the stage, in stage coordinates; empty while closed.
  static Rect rect();
  static bool isOpen();
  /// The keyboard opened over `area`: the stage's focus gets the activate event.
  static void open(Rect area);
  /// The keyboard closed: the object that got the activate event gets the deactivate event.
  static void close();
  /// Scripted keyboard: from now on it opens over `area` whenever an input field that asks for it takes the
  /// focus, and closes when that field loses it. An empty area stops it.
  static void simulate(Rect area);
};

}  // namespace rt
