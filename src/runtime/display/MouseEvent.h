#pragma once
// Pointer events: positions in stage and target space, wheel delta and modifier keys.
#include "runtime/display/Event.h"

namespace rt {

class InteractiveObject;

/// A pointer event; touches arrive as the same events.
class MouseEvent : public Event {
public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";

  explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}

  double stageX = 0, stageY = 0;
  /// The point in the target's own space.
  double localX = 0, localY = 0;
  /// Wheel steps, positive away from the user.
  int delta = 0;
  bool buttonDown = false;
  bool ctrlKey = false, shiftKey = false, altKey = false;
  /// The object left or entered by over/out and roll events.
  InteractiveObject* relatedObject = nullptr;

  std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }
};

}  // namespace rt
