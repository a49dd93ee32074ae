/*
 * Routes layout triggers (spacing, alignment, a child added or removed, a child's RESIZE event)
 * through queueItems, which defers changeItems instead of laying out on the spot. A derived class
 * supplies the arrangement by overriding changeItems. The add and remove overrides keep the RESIZE
 * listener in step with membership, and commitMeasure names the same handler, so a pending layout
 * can run before sizes are read.
 */
#include "ulvar/core/components/LayoutBox.h"

#include "ulvar/core/events/UIEvent.h"

namespace ulvar {

const PropTable& LayoutBox::propertyTable() {
  static const PropTable table(&Box::propertyTable(), {
      PropTable::prop("space", &LayoutBox::setSpace),
      PropTable::prop("align", &LayoutBox::setAlign),
  });
  return table;
}

LayoutBox::~LayoutBox() {
  // Children someone else still holds must not call back into a box that went away.
  for (const auto& c : children()) c->removeEventListener(UIEvent::RESIZE, this, &LayoutBox::onChildResize);
}

void LayoutBox::queueItems() { callLater(Handler(this, &LayoutBox::changeItems)); }

void LayoutBox::setSpace(int v) {
  space_ = v;
  queueItems();
}

void LayoutBox::setAlign(const std::string& v) {
  align_ = v;
  queueItems();
}

void LayoutBox::refresh() { queueItems(); }

void LayoutBox::onChildResize() { queueItems(); }

rt::DisplayObjectPtr LayoutBox::addChild(rt::DisplayObjectPtr child) {
  auto c = Box::addChild(std::move(child));
  // The listener goes on the returned pointer because the argument has been moved from; a null
  // result gets no listener, though the layout is still queued.
  if (c) c->addEventListener(UIEvent::RESIZE, this, &LayoutBox::onChildResize);
  queueItems();
  return c;
}

rt::DisplayObjectPtr LayoutBox::addChildAt(rt::DisplayObjectPtr child, int index) {
  auto c = Box::addChildAt(std::move(child), index);
  if (c) c->addEventListener(UIEvent::RESIZE, this, &LayoutBox::onChildResize);
  queueItems();
  return c;
}

rt::DisplayObjectPtr LayoutBox::removeChild(rt::DisplayObject* child) {
  auto c = Box::removeChild(child);
  // A child that has left must not trigger layouts here when it is resized later.
  if (c) c->removeEventListener(UIEvent::RESIZE, this, &LayoutBox::onChildResize);
  queueItems();
  return c;
}

rt::DisplayObjectPtr LayoutBox::removeChildAt(int index) {
  auto c = Box::removeChildAt(index);
  if (c) c->removeEventListener(UIEvent::RESIZE, this, &LayoutBox::onChildResize);
  queueItems();
  return c;
}

void LayoutBox::commitMeasure() { exeCallLater(Handler(this, &LayoutBox::changeItems)); }

}  // namespace ulvar
