#pragma once
// A pooled list whose items the touch engine drags, flings and settles on whole lines.
#include <memory>

#include "extendComponents/UList.h"
#include "funComponents/touchMove/LTouchMove.h"

namespace ulvar {

class UTouchScrollList : public UList {
public:
  UTouchScrollList();
  ~UTouchScrollList() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  LTouchMove& engine() { return *engine_; }
  const LTouchMove& engine() const { return *engine_; }

  int pageIndex() const { return engine_->pageIndex(); }
  /// Jumps to the line at once.
  void setPageIndex(int v) { engine_->setPageIndex(v); }
  /// A 0.2 s motion to the line.
  void moveToIndex(int index) { engine_->moveTo(index); }
  bool isMoving() const { return engine_->isMoving(); }

  void setPageIndexChangeHandler(const Handler& h) { engine_->pageIndexChangeHandler = h; }
  void setMoveStartHandler(const Handler& h) { engine_->moveStartHandler = h; }
  void setMoveEndHandler(const Handler& h) { engine_->moveEndHandler = h; }
  void setEnableMove(bool v) { engine_->enableMove = v; }
  void setPageMove(bool v) { engine_->pageMove = v; }
  void setRedundancyMove(bool v) { engine_->redundancyMove = v; }
  void setAutoClickMove(bool v) { engine_->setAutoClickMove(v); }
  void setMovedRange(int v) { engine_->movedRange = static_cast<uint32_t>(v < 0 ? 0 : v); }
  void setMouseArea(rt::DisplayObject* area) { engine_->setMouseArea(area); }

  void setDirection(const std::string& v) override;
  /// The engine's drag test while the list has a touch area.
  bool moved() const override;
  /// A press that dragged selects nothing.
  bool selectable() const override { return UList::selectable() && !moved(); }

  /// An array set keeps the engine's line.
  bool isAutoSetMove = true;

protected:
  void createChildren() override;
  void changeItems() override;
  int perLine() const;
  /// Lines the items need: n / per-line raised to a whole number (for lines of up to 100 items).
  static int linesFor(int n, int perLine);

  std::unique_ptr<LTouchMove> engine_;
};

}  // namespace ulvar
