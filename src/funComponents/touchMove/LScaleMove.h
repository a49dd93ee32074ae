#pragma once
// A carousel: one page per item, the front item shown scaleNum times larger, shrinking smoothly as the next
// one grows, and the row laid out again after every change of position.
#include <memory>
#include <string>
#include <vector>

#include "funComponents/item/LItemVo.h"
#include "funComponents/touchMove/LTouchMove.h"

namespace ulvar {

class LScaleMove {
public:
  /// The scale that shows an item at its resting size.
  struct ItemData {
    double baseScaleX = 1;
    double baseScaleY = 1;
  };

  LScaleMove(std::shared_ptr<rt::DisplayObject> target, double itemW = 0, double itemH = 0, double gap = 0,
             const std::string& direction = "vertical");
  ~LScaleMove();
  LScaleMove(const LScaleMove&) = delete;
  LScaleMove& operator=(const LScaleMove&) = delete;

  /// Sizes at rest and the gap (whole pixels); the engine's page becomes the pitch, its view length endLen.
  void setItemSize(double w, double h, const std::string& direction, double endLen, double gap = 0);
  void addItems(std::vector<LItemVoPtr> records);
  /// Forgets the records; their display objects stay on the target.
  void removeAll();

  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& d);
  int itemW() const { return itemW_; }
  int itemH() const { return itemH_; }
  int gap() const { return gap_; }
  /// itemW (horizontal) or itemH (vertical) plus the gap: the engine's page.
  int pitch() const;
  bool autoClickMove() const { return autoClickMove_; }
  void setAutoClickMove(bool v);
  double scaleNum = 2;

  LTouchMove& engine() { return *engine_; }
  const LTouchMove& engine() const { return *engine_; }
  const std::vector<LItemVoPtr>& items() const { return items_; }
  const std::vector<ItemData>& itemData() const { return data_; }
  /// The item a point in the target's space (less the content offset) stands for.
  int getIndex(double x, double y) const;

private:
  void updateFun();
  void updateItemsPosition(int front, int next, double c);
  void scaleItem(int i, double s);
  void clickHandler(rt::MouseEvent& e);

  std::weak_ptr<rt::DisplayObject> target_;
  std::unique_ptr<LTouchMove> engine_;
  std::string direction_;
  int itemW_ = 0;
  int itemH_ = 0;
  int gap_ = 0;
  bool autoClickMove_ = false;
  std::vector<LItemVoPtr> items_;
  std::vector<ItemData> data_;
};

}  // namespace ulvar
