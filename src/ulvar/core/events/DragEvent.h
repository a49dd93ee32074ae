/*
 * Gives the start, the drop and the completion of a drag one event class, so listeners read the
 * same two fields at each step.
 */
#pragma once
// Drag and drop events: the object dragged and the data it carries.
#include <memory>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/display/Event.h"

namespace rt {
class DisplayObject;
}

namespace ulvar {

class DragEvent : public rt::Event {
public:
  static constexpr const char* DRAG_START = "dragStart";
  static constexpr const char* DRAG_DROP = "dragDrop";
  static constexpr const char* DRAG_COMPLETE = "dragComplete";

  DragEvent(std::string type, rt::DisplayObject* initiator, rt::Value payload)
      : rt::Event(std::move(type)), dragInitiator(initiator), data(std::move(payload)) {}

  // Not owned: the sender must keep the object alive while the event is in use, and a clone copies
  // the bare pointer.
  rt::DisplayObject* dragInitiator;
  rt::Value data;

  std::unique_ptr<rt::Event> clone() const override { return std::make_unique<DragEvent>(*this); }
};

}  // namespace ulvar
