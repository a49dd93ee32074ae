/*
 * Moves a display object along one axis from presses, taps and calls. A press starts the checker,
 * whose frames reach checkFun and make the target follow the pointer; the stage's mouse-up runs
 * upHandler, which either settles at once or starts a fling. The fling is held in range by
 * clampStep and, in page mode, finished by a snap from releaseComplete. Positions run from 0 down
 * to endBound(), so page k lies at -gap * k. Page changes, updates and the end of a motion are
 * reported through pageStep and endStep, and any of these callbacks may destroy the engine.
 */
#include "funComponents/touchMove/LTouchMove.h"

#include <algorithm>
#include <cmath>

#include "funComponents/touchMove/LDirection.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"

namespace ulvar {

LTouchMove::LTouchMove(std::shared_ptr<rt::DisplayObject> target, double maxLen, double gap, double endLen,
                       const std::string& direction, std::function<void()> update)
    : target_(target),
      checker_(App::stage() ? App::stage() : rt::Stage::current()),
      mover_(target),
      update_(std::move(update)),
      maxLen_(maxLen),
      endLen_(endLen) {
  if (rt::Stage* s = App::stage() ? App::stage() : rt::Stage::current()) stage_ = s->weak_from_this();
  setGap(gap);
  // Also replaces the checker's default axis, which is horizontal whatever this engine uses.
  setDirection(direction);
  checker_.checkHandler = h(&LTouchMove::checkFun);
  setMouseArea(target.get());
  setAutoClickMove(true);
}

LTouchMove::~LTouchMove() {
  release();
  // release() leaves the click listener on the target, so it is taken off here.
  setAutoClickMove(false);
}

// The checker and the mover keep their own copies, and all three must agree or velocity and motion
// would use different axes.
void LTouchMove::setDirection(const std::string& d) {
  direction_ = d;
  checker_.direction = d;
  mover_.direction = d;
}

void LTouchMove::setMouseArea(rt::DisplayObject* area) {
  if (auto old = mouseArea_.lock()) old->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LTouchMove::downHandler);
  mouseArea_.reset();
  if (!area) return;
  mouseArea_ = area->weak_from_this();
  area->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LTouchMove::downHandler);
}

void LTouchMove::setAutoClickMove(bool v) {
  autoClickMove_ = v;
  auto t = target_.lock();
  if (!t) return;
  if (v) t->addEventListener(rt::MouseEvent::CLICK, this, &LTouchMove::clickHandler);
  else t->removeEventListener(rt::MouseEvent::CLICK, this, &LTouchMove::clickHandler);
}

// Distance counts on both axes, so a drag across the direction is no tap either. The points
// survive the release, which lets a later click be told from a drag: with a range of 40, 39 px is
// still a tap.
bool LTouchMove::moved() const {
  const rt::Point& a = checker_.pressedPoint;
  const rt::Point& b = checker_.nowPoint;
  return std::abs(b.x - a.x) >= movedRange || std::abs(b.y - a.y) >= movedRange;
}

// Rounded before the sign changes: p = -2.5 pages is page 2, as the snap from there ends on page 2.
int LTouchMove::pageOf(double p) const { return gap_ == 0 ? 0 : -rt::roundHalfUp(p / gap_); }

double LTouchMove::position() const {
  auto t = target_.lock();
  if (!t) return 0;
  if (LDirection::isHorizontal(direction_)) return t->x();
  if (LDirection::isVertical(direction_)) return t->y();
  return 0;
}

void LTouchMove::setPosition(double p) {
  auto t = target_.lock();
  if (!t) return;
  if (LDirection::isHorizontal(direction_)) t->setX(p);
  else if (LDirection::isVertical(direction_)) t->setY(p);
}

void LTouchMove::listenRelease(bool on) {
  // Keeps adding and removing paired, however often callers ask for the same state.
  if (on == releaseListening_) return;
  releaseListening_ = on;
  auto stage = stage_.lock();
  if (!stage) return;
  if (on) stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &LTouchMove::onStageUp);
  else stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &LTouchMove::onStageUp);
}

int LTouchMove::endPage() const {
  if (gap_ <= 0 || shortContent()) return 0;
  // Length 450, view 100 and gap 100 give 3.5, so page 3 is the last.
  return rt::toInt32(std::floor((maxLen_ - endLen_) / gap_));
}

bool LTouchMove::notify(const Handler& h, const Args* data) {
  if (!h) return true;
  // Only the engine owns alive_, so this weak copy expires when the engine is destroyed during the
  // call.
  const std::weak_ptr<char> alive = alive_;
  const Handler call = h;  // the member may go with the engine while it runs
  call.executeWith(data);
  return !alive.expired();
}

bool LTouchMove::runUpdate() {
  if (!update_) return true;
  const std::weak_ptr<char> alive = alive_;
  const std::function<void()> update = update_;
  update();
  return !alive.expired();
}

void LTouchMove::downHandler(rt::MouseEvent&) {
  if (!enableMove) return;
  // A moveTo that a tap started is not interrupted by the next tap; a drag may take over.
  if (pageMove && isMoving_ && !moved()) return;
  if (isMoving_) mover_.stop();
  // Overwrites the points that moved() compares, so the test above, which asks about the previous
  // press, has to come first.
  checker_.startCheck();
  if (auto t = target_.lock()) {
    // Read after the mover has stopped: the drag is measured from where the target now stands.
    startX_ = t->x();
    startY_ = t->y();
  }
  isMoving_ = true;
  if (!notify(moveStartHandler)) return;
  listenRelease(true);
}

void LTouchMove::checkFun() {
  if (!isMoving_ && !moved()) return;
  const bool horizontal = LDirection::isHorizontal(direction_);
  const double d = horizontal ? checker_.nowPoint.x - checker_.pressedPoint.x
                              : checker_.nowPoint.y - checker_.pressedPoint.y;
  // From a start at -200, a pull of -30 px asks for -230.
  const double v = rt::toInt32(d) + (horizontal ? startX_ : startY_);
  const int f = realValue(v);
  // An unchanged goal leaves the running tween alone instead of restarting its 0.05 s.
  if (f == lastFollow_) return;
  lastFollow_ = f;
  mover_.moveToPoint(f, f, 0.05, rt::Ease::Linear, h(&LTouchMove::pageStep));
}

// Turns the wanted position into the one shown. With an end bound of -400, 60 becomes 30 and -460
// becomes -430; without redundancyMove they become 0 and -400. Content shorter than its view gives
// way at half speed both ways, or not at all.
int LTouchMove::realValue(double v) const {
  const double e = endBound();
  if (v > 0) return redundancyMove ? rt::toInt32(v * 0.5) : 0;
  if (redundancyMove) {
    if (shortContent()) return rt::toInt32(v * 0.5);
    if (v < e) return rt::toInt32(e + (v - e) * 0.5);
    return rt::toInt32(v);
  }
  if (shortContent()) return 0;
  if (v < e) return rt::toInt32(e);
  return rt::toInt32(v);
}

bool LTouchMove::upHandler() {
  // Takes the final sample, so moved() below judges the point of release.
  checker_.stopCheck();
  listenRelease(false);
  isMoving_ = false;
  const double p = position();
  const bool wasMoved = moved();
  // No fling is due for a tap in free mode, for any release in free mode without redundancyMove,
  // or for a tap in page mode while the target rests on its page.
  if ((!pageMove && (!wasMoved || !redundancyMove)) ||
      (pageMove && !wasMoved && rt::toInt32(-static_cast<double>(gap_) * pageIndex_) == rt::toInt32(p)))
    return clampStep() && endStep();
  const double v = checker_.lastVelocity;
  // The fling grows with the square of the speed: at -2, t is 120, the distance -240 and the time
  // 0.24 s.
  const double t = 60 * std::abs(v);
  double to = 0, seconds = 0.1;
  if (p < 0) {
    // Page mode flings from the current page, not from the pointer's position: page 1 with gap 300
    // and speed -2 aims at -540, which releaseComplete rounds to page 2.
    const double base = pageMove ? -static_cast<double>(rt::roundHalfUp(static_cast<double>(gap_) * pageIndex_)) : p;
    to = base + t * v;
    seconds = std::max(t, 2.5) / 500;
  }
  mover_.moveToPoint(to, to, seconds, rt::Ease::QuadOut, h(&LTouchMove::clampStep), h(&LTouchMove::releaseComplete));
  return true;
}

bool LTouchMove::clampStep() {
  const double p = position();
  const double e = endBound();
  if (p > 0) {
    mover_.stop();
    setPosition(0);
    if (!endStep()) return false;
  } else if (p < e) {
    // Short content has a positive end bound, so even position 0 lands here and is set to 0.
    setPosition(shortContent() ? 0 : e);
    mover_.stop();
    if (!endStep()) return false;
  }
  return pageStep();
}

void LTouchMove::releaseComplete() {
  if (pageMove) {
    const double p = position();
    // Snaps only from inside the range; -540 with gap 300 rounds to -2 and ends at -600.
    if (endBound() <= p && p <= 0) {
      const double n = gap_ == 0 ? 0 : rt::roundHalfUp(p / gap_);
      const double to = n * gap_;
      mover_.moveToPoint(to, to, 0.1, rt::Ease::Linear, h(&LTouchMove::pageStep), h(&LTouchMove::endStep));
    }
    return;
  }
  if (clampStep()) endStep();
}

bool LTouchMove::pageStep() {
  const int idx = pageOf(position());
  if (idx != pageIndex_) {
    // Stored before the handler runs, so it reads the new page and a nested pageStep does not
    // report the same change again.
    pageIndex_ = idx;
    const Args data{idx};
    if (!notify(pageIndexChangeHandler, &data)) return false;
  }
  return runUpdate();
}

bool LTouchMove::endStep() {
  if (!pageStep()) return false;
  // Cleared before the handler, which may start another motion that must keep its own flag.
  isMoving_ = false;
  return notify(moveEndHandler);
}

void LTouchMove::moveTo(int index) {
  // Already on that page: nothing is tweened, but the end is still reported.
  if (index == pageIndex_) {
    endStep();
    return;
  }
  mover_.stop();
  // The mouse-up of a press still held must not start a fling over this motion.
  listenRelease(false);
  isMoving_ = true;
  const double to = -static_cast<double>(gap_) * index;
  mover_.moveToPoint(to, to, 0.2, rt::Ease::Linear, h(&LTouchMove::pageStep), h(&LTouchMove::endStep));
  // Comes last because the handler may destroy the engine.
  notify(moveStartHandler);
}

void LTouchMove::moveToEnd() {
  listenRelease(false);
  isMoving_ = true;
  double to = rt::toInt32(endBound());
  // Length 50 in a view of 100 gives a bound of 50; such content belongs at 0.
  if (to > 0) to = 0;
  mover_.moveToPoint(to, to, 0.2, rt::Ease::Linear, h(&LTouchMove::pageStep), h(&LTouchMove::endStep));
}

void LTouchMove::setPageIndex(int k) {
  if (k != pageIndex_) {
    // The page is announced before the target jumps, and the position is set even when k is
    // unchanged.
    pageIndex_ = k;
    const Args data{k};
    if (!notify(pageIndexChangeHandler, &data)) return;
  }
  mover_.stop();
  listenRelease(false);
  setPosition(-static_cast<double>(gap_) * k);
  if (runUpdate()) endStep();
}

void LTouchMove::stop() {
  // False means the engine was destroyed in a callback, so mover_ is touched only on true.
  if (upHandler()) mover_.stop();
}

void LTouchMove::release() {
  isMoving_ = false;
  setMouseArea(nullptr);
  listenRelease(false);
  mover_.stop();
  checker_.stopCheck();
}

int LTouchMove::getIndex(const rt::MouseEvent& e) const {
  auto t = target_.lock();
  if (!t) return -1;
  // The target moves with its content, so local coordinates already include the scroll: 250 with
  // gap 100 is page 2.
  const rt::Point local = t->globalToLocal({e.stageX, e.stageY});
  if (LDirection::isHorizontal(direction_)) return gap_ == 0 ? 0 : rt::toInt32(local.x / gap_);
  if (LDirection::isVertical(direction_)) return gap_ == 0 ? 0 : rt::toInt32(local.y / gap_);
  return -1;
}

void LTouchMove::clickHandler(rt::MouseEvent& e) {
  if (!enableMove || moved()) return;
  const int idx = getIndex(e);
  if (idx < 0 && !LDirection::isHorizontal(direction_) && !LDirection::isVertical(direction_)) return;
  moveTo(idx);
}

}  // namespace ulvar
