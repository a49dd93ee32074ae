/*
 * Forwards list settings, handlers and page calls to one owned LScaleMove, or to the LTouchMove
 * inside it, so neither class keeps a page index or drag state of its own. Both answer from the
 * engine, and selection is refused while it reports a drag. The subclass overrides the build and
 * removal hooks and adds slot records, a first and last slot bound and its own handlers. Its
 * drawing goes through rendererItems(), which update() also calls directly.
 */
#pragma once
// Carousel lists: the pooled list under the carousel motion. UScaleScrollList makes one item view per data
// item; URepeatScaleScrollList keeps a few item views and moves them along slot records as the pages change.
#include <memory>
#include <vector>

#include "extendComponents/UList.h"
#include "funComponents/item/LItemVo.h"
#include "funComponents/touchMove/LScaleMove.h"

namespace ulvar {

class UScaleScrollList : public UList {
public:
  UScaleScrollList();
  ~UScaleScrollList() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  LScaleMove& carousel() { return *scaleMove_; }
  LTouchMove& engine() { return scaleMove_->engine(); }

  double scaleNum() const { return scaleMove_->scaleNum; }
  void setScaleNum(double v) { scaleMove_->scaleNum = v; }
  void setEnableMove(bool v) { engine().enableMove = v; }
  void setRedundancyMove(bool v) { engine().redundancyMove = v; }
  // A negative range becomes 0: cast straight to uint32_t, -1 would turn into 4294967295.
  void setMovedRange(int v) { engine().movedRange = static_cast<uint32_t>(v < 0 ? 0 : v); }
  void setAutoClickMove(bool v) { scaleMove_->setAutoClickMove(v); }
  void setPageIndexChangeHandler(const Handler& h) { engine().pageIndexChangeHandler = h; }
  void setMoveStartHandler(const Handler& h) { engine().moveStartHandler = h; }
  void setMoveEndHandler(const Handler& h) { engine().moveEndHandler = h; }
  bool isMoving() const { return scaleMove_->engine().isMoving(); }
  int pageIndex() const { return scaleMove_->engine().pageIndex(); }
  void setPageIndex(int v) { engine().setPageIndex(v); }
  /// A 0.2 s motion to that page.
  void moveToIndex(int index) { engine().moveTo(index); }
  /// Empties the carousel's records only.
  void removeAll() { scaleMove_->removeAll(); }

  bool moved() const override { return scaleMove_->engine().moved(); }
  bool selectable() const override { return UList::selectable() && !moved(); }
  void setDirection(const std::string& v) override;

protected:
  void createChildren() override;
  void changeItems() override;
  bool horizontal() const { return direction() == "horizontal"; }

  // Sole owner of the carousel. It starts null and the accessors above dereference it without a
  // check, so they may only be called once it has been assigned.
  std::unique_ptr<LScaleMove> scaleMove_;
};

class URepeatScaleScrollList : public UScaleScrollList {
public:
  static constexpr int kRenderDelayMs = 50;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  Handler initHandler;
  Handler pageChangeHandler;
  int beforeExtraNum() const { return beforeExtraNum_; }
  int afterExtraNum() const { return afterExtraNum_; }
  // Both setters only store the number and trigger no redraw of their own.
  void setBeforeExtraNum(int v) { beforeExtraNum_ = v; }
  void setAfterExtraNum(int v) { afterExtraNum_ = v; }
  // Hands out the live records by reference, so a caller that needs a stable list has to copy it.
  const std::vector<LItemVoPtr>& simulateArray() const { return records_; }
  /// Draws the active slots at once.
  void update() { rendererItems(); }
  std::vector<rt::Value> getSelectionsData() const override;
  std::vector<UItemRendererPtr> getSelections() const override;

protected:
  void createChildren() override;
  void changeItems() override;
  void removeAllItems() override;
  void removedHandler() override;

private:
  void pageIndexChangeFun(int page);
  void rendererItems();
  void stopTimer();
  // Counts along the scroll axis: with repeatX 5 and repeatY 1 a horizontal list gives 5, a
  // vertical one 1.
  int visibleNum() const { return horizontal() ? repeatX() : repeatY(); }

  int beforeExtraNum_ = 1;
  int afterExtraNum_ = 1;
  std::vector<LItemVoPtr> records_;
  int first_ = 0;
  int last_ = 0;
};

}  // namespace ulvar
