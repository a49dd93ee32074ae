#pragma once
#include "runtime/core/Value.h"
#include "runtime/display/Container.h"

namespace tarvek {

/// A grid that places its display children by index; beside them it carries the cards it stands for.
class List : public rt::Container {
public:
  List(double rowSpace, double columnSpace, double column, double itemWidth, double itemHeight);

  /// Appends the child and lays out every child.
  rt::DisplayObjectPtr addChild(rt::DisplayObjectPtr child) override;
  /// Removes the child and lays out the rest.
  rt::DisplayObjectPtr removeChild(rt::DisplayObject* child) override;
  using rt::Container::removeChild;
  /// Every display child goes, nothing is laid out; the card array stays.
  void clearChild();

  /// The cards, kept by the list's users; the list never changes it.
  rt::Value array = rt::Value::array();
  double rowSpace, columnSpace, column, itemWidth, itemHeight;

private:
  void layout();
};

}  // namespace tarvek
