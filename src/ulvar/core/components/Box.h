#pragma once
// A component whose children take touches, with child management and data handed to children by name.
#include <vector>

#include "ulvar/core/components/Component.h"

namespace ulvar {

class Box : public Component, public IBox {
public:
  Box();

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  void addElement(const rt::DisplayObjectPtr& element, double x, double y);
  void addElementAt(const rt::DisplayObjectPtr& element, int index, double x, double y);
  void addElements(const std::vector<rt::DisplayObjectPtr>& elements);
  void removeElement(rt::DisplayObject* element);
  /// Every child but `except`, from the topmost down.
  void removeAllChild(rt::DisplayObject* except = nullptr);
  /// Every child, from the bottom up.
  void removeAll();
  /// Directly above compare (which must be a child); the element is taken out first when it is a child.
  void insertAbove(const rt::DisplayObjectPtr& element, rt::DisplayObject* compare);
  void insertBelow(const rt::DisplayObjectPtr& element, rt::DisplayObject* compare);

  /// Each key goes to the child component of that name; the box's own properties are not set from it.
  void setDataSource(const rt::Value& v) override;
};

using BoxPtr = std::shared_ptr<Box>;

}  // namespace ulvar
