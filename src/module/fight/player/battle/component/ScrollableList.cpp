/*
 * Scrolls a list by tweening one offset, which is subtracted from the mask's y, so the content
 * moves while the mask stands still. Starting a scroll kills the one before it, and a pause is
 * remembered for scrolls started later.
 */
#include "module/fight/player/battle/component/ScrollableList.h"

#include <cmath>

namespace tarvek {

ScrollableList::ScrollableList(double rs, double cs, double col, double w, double h, double sw, double sh)
    : List(rs, cs, col, w, h), showWidth(sw), showHeight(sh) {}

ScrollableList::~ScrollableList() { stop(); }

void ScrollableList::setOffset(double v) {
  offset_ = v;
  setY((mask ? mask->y() : 0) - offset_);
}

void ScrollableList::moveToIndex(int index, std::function<void()> callback, double ratio) {
  offsetIndex = index;
  const double target = std::trunc((itemHeight + rowSpace) * index);
  if (target == offset_) {
    if (callback) callback();
    return;
  }
  // Time grows with distance: a showHeight of 300 and a repeatY of 3 make a row 100 high, so
  // travelling 200 at ratio 1 takes 0.3 * 2 = 0.6 seconds.
  const double rowHeight = showHeight / (repeatY > 0 ? repeatY : 1);
  const double rows = rowHeight > 0 ? std::fabs(target - offset_) / rowHeight : 0;
  stop();
  rt::TweenVars vars;
  vars.to = {{"value", target}};
  vars.ease = rt::Ease::Linear;
  vars.owner = alive_;
  vars.onComplete = rt::Handler([callback](const rt::Args&) {
    if (callback) callback();
  });
  auto target_ = rt::tweenTarget([this] { return offset_; }, [this](double v) { setOffset(v); }, this);
  scroll_ = rt::Tween::to(target_, (_moveDuration / (ratio > 0 ? ratio : 1)) * rows, std::move(vars));
  if (paused_) scroll_->pause();
}

void ScrollableList::stop() {
  if (scroll_) scroll_->kill();
  scroll_.reset();
}

void ScrollableList::pause() {
  paused_ = true;
  if (scroll_) scroll_->pause();
}

void ScrollableList::resume() {
  paused_ = false;
  if (scroll_) scroll_->resume();
}

}  // namespace tarvek
