#pragma once
// The base of every list item view: a view that takes the closest whole pixel for its position.
#include "ulvar/editor/core/View.h"

namespace ulvar {

class UItemRenderer : public View {
public:
  UItemRenderer();

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// The closest whole number, a half going up (10.5 gives 11, −2.5 gives −2), then stored as a component does.
  void setX(double v) override;
  void setY(double v) override;

  int index = 0;
  bool selected() const { return selected_; }
  virtual void setSelected(bool v) { selected_ = v; }

private:
  bool selected_ = false;
};

}  // namespace ulvar
