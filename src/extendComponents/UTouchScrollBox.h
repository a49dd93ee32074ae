#pragma once
// A box whose content the player drags freely in both directions: one touch engine per axis on an inner box.
#include <memory>
#include <optional>
#include <string>

#include "funComponents/touchMove/LTouchMove.h"
#include "ulvar/core/components/LayoutBox.h"

namespace ulvar {

class UTouchScrollBox : public LayoutBox {
public:
  UTouchScrollBox();
  ~UTouchScrollBox() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  // Children go to the inner box; the scroll box follows their sizes.
  rt::DisplayObjectPtr addChild(rt::DisplayObjectPtr child) override;
  rt::DisplayObjectPtr addChildAt(rt::DisplayObjectPtr child, int index) override;
  rt::DisplayObjectPtr removeChild(rt::DisplayObject* child) override;
  rt::DisplayObjectPtr removeChildAt(int index) override;
  using LayoutBox::removeChild;

  const std::shared_ptr<Box>& innerBox() const { return inner_; }
  LTouchMove& horizontalEngine() { return *hEngine_; }
  LTouchMove& verticalEngine() { return *vEngine_; }

  int viewX() const { return viewX_; }
  int viewY() const { return viewY_; }
  void setViewX(int v);
  void setViewY(int v);
  /// Half the overhang of the content on each axis becomes the view position.
  void centerItem();
  bool redundancyMove() const { return hEngine_->redundancyMove; }
  void setRedundancyMove(bool v);
  int movedRange() const { return static_cast<int>(hEngine_->movedRange); }
  void setMovedRange(int v);
  const std::string& viewRectGrid() const { return viewRectGrid_; }
  /// Takes effect at the next size update.
  void setViewRectGrid(const std::string& v) { viewRectGrid_ = v; }
  bool moved() const { return hEngine_->moved() || vEngine_->moved(); }

protected:
  void createChildren() override;
  void changeItems() override;
  void changeSize() override;
  void changeView() override;

private:
  void changeViewXY();
  void onChildResize() { queueItems(); }
  void watch(rt::DisplayObject* child, bool on);

  std::shared_ptr<Box> inner_;
  std::unique_ptr<LTouchMove> hEngine_;
  std::unique_ptr<LTouchMove> vEngine_;
  int viewX_ = 0;
  int viewY_ = 0;
  std::string viewRectGrid_;
  std::optional<rt::Rect> clip_;
};

}  // namespace ulvar
