#pragma once
#include <cstdint>
#include <functional>

#include "runtime/core/Loop.h"
#include "runtime/display/EventDispatcher.h"

namespace tarvek::kadu {

/// A 1 ms ticker that announces the time of its own clock to the playing movies.
class AnimationTimer : public rt::EventDispatcher {
public:
  /// Each call may move a virtual clock forward, so it is read once per tick and once per start of a movie.
  using Clock = std::function<int64_t()>;

  explicit AnimationTimer(Clock clock);
  ~AnimationTimer() override;

  void start();
  void stop();
  bool running() const { return timer_ != 0; }
  int64_t currentTime() const { return clock_(); }

private:
  void tick();

  Clock clock_;
  rt::Loop* loop_ = nullptr;
  rt::TimerId timer_ = 0;
};

}  // namespace tarvek::kadu
