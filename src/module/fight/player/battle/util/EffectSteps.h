#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kadu/animation/Animation.h"

namespace tarvek {

/// Plays an effect with steps on some of its frames and one at its stop. Every step runs exactly once: the steps
/// of frames a short effect never reaches run at its stop, in frame order, before the stop step, and without an
/// effect (a failed load) all of them run at once, so a move never waits on a frame that does not come.
class EffectSteps {
public:
  using Step = std::function<void()>;
  using FrameSteps = std::vector<std::pair<int, Step>>;

  /// Adds the scripts and plays: times 1 once, 0 endlessly (then only a stop ends it).
  static void play(const std::shared_ptr<kadu::Animation>& animation, FrameSteps steps, Step onStop, int times = 1);
  /// The same scripts, without starting the play.
  static void attach(const std::shared_ptr<kadu::Animation>& animation, FrameSteps steps, Step onStop);
};

}  // namespace tarvek
