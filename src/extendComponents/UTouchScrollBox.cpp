/*
 * Lets content be dragged on both axes by running two touch engines on one inner box. Once that
 * box exists, the child methods work on it and not on the scroll box, and they watch each child's
 * size. Adding, removing or resizing a child queues an item update, where changeItems() gives both
 * engines the content and visible lengths. View positions are stored first and applied in a
 * deferred call.
 */
#include "extendComponents/UTouchScrollBox.h"

#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/components/List.h"

namespace ulvar {

UTouchScrollBox::UTouchScrollBox() = default;
UTouchScrollBox::~UTouchScrollBox() = default;

const PropTable& UTouchScrollBox::propertyTable() {
  static const PropTable table(&LayoutBox::propertyTable(), {
      PropTable::prop("viewX", &UTouchScrollBox::setViewX),
      PropTable::prop("viewY", &UTouchScrollBox::setViewY),
      PropTable::prop("redundancyMove", &UTouchScrollBox::setRedundancyMove),
      PropTable::prop("movedRange", &UTouchScrollBox::setMovedRange),
      PropTable::prop("viewRectGrid", &UTouchScrollBox::setViewRectGrid),
  });
  return table;
}

void UTouchScrollBox::createChildren() {
  LayoutBox::createChildren();
  auto inner = make<Box>();
  addChild(inner);  // the one real child: forwarding starts once inner_ is set
  inner_ = inner;
  hEngine_ = std::make_unique<LTouchMove>(inner_, 0, 0, 0, "horizontal");
  vEngine_ = std::make_unique<LTouchMove>(inner_, 0, 0, 0, "vertical");
  // Both engines listen on the scroll box itself, so one press can drive both axes, and neither
  // moves by pages.
  for (LTouchMove* e : {hEngine_.get(), vEngine_.get()}) {
    e->setMouseArea(this);
    e->pageMove = false;
  }
}

// Adding and removing use the same event, target and method, so a child that leaves stops queuing
// updates here.
void UTouchScrollBox::watch(rt::DisplayObject* child, bool on) {
  if (!child) return;
  if (on) child->addEventListener(UIEvent::RESIZE, this, &UTouchScrollBox::onChildResize);
  else child->removeEventListener(UIEvent::RESIZE, this, &UTouchScrollBox::onChildResize);
}

rt::DisplayObjectPtr UTouchScrollBox::addChild(rt::DisplayObjectPtr child) {
  if (!inner_) return LayoutBox::addChild(std::move(child));
  watch(child.get(), true);
  inner_->addChild(child);
  queueItems();
  return child;
}

rt::DisplayObjectPtr UTouchScrollBox::addChildAt(rt::DisplayObjectPtr child, int index) {
  if (!inner_) return LayoutBox::addChildAt(std::move(child), index);
  watch(child.get(), true);
  inner_->addChildAt(child, index);
  queueItems();
  return child;
}

// Returns null for anything that is not a direct child of the inner box. The inner box itself is
// refused too, since its parent is the scroll box.
rt::DisplayObjectPtr UTouchScrollBox::removeChild(rt::DisplayObject* child) {
  if (!inner_ || !child || child->parent() != inner_.get()) return nullptr;
  watch(child, false);
  auto out = inner_->removeChild(child);
  queueItems();
  return out;
}

rt::DisplayObjectPtr UTouchScrollBox::removeChildAt(int index) {
  if (!inner_ || index < 0 || index >= inner_->numChildren()) return nullptr;
  // Goes through removeChild() so that the resize listener comes off as well.
  return removeChild(inner_->getChildAt(index).get());
}

void UTouchScrollBox::changeItems() {
  vEngine_->setMaxLen(inner_->height());
  vEngine_->setEndLen(height());
  hEngine_->setMaxLen(inner_->width());
  hEngine_->setEndLen(width());
}

void UTouchScrollBox::setViewX(int v) {
  viewX_ = v;
  callLater(Handler(this, &UTouchScrollBox::changeViewXY));
}

void UTouchScrollBox::setViewY(int v) {
  viewY_ = v;
  callLater(Handler(this, &UTouchScrollBox::changeViewXY));
}

void UTouchScrollBox::centerItem() {
  viewX_ = rt::toInt32((inner_->width() - width()) * 0.5);
  viewY_ = rt::toInt32((inner_->height() - height()) * 0.5);
  callLater(Handler(this, &UTouchScrollBox::changeViewXY));
}

// The engines are stopped first; a motion still running would move the box away from the position
// set here.
void UTouchScrollBox::changeViewXY() {
  hEngine_->stop();
  vEngine_->stop();
  inner_->setPosition(viewX_, viewY_);
}

void UTouchScrollBox::setRedundancyMove(bool v) { hEngine_->redundancyMove = vEngine_->redundancyMove = v; }

void UTouchScrollBox::setMovedRange(int v) {
  hEngine_->movedRange = vEngine_->movedRange = static_cast<uint32_t>(v < 0 ? 0 : v);
}

void UTouchScrollBox::changeSize() {
  LayoutBox::changeSize();
  // A press anywhere on the box starts a gesture, whatever backGroud says.
  graphics().clear();
  graphics().beginFill(0x000000, 0);
  graphics().drawRect(0, 0, width(), height());
  graphics().endFill();
  if (viewRectGrid_.empty()) clip_.reset();
  else if (auto c = clipFromGrid(viewRectGrid_, width(), height())) clip_ = c;
  changeView();
}

// An empty grid removes clipping altogether; a grid with no rectangle so far falls back to the
// base class.
void UTouchScrollBox::changeView() {
  if (viewRectGrid_.empty()) setScrollRect(std::nullopt);
  else if (clip_) setScrollRect(*clip_);
  else LayoutBox::changeView();
}

}  // namespace ulvar
