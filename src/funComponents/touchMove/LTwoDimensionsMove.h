#pragma once
// One timed motion of a display object's x or y, through the runtime's tweens.
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/tween/Tween.h"
#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

class LTwoDimensionsMove {
public:
  explicit LTwoDimensionsMove(std::shared_ptr<rt::DisplayObject> target);
  ~LTwoDimensionsMove();
  LTwoDimensionsMove(const LTwoDimensionsMove&) = delete;
  LTwoDimensionsMove& operator=(const LTwoDimensionsMove&) = delete;

  std::string direction;
  std::shared_ptr<rt::DisplayObject> target() const { return target_.lock(); }
  void setTarget(std::shared_ptr<rt::DisplayObject> t) { target_ = t; }

  /// Replaces the running motion (without its callbacks) by one toward x or y, by the axis.
  void moveToPoint(double x, double y, double seconds, rt::Ease ease, Handler step = {}, Handler end = {});
  /// Stops where it is; no callback runs any more.
  void stop();
  /// Sets x or y at once and runs the step.
  void follow(double x, double y, const Handler& step);
  bool running() const { return tween_ && tween_->active(); }

private:
  void onComplete();

  std::weak_ptr<rt::DisplayObject> target_;
  rt::TweenPtr tween_;
  Handler step_;
  Handler end_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace ulvar
