#pragma once
// The one touch motion engine: drag with half-speed overscroll, fling, page snap, tap-to-page, moves by code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "funComponents/touchMove/LMousePositionChecker.h"
#include "funComponents/touchMove/LTwoDimensionsMove.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/handlers/Handler.h"

namespace rt {
class Stage;
}

namespace ulvar {

class LTouchMove {
public:
  LTouchMove(std::shared_ptr<rt::DisplayObject> target, double maxLen = 0, double gap = 0, double endLen = 0,
             const std::string& direction = "vertical", std::function<void()> update = {});
  ~LTouchMove();
  LTouchMove(const LTouchMove&) = delete;
  LTouchMove& operator=(const LTouchMove&) = delete;

  int32_t gap() const { return gap_; }
  double maxLen() const { return maxLen_; }
  double endLen() const { return endLen_; }
  void setGap(double v) { gap_ = rt::toInt32(v); }
  void setMaxLen(double v) { maxLen_ = v; }
  void setEndLen(double v) { endLen_ = v; }
  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& d);

  rt::DisplayObject* mouseArea() const { return mouseArea_.lock().get(); }
  /// Moves the press listener to the new area (none: no press starts a gesture).
  void setMouseArea(rt::DisplayObject* area);
  bool autoClickMove() const { return autoClickMove_; }
  void setAutoClickMove(bool v);

  bool enableMove = true;
  bool pageMove = true;
  bool redundancyMove = true;
  uint32_t movedRange = 40;
  Handler pageIndexChangeHandler;
  Handler moveStartHandler;
  Handler moveEndHandler;

  int pageIndex() const { return pageIndex_; }
  /// A jump to the page at once.
  void setPageIndex(int k);
  bool isMoving() const { return isMoving_; }
  /// The latest accepted press has left its point by movedRange or more on either axis.
  bool moved() const;

  /// A 0.2 s motion to the page (not limited to the range).
  void moveTo(int index);
  /// A 0.2 s motion to the end of the content.
  void moveToEnd();
  /// Ends the current gesture as if the pointer were lifted now.
  void stop();
  /// Detaches the engine from its area and the stage.
  void release();

  /// The end bound: the position that shows the end of the content.
  double endBound() const { return -maxLen_ + endLen_; }
  bool shortContent() const { return maxLen_ < endLen_; }
  /// The last page whose position does not pass the end bound (0 for short content).
  int endPage() const;
  /// The page of a position: p / gap to the closest whole number (a half going up), negated.
  int pageOf(double p) const;
  /// The target's position on the axis.
  double position() const;
  const LMousePositionChecker& checker() const { return checker_; }

private:
  void downHandler(rt::MouseEvent& e);
  void onStageUp(rt::MouseEvent& e) { upHandler(); }
  void clickHandler(rt::MouseEvent& e);
  void checkFun();
  int realValue(double v) const;
  // The steps below call owners, who may destroy the engine in the call: each returns false then, and its
  // caller touches nothing more.
  bool notify(const Handler& h, const Args* data = nullptr);
  bool runUpdate();
  bool upHandler();
  bool clampStep();
  void releaseComplete();
  bool pageStep();
  bool endStep();
  void setPosition(double p);
  void listenRelease(bool on);
  int getIndex(const rt::MouseEvent& e) const;
  template <class R>
  Handler h(R (LTouchMove::*fn)()) {
    return Handler(this, fn);
  }

  std::weak_ptr<rt::DisplayObject> target_;
  std::weak_ptr<rt::DisplayObject> mouseArea_;
  std::weak_ptr<rt::DisplayObject> stage_;
  LMousePositionChecker checker_;
  LTwoDimensionsMove mover_;
  std::function<void()> update_;
  std::string direction_;
  int32_t gap_ = 0;
  double maxLen_ = 0;
  double endLen_ = 0;
  bool autoClickMove_ = false;
  int pageIndex_ = 0;
  bool isMoving_ = false;
  bool releaseListening_ = false;
  double startX_ = 0, startY_ = 0;
  int lastFollow_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace ulvar
