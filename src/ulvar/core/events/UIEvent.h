/*
 * Lets one class serve many event names by pairing the name with an open payload. Listeners choose
 * by type and read what they need from data.
 */
#pragma once
// The kit's own event: a type of the kit's vocabulary and one value of any kind.
#include <memory>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/display/Event.h"

namespace ulvar {

class UIEvent : public rt::Event {
public:
  static constexpr const char* MOVE = "move";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* RENDER_COMPLETED = "renderCompleted";
  static constexpr const char* SHOW_TIP = "showTip";
  static constexpr const char* HIDE_TIP = "hideTip";
  static constexpr const char* IMAGE_LOADED = "imageLoaded";
  static constexpr const char* SCROLL = "scroll";
  static constexpr const char* FRAME_CHANGED = "frameChanged";
  static constexpr const char* LIST_RENDER = "listRender";
  static constexpr const char* SELECT = "select";

  // With the type alone, the payload is an empty value and the event neither bubbles nor can be
  // cancelled.
  explicit UIEvent(std::string type, rt::Value payload = {}, bool bubbles = false, bool cancelable = false)
      : rt::Event(std::move(type), bubbles, cancelable), data(std::move(payload)) {}

  rt::Value data;

  // Copies as a UIEvent, so data is kept along with the base part.
  std::unique_ptr<rt::Event> clone() const override { return std::make_unique<UIEvent>(*this); }
};

}  // namespace ulvar
