/*
 * Keeps a box placed against its parent by optional distances from the edges or an offset from the
 * centre. The setters, being added and a resize of the parent all queue resetPosition, which reads
 * the parent's size when it runs. The box listens to one parent at a time, from its addition until
 * its removal or destruction.
 */
#include "ulvar/core/components/Container.h"

#include "runtime/display/Stage.h"
#include "ulvar/core/events/UIEvent.h"

namespace ulvar {

Container::Container() {
  addEventListener(rt::Event::ADDED, this, &Container::onAdded);
  addEventListener(rt::Event::REMOVED, this, &Container::onRemoved);
}

Container::~Container() { stopListening(); }

const PropTable& Container::propertyTable() {
  static const PropTable table(&Box::propertyTable(), {
      PropTable::prop("top", &Container::setTop),
      PropTable::prop("bottom", &Container::setBottom),
      PropTable::prop("left", &Container::setLeft),
      PropTable::prop("right", &Container::setRight),
      PropTable::prop("centerX", &Container::setCenterX),
      PropTable::prop("centerY", &Container::setCenterY),
  });
  return table;
}

void Container::queueReset() { callLater(Handler(this, &Container::resetPosition)); }

void Container::setTop(double v) {
  top_ = v;
  queueReset();
}
void Container::setBottom(double v) {
  bottom_ = v;
  queueReset();
}
void Container::setLeft(double v) {
  left_ = v;
  queueReset();
}
void Container::setRight(double v) {
  right_ = v;
  queueReset();
}
void Container::setCenterX(double v) {
  centerX_ = v;
  queueReset();
}
void Container::setCenterY(double v) {
  centerY_ = v;
  queueReset();
}

void Container::onAdded(rt::Event& e) {
  if (e.target() != this) return;  // only its own addition counts, not that of descendants
  // The former parent is dropped first, so two parents are never listened to at once.
  stopListening();
  if (rt::Container* p = parent()) {
    // The stage's own resize notification and a component parent's "resize" share the type.
    p->addEventListener(UIEvent::RESIZE, this, &Container::onParentResize);
    watched_ = p;
    watchedLife_ = p->weak_from_this();
  }
  queueReset();
}

void Container::onRemoved(rt::Event& e) {
  if (e.target() != this) return;
  stopListening();
}

void Container::stopListening() {
  // watched_ is a raw pointer, so the weak reference decides whether the parent still exists
  // before it is called.
  if (watched_ && !watchedLife_.expired()) watched_->removeEventListener(UIEvent::RESIZE, this, &Container::onParentResize);
  watched_ = nullptr;
  watchedLife_.reset();
}

void Container::onParentResize() { queueReset(); }

// Anchoring that is still pending runs before the measuring, because it may set the width or
// height.
void Container::commitMeasure() { exeCallLater(Handler(this, &Container::resetPosition)); }

void Container::resetPosition() {
  rt::Container* p = parent();
  if (!p) return;
  const double pw = p->width(), ph = p->height();
  // The centre wins over the edges: with a parent 800 wide, a width of 200 and centerX 10, x
  // becomes 310.
  if (centerX_) {
    setX((pw - width()) * 0.5 + *centerX_);
  } else if (left_) {
    setX(*left_);
    // Both edges together stretch the box: 800 less left 20 and right 30 asks for 750.
    if (right_) setWidth(pw - *left_ - *right_);
  } else if (right_) {
    setX(pw - width() - *right_);
  }
  if (centerY_) {
    setY((ph - height()) * 0.5 + *centerY_);
  } else if (top_) {
    setY(*top_);
    if (bottom_) setHeight(ph - *top_ - *bottom_);
  } else if (bottom_) {
    setY(ph - height() - *bottom_);
  }
}

}  // namespace ulvar
