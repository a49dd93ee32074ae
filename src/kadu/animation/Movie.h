#pragma once
#include <cstdint>
#include <memory>

#include "kadu/animation/PlayObject.h"
#include "kadu/timer/AnimationTimer.h"

namespace tarvek::kadu {

class AnimationTimerEvent;

/// A play object stepped one frame per interval of its timer's clock, catching up by skipping draws.
class Movie : public PlayObject {
public:
  /// An interval below 1 ms is taken as 1: each catch-up step consumes one interval.
  Movie(ClipClass mcClass, double mirroredOffsetX, std::shared_ptr<AnimationTimer> timer, int interval);
  ~Movie() override;

  bool playing() const { return _playing; }
  bool paused() const { return _paused; }
  void pause() { _paused = true; }
  void resume() { _paused = false; }
  void nextFrame();
  void prevFrame();
  void resetFrame() { _currentFrame = -1; }
  virtual void play();
  virtual void stop();

  int interval;

protected:
  std::shared_ptr<AnimationTimer> timer;
  int64_t lastTime = 0;

private:
  void onTick(AnimationTimerEvent& e);
  void unsubscribe();
  int following() const;

  bool _playing = false;
  bool _paused = false;
};

}  // namespace tarvek::kadu
