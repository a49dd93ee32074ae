#pragma once
// The base of every data list: grid settings, the renderer class and its layout element, data and callbacks.
#include <optional>
#include <string>

#include "runtime/display/Geometry.h"
#include "ulvar/core/components/Box.h"

namespace ulvar {

/// The clip a grid text "x,y,dw,dh" gives a control of width w and height h: (x, y, w + dw, h + dh);
/// none when the text has fewer than four parts.
std::optional<rt::Rect> clipFromGrid(const std::string& grid, double w, double h);

class List : public Box, public IList {
public:
  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  int repeatX() const { return repeatX_; }
  int repeatY() const { return repeatY_; }
  int spaceX() const { return spaceX_; }
  int spaceY() const { return spaceY_; }
  void setRepeatX(int v);
  void setRepeatY(int v);
  /// Stored times the kit's scale factor, cut to a whole number.
  void setSpaceX(double v);
  void setSpaceY(double v);

  const ComponentClass& itemRender() const { return itemRender_; }
  void setItemRender(const ComponentClass& cls) override;
  LayoutNode itemXml() const { return itemXml_; }
  void setItemXml(LayoutNode xml) override { itemXml_ = xml; }
  double itemScale() const { return itemScale_; }
  void setItemScale(double s) override { itemScale_ = s; }

  /// An array becomes the list's data; anything else goes to the children by name, as a box does.
  void setDataSource(const rt::Value& v) override;
  const rt::Value& array() const { return array_; }
  virtual void setArray(const rt::Value& v) { array_ = v; }
  int length() const { return static_cast<int>(array_.length()); }

  int selectedIndex() const { return selectedIndex_; }
  virtual void setSelectedIndex(int v) { selectedIndex_ = v; }

  Handler renderHandler;
  Handler selectHandler;

protected:
  void commitMeasure() override;
  /// The re-layout hook of the grid settings; nothing in any list of the system.
  virtual void changeCells() {}
  void queueCells();

  rt::Value array_;
  int selectedIndex_ = -1;

private:
  int repeatX_ = 1;
  int repeatY_ = 1;
  int spaceX_ = 0;
  int spaceY_ = 0;
  ComponentClass itemRender_;
  LayoutNode itemXml_;
  double itemScale_ = 1;
};

}  // namespace ulvar
