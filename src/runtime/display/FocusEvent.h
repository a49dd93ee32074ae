#pragma once
// Keyboard focus moving between interactive objects.
#include "runtime/display/Event.h"

namespace rt {

class InteractiveObject;

/// Sent to the object losing focus (focusOut) and the one gaining it (focusIn).
class FocusEvent : public Event {
public:
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";

  explicit FocusEvent(std::string type, InteractiveObject* related = nullptr)
      : Event(std::move(type), true, false), relatedObject(related) {}
  InteractiveObject* relatedObject;

  std::unique_ptr<Event> clone() const override { return std::make_unique<FocusEvent>(*this); }
};

}  // namespace rt
