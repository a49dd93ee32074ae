/*
 * Carries one drag at a time from doDrag to the release of the pointer. doDrag records the
 * initiator, the picture and the grab point, then listens on the stage; moves reposition the
 * picture, and the release sends the drop and completion events and clears the state. The picture
 * is either the initiator itself or a separate object put on the stage for the drag.
 */
#include "ulvar/core/managers/DragManager.h"

#include "runtime/display/Stage.h"
#include "ulvar/core/events/DragEvent.h"

namespace ulvar {

DragManager::DragManager() = default;

DragManager::~DragManager() { stopListening(); }

rt::Point DragManager::pointerInParent() const {
  rt::Point p{stage_->pointerX(), stage_->pointerY()};
  // The picture's x and y are in its parent's coordinates, so the stage position must be converted
  // unless the parent is the stage.
  if (rt::Container* parent = picture_->parent(); parent && parent != stage_) return parent->globalToLocal(p);
  return p;
}

void DragManager::doDrag(const rt::DisplayObjectPtr& initiator, rt::DisplayObjectPtr picture, rt::Value data,
                         std::optional<rt::Point> offset) {
  rt::Stage* s = initiator ? initiator->stage() : nullptr;
  if (!s) return;  // only what is on the stage can be dragged
  // Must come before stage_ changes, since it removes the listeners from the stage stored there.
  stopListening();
  stage_ = s;
  stageLife_ = s->weak_from_this();
  initiator_ = initiator;
  data_ = std::move(data);
  separate_ = picture && picture != initiator;
  picture_ = separate_ ? std::move(picture) : initiator;
  if (separate_) {
    // With the pointer at (100, 80) and an offset of (10, 5), the picture starts at (90, 75).
    rt::Point at = offset ? rt::Point{s->pointerX() - offset->x, s->pointerY() - offset->y}
                          : initiator->localToGlobal({0, 0});
    picture_->setX(at.x);
    picture_->setY(at.y);
    s->addChild(picture_);
  }
  rt::Point p = pointerInParent();
  // The distance from picture to pointer, kept for the whole drag: pointer 100 and picture 90 give
  // 10, which follow() subtracts again.
  grab_ = {p.x - picture_->x(), p.y - picture_->y()};
  following_ = true;
  DragEvent start(DragEvent::DRAG_START, initiator_.get(), data_);
  initiator_->dispatchEvent(start);
  s->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &DragManager::onMove);
  s->addEventListener(rt::MouseEvent::MOUSE_UP, this, &DragManager::onUp);
}

void DragManager::follow() {
  rt::Point p = pointerInParent();
  picture_->setX(p.x - grab_.x);
  picture_->setY(p.y - grab_.y);
}

void DragManager::onMove(rt::MouseEvent& e) {
  if (!picture_) return;
  const double x = e.stageX, y = e.stageY;
  // On or beyond the border the picture stays where it was, but the drag goes on and a release
  // still ends it.
  const bool atEdge = x <= 0 || x >= stage_->stageWidth() || y <= 0 || y >= stage_->stageHeight();
  if (atEdge) {
    following_ = false;
    return;
  }
  if (!following_) {
    // Following again keeps the grab point of the start.
    following_ = true;
  }
  follow();
}

rt::DisplayObject* DragManager::getDropTarget() const {
  if (!picture_ || !stage_) return nullptr;
  // The picture itself is not a drop target: look under it.
  const bool wasVisible = picture_->visible();
  picture_->setVisible(false);
  rt::DisplayObject* under = stage_->hitTarget(stage_->pointerX(), stage_->pointerY());
  picture_->setVisible(wasVisible);
  // Climbs from the object hit to the nearest ancestor that listens for drops, so hitting a child
  // finds its listening container.
  for (rt::DisplayObject* d = under; d; d = d->parent())
    if (d->hasEventListener(DragEvent::DRAG_DROP)) return d;
  return nullptr;
}

void DragManager::onUp(rt::MouseEvent&) {
  stopListening();
  following_ = false;
  auto initiator = initiator_;
  auto picture = picture_;
  rt::Value data = data_;
  // Needs picture_ and stage_, so it runs before the members are reset. Without a target only the
  // completion event is sent.
  if (rt::DisplayObject* target = getDropTarget()) {
    DragEvent drop(DragEvent::DRAG_DROP, initiator.get(), data);
    target->dispatchEvent(drop);
  }
  DragEvent done(DragEvent::DRAG_COMPLETE, initiator.get(), data);
  initiator->dispatchEvent(done);
  // Skipped when a listener has already moved the picture to another parent.
  if (separate_ && picture && picture->parent() == stage_) stage_->removeChild(picture.get());
  initiator_.reset();
  picture_.reset();
  data_ = rt::Value();
  separate_ = false;
}

void DragManager::stopListening() {
  // stage_ is a bare pointer; the weak reference tells whether the stage still exists, which
  // matters in the destructor too.
  if (stage_ && !stageLife_.expired()) {
    stage_->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &DragManager::onMove);
    stage_->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &DragManager::onUp);
  }
}

}  // namespace ulvar
