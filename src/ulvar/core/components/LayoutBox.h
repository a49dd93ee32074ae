#pragma once
// A box that lays its children out again whenever one is added, removed or resized.
#include <string>

#include "ulvar/core/components/Box.h"

namespace ulvar {

class LayoutBox : public Box {
public:
  ~LayoutBox() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  int space() const { return space_; }
  void setSpace(int v);
  const std::string& align() const { return align_; }
  void setAlign(const std::string& v);
  void refresh();

  rt::DisplayObjectPtr addChild(rt::DisplayObjectPtr child) override;
  rt::DisplayObjectPtr addChildAt(rt::DisplayObjectPtr child, int index) override;
  rt::DisplayObjectPtr removeChild(rt::DisplayObject* child) override;
  rt::DisplayObjectPtr removeChildAt(int index) override;
  using Box::removeChild;

protected:
  void commitMeasure() override;
  /// Lays the children out; empty here.
  virtual void changeItems() {}
  void queueItems();

private:
  void onChildResize();

  int space_ = 0;
  std::string align_ = "none";
};

}  // namespace ulvar
