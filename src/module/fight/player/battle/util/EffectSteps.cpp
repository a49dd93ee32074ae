/*
 * Ties a list of frame steps and a stop step to an animation's scripts, with their common state in
 * one Run. attach() sorts the steps, adds a script for each and leaves the Run to the stop script;
 * play() then also starts the animation. With steps at 5 and 12 on an effect that stops at 8, the
 * first runs on its frame and the second at the stop.
 */
#include "module/fight/player/battle/util/EffectSteps.h"

#include <algorithm>

namespace tarvek {

namespace {

struct Run {
  EffectSteps::FrameSteps steps;
  std::vector<bool> ran;
  std::vector<kadu::Script> scripts;
  EffectSteps::Step onStop;
  bool stopped = false;

  void runStep(size_t i) {
    if (ran[i]) return;
    // Marked before the call, so a step that itself stops the animation is not run again by
    // atStop.
    ran[i] = true;
    if (steps[i].second) steps[i].second();
  }
  kadu::Script stopScript() { return kadu::Script({}, rt::Identity::of(this, &Run::atStop)); }
  void atStop(kadu::ScriptMovie& m) {
    if (stopped) return;
    stopped = true;
    m.removeStopScript(stopScript());
    for (size_t i = 0; i < steps.size(); ++i) {
      m.removeFrameScript(steps[i].first, scripts[i]);
      runStep(i);
    }
    auto done = std::move(onStop);
    if (done) done();
  }
};

}  // namespace

void EffectSteps::attach(const std::shared_ptr<kadu::Animation>& animation, FrameSteps steps, Step onStop) {
  // Stable, so steps given for the same frame keep the order they were given in.
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto run = std::make_shared<Run>();
  run->steps = std::move(steps);
  run->ran.assign(run->steps.size(), false);
  run->onStop = std::move(onStop);
  if (!animation) {
    for (size_t i = 0; i < run->steps.size(); ++i) run->runStep(i);
    if (run->onStop) run->onStop();
    return;
  }
  std::weak_ptr<Run> weak = run;
  for (size_t i = 0; i < run->steps.size(); ++i) {
    const int frame = run->steps[i].first;
    // The Run stores this script, so a strong capture would keep the Run alive through itself.
    run->scripts.emplace_back(kadu::Script([weak, i, frame](kadu::ScriptMovie& m) {
      auto r = weak.lock();
      if (!r) return;
      m.removeFrameScript(frame, r->scripts[i]);
      r->runStep(i);
    }));
    animation->addFrameScript(frame, run->scripts.back());
  }
  // Only the stop script owns the run, so nothing is kept once the animation is gone.
  animation->addStopScript(kadu::Script([run](kadu::ScriptMovie& m) { run->atStop(m); },
                                        rt::Identity::of(run.get(), &Run::atStop)));
}

void EffectSteps::play(const std::shared_ptr<kadu::Animation>& animation, FrameSteps steps, Step onStop, int times) {
  attach(animation, std::move(steps), std::move(onStop));
  if (animation) animation->loopPlay(times);
}

}  // namespace tarvek
