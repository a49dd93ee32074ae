/*
 * Turns a repeating loop timer into tick events that carry the clock's time, from start() until
 * stop().
 */
#include "kadu/timer/AnimationTimer.h"

#include "kadu/timer/AnimationTimerEvent.h"

namespace tarvek::kadu {

AnimationTimer::AnimationTimer(Clock clock) : clock_(std::move(clock)) {}

AnimationTimer::~AnimationTimer() { stop(); }

void AnimationTimer::start() {
  if (running()) return;
  // Remembered so that stop() clears the timer on the loop that made it, whichever is current
  // then.
  loop_ = &rt::Loop::current();
  timer_ = loop_->setInterval(1, [this] { tick(); });
}

void AnimationTimer::stop() {
  if (!running()) return;
  loop_->clearTimer(timer_);
  timer_ = 0;
  loop_ = nullptr;
}

void AnimationTimer::tick() { dispatchEvent(AnimationTimerEvent(currentTime())); }

}  // namespace tarvek::kadu
