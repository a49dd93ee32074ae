#include "kadu/animation/Movie.h"

#include "kadu/timer/AnimationTimerEvent.h"
#include "runtime/core/Trace.h"

namespace tarvek::kadu {

Movie::Movie(ClipClass cls, double offsetX, std::shared_ptr<AnimationTimer> t, int ms)
    : PlayObject(std::move(cls), offsetX), interval(ms), timer(std::move(t)) {
  if (interval < 1) {
    rt::trace("kadu: frame interval " + std::to_string(interval) + " ms taken as 1 ms");
    interval = 1;
  }
}

Movie::~Movie() { unsubscribe(); }

int Movie::following() const { return totalFrames() > 0 ? (_currentFrame + 1) % totalFrames() : -1; }

void Movie::nextFrame() {
  if (_currentFrame < totalFrames() - 1) moveFrame(_currentFrame + 1, true);
}

void Movie::prevFrame() {
  if (_currentFrame > 0) moveFrame(_currentFrame - 1, true);
}

void Movie::play() {
  if (_playing) return;
  // The paused flag stays: a movie started while its owner is paused waits for the resume.
  _playing = true;
  lastTime = timer ? timer->currentTime() : 0;
  if (totalFrames() <= 0) {
    // Nothing to show: the pass ends inside its start, so nobody waits on a stop that never comes.
    stop();
    return;
  }
  moveFrame(following(), true);
  // The first move may already have ended a one-frame pass.
  if (_playing && timer)
    timer->addEventListener(AnimationTimerEvent::ANIMATION_TIMER, this, &Movie::onTick);
}

void Movie::stop() {
  if (!_playing) return;
  unsubscribe();
  _playing = false;
}

void Movie::unsubscribe() {
  if (timer) timer->removeEventListener(AnimationTimerEvent::ANIMATION_TIMER, this, &Movie::onTick);
}

void Movie::onTick(AnimationTimerEvent& e) {
  if (!_playing) return;
  int64_t d = e.currentTime - lastTime;
  bool moved = false;
  while (_playing && d >= interval) {
    d -= interval;
    lastTime += interval;
    if (_paused) continue;
    moveFrame(following(), false);
    moved = true;
  }
  if (moved) project();
}

}  // namespace tarvek::kadu
