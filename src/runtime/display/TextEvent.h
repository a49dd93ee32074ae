#pragma once
// Typed text and link activations.
#include "runtime/display/Event.h"

namespace rt {

/// textInput carries typed UTF-8 text (cancelable before insertion); link carries the href after "event:".
class TextEvent : public Event {
public:
  static constexpr const char* TEXT_INPUT = "textInput";
  static constexpr const char* LINK = "link";

  explicit TextEvent(std::string type, std::string t = {}, bool bubbles = true, bool cancelable = true)
      : Event(std::move(type), bubbles, cancelable), text(std::move(t)) {}
  std::string text;

  std::unique_ptr<Event> clone() const override { return std::make_unique<TextEvent>(*this); }
};

}  // namespace rt
