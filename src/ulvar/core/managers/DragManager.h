#pragma once
// Drag and drop: a picture follows the pointer, the drop goes to the first listening object under it.
#include <memory>
#include <optional>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/MouseEvent.h"

namespace rt {
class Stage;
}

namespace ulvar {

class DragManager {
public:
  DragManager();
  ~DragManager();

  /// picture defaults to the initiator; a separate picture goes onto the stage at the pointer minus offset,
  /// or at the initiator's stage position when no offset is given.
  void doDrag(const rt::DisplayObjectPtr& initiator, rt::DisplayObjectPtr picture = nullptr, rt::Value data = {},
              std::optional<rt::Point> offset = std::nullopt);

  rt::DisplayObject* initiator() const { return initiator_.get(); }
  rt::DisplayObject* picture() const { return picture_.get(); }
  const rt::Value& data() const { return data_; }
  bool following() const { return following_; }

  /// The object under the picture or its nearest ancestor that listens for "dragDrop"; null when none.
  rt::DisplayObject* getDropTarget() const;

private:
  void onMove(rt::MouseEvent& e);
  void onUp(rt::MouseEvent& e);
  void follow();
  rt::Point pointerInParent() const;
  void stopListening();

  rt::DisplayObjectPtr initiator_;
  rt::DisplayObjectPtr picture_;
  rt::Value data_;
  bool separate_ = false;
  bool following_ = false;
  rt::Point grab_;  // pointer minus picture position when following began
  rt::Stage* stage_ = nullptr;
  std::weak_ptr<rt::DisplayObject> stageLife_;
};

}  // namespace ulvar
