#pragma once
#include <cstdint>

#include "runtime/display/Event.h"

namespace tarvek::kadu {

/// One tick of an animation clock, carrying the clock's time.
class AnimationTimerEvent : public rt::Event {
public:
  static constexpr const char* ANIMATION_TIMER = "AnimationTimer";

  explicit AnimationTimerEvent(int64_t time) : rt::Event(ANIMATION_TIMER), currentTime(time) {}
  std::unique_ptr<rt::Event> clone() const override { return std::make_unique<AnimationTimerEvent>(*this); }

  int64_t currentTime;
};

}  // namespace tarvek::kadu
