#include "funComponents/touchMove/LTwoDimensionsMove.h"

#include "funComponents/touchMove/LDirection.h"

namespace ulvar {

LTwoDimensionsMove::LTwoDimensionsMove(std::shared_ptr<rt::DisplayObject> target) : target_(target) {}

LTwoDimensionsMove::~LTwoDimensionsMove() { stop(); }

void LTwoDimensionsMove::moveToPoint(double x, double y, double seconds, rt::Ease ease, Handler step, Handler end) {
  stop();
  step_ = std::move(step);
  end_ = std::move(end);
  auto t = target_.lock();
  if (!t) return;
  rt::TweenVars vars;
  if (LDirection::isHorizontal(direction)) vars.to = {{"x", x}};
  else if (LDirection::isVertical(direction)) vars.to = {{"y", y}};
  else return;
  vars.ease = ease;
  // The tween dies with this driver (stop in the destructor), so its callbacks never outlive it.
  vars.onUpdate = Handler([this] {
    const Handler now = step_;  // the step may end the owner, and this driver with it
    if (now) now.execute();
  });
  vars.onComplete = Handler([this] { onComplete(); });
  tween_ = rt::Tween::to(rt::tweenTarget(t), seconds, std::move(vars));
}

void LTwoDimensionsMove::onComplete() {
  tween_.reset();
  // Copies: either handler may start the next motion, which replaces them, or end the owner and this driver.
  Handler step = step_, end = end_;
  const std::weak_ptr<char> alive = alive_;
  if (step) step.execute();
  if (end && !alive.expired()) end.execute();
}

void LTwoDimensionsMove::stop() {
  if (tween_) {
    tween_->kill();
    tween_.reset();
  }
}

void LTwoDimensionsMove::follow(double x, double y, const Handler& step) {
  step_ = step;
  if (auto t = target_.lock()) {
    if (LDirection::isHorizontal(direction)) t->setX(x);
    else if (LDirection::isVertical(direction)) t->setY(y);
  }
  if (step_) step_.execute();
}

}  // namespace ulvar
