/*
 * Measures pointer speed between frames. startCheck opens a time window and a frame listener,
 * onFrame closes that window with a velocity and opens the next, and stopCheck removes the
 * listener. The points and the velocity stay readable after the check ends.
 */
#include "funComponents/touchMove/LMousePositionChecker.h"

#include <algorithm>
#include <cmath>

#include "funComponents/touchMove/LDirection.h"
#include "runtime/display/Stage.h"

namespace ulvar {

LMousePositionChecker::LMousePositionChecker(rt::Stage* stage, std::string dir)
    : direction(std::move(dir)) {
  if (stage) stage_ = stage->weak_from_this();
}

LMousePositionChecker::~LMousePositionChecker() { stopCheck(); }

rt::Point LMousePositionChecker::pointer() const {
  auto s = stage_.lock();
  // With the stage gone the last sample stands, so the distance from pressedPoint does not jump.
  if (!s) return nowPoint;
  auto* stage = static_cast<rt::Stage*>(s.get());
  return {stage->pointerX(), stage->pointerY()};
}

int64_t LMousePositionChecker::clock() const {
  return static_cast<int64_t>(std::floor((loop_ ? loop_ : &rt::Loop::current())->now()));
}

void LMousePositionChecker::startCheck() {
  stopCheck();
  pressedPoint = nowPoint = windowStart_ = pointer();
  loop_ = &rt::Loop::current();
  windowTime_ = clock();
  frameListener_ = loop_->addFrameListener([this] { onFrame(); });
}

void LMousePositionChecker::stopCheck() {
  if (frameListener_ != 0) {
    // The id belongs to the loop stored by startCheck, which need not be the current one.
    loop_->removeFrameListener(frameListener_);
    frameListener_ = 0;
  }
  nowPoint = pointer();
}

void LMousePositionChecker::onFrame() {
  const rt::Point p = pointer();
  const int64_t now = clock();
  const int64_t dt = now - windowTime_;
  const bool horizontal = LDirection::isHorizontal(direction);
  const bool vertical = LDirection::isVertical(direction);
  // Two samples in the same millisecond have no velocity of their own: the previous one stands and the
  // window stays open, so the next sample measures over the whole time.
  if (dt > 0 && (horizontal || vertical)) {
    // 30 px in 16 ms gives 1.875; 300 px gives 18.75 and is cut to 10.
    const double d = horizontal ? p.x - windowStart_.x : p.y - windowStart_.y;
    lastVelocity = std::clamp(d / static_cast<double>(dt), -kMaxVelocity, kMaxVelocity);
  }
  if (dt > 0) {
    windowStart_ = p;
    windowTime_ = now;
  }
  nowPoint = p;
  // Runs last, so the handler reads this frame's point and velocity.
  if (checkHandler) checkHandler.execute();
}

}  // namespace ulvar
