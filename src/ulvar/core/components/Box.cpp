/*
 * Puts children into a component's display list and hands keyed data down to them. The add methods
 * that take a position set it before adding, so the child arrives already placed. The insert
 * methods work relative to a sibling, and setDataSource descends the tree, since a child that is a
 * box passes its own value on in turn.
 */
#include "ulvar/core/components/Box.h"

#include <algorithm>

namespace ulvar {

Box::Box() { setMouseChildren(true); }

const PropTable& Box::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {});
  return table;
}

void Box::addElement(const rt::DisplayObjectPtr& element, double x, double y) {
  element->setX(x);
  element->setY(y);
  addChild(element);
}

void Box::addElementAt(const rt::DisplayObjectPtr& element, int index, double x, double y) {
  element->setX(x);
  element->setY(y);
  addChildAt(element, index);
}

void Box::addElements(const std::vector<rt::DisplayObjectPtr>& elements) {
  for (const auto& e : elements) addChild(e);
}

void Box::removeElement(rt::DisplayObject* element) {
  if (element && element->parent() == this) removeChild(element);
}

void Box::removeAllChild(rt::DisplayObject* except) {
  for (int i = numChildren() - 1; i >= 0; --i) {
    if (getChildAt(i).get() != except) removeChildAt(i);
  }
}

void Box::removeAll() {
  while (numChildren() > 0) removeChildAt(0);
}

void Box::insertAbove(const rt::DisplayObjectPtr& element, rt::DisplayObject* compare) {
  // The copy keeps the element alive, as the removal may drop the last other reference. The index
  // is read after the removal: with children a, b, c, placing a above c first leaves b, c, then
  // gives index 2 and the order b, c, a.
  auto keep = element;
  if (element->parent() == this) removeChild(element.get());
  int index = getChildIndex(compare) + 1;
  addChildAt(keep, std::min(index, numChildren()));
}

void Box::insertBelow(const rt::DisplayObjectPtr& element, rt::DisplayObject* compare) {
  auto keep = element;
  if (element->parent() == this) removeChild(element.get());
  int index = getChildIndex(compare);
  addChildAt(keep, std::max(index, 0));
}

void Box::setDataSource(const rt::Value& v) {
  storeDataSource(v);
  auto o = v.asObject();
  if (!o) return;
  auto members = o->members.items();
  for (const auto& [key, value] : members) {
    // Keys that match no child, or a child that is no component, are passed over.
    if (auto child = std::dynamic_pointer_cast<Component>(getChildByName(key))) child->setDataSource(value);
  }
}

}  // namespace ulvar
