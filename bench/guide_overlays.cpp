// One frame of a battle with the tutorial's overlays over it, against the 33 ms frame budget: the shade with
// its hole over a hand slot, the card bubble and the pointing hand (a step of the first stage's list), while a
// hero's skill strikes the whole enemy camp at normal speed. Arg 0 is the same battle without the overlays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BattleCamps.h"
#include "BenchStage.h"
#include "FrameClock.h"
#include "container/ControllerContainer.h"
#include "module/fight/player/BattleWorld.h"
#include "module/guide/GuideController.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"

namespace {

using benchsupport::plainCamp;

constexpr double kFrameMs = benchsupport::BenchStage::kFrameMs;

void BM_BattleFrameUnderTheTutorialsOverlays(benchmark::State& state) {
  benchsupport::freshRun();
  benchsupport::BenchStage world;
  rt::Loop& loop = world.loop;
  const rt::StagePtr& stage = world.stage;
  const std::shared_ptr<rt::Sprite>& main = world.main;
  {
    battletest::BattleSetup setup(*main);
    if (!setup.open(rt::Value::object({{"m1", plainCamp("c", "h1")}, {"m2", plainCamp("e", "h2")}}), 1.3)) {
      state.SkipWithError("the battle screen did not open");
      return;
    }
    rt::Value opening = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 1}})});
    for (const char* side : {"c", "e"})
      for (const char* zone : {"heap", "hand", "fight"})
        for (int i = 1; i <= 4; ++i)
          opening.push(rt::Value::object({{"type", "moveCard"}, {"cardId", side + std::to_string(i)}, {"to", zone}}));
    bool ready = false;
    setup.playback().play(opening, [&] { ready = true; });
    if (!battletest::BattleSetup::runUntil([&] { return ready; }, 120000)) {
      state.SkipWithError("the opening moves did not end");
      return;
    }
    tarvek::GuideController& guide = *setup.controllers->guideContriller;
    if (state.range(0) == 1) {
      // The first stage's sixth step: a hole over hand slot 2, the card bubble and the hand.
      guide.startGuide("mapguide", true);
      battletest::BattleSetup::runUntil([&] { return guide.package() == tarvek::GuideController::Package::Loaded; },
                                        2000);
      while (guide.stepsLeft() > 0 && !(guide.bubble() && guide.hand())) guide.play();
      if (!guide.bubble() || !guide.hand() || !guide.shade()) {
        state.SkipWithError("the overlays did not show");
        return;
      }
    }
    const rt::Value busy = rt::Value::object({{"type", "useSkill"}, {"sponsorId", "h2"}, {"skillConfigId", 5103},
                                              {"targetList", rt::Value::array({"c1", "c2", "c3", "c4", "h1"})}});
    bool running = false;
    benchsupport::FrameClock clock;
    for (auto _ : state) {
      if (!running) {
        state.PauseTiming();
        running = true;
        setup.playback().play(rt::Value::array({busy}), [&] { running = false; });
        state.ResumeTiming();
      }
      clock.time([&] {
        loop.advance(kFrameMs);
        stage->draw();
      });
    }
    state.counters["budget_ms"] = 1000.0 / 30;
    state.counters["longest_wall_ms"] = clock.longestWall;
    state.counters["longest_cpu_ms"] = clock.longestCpu;
    guide.endGuide();
  }
}

}  // namespace

BENCHMARK(BM_BattleFrameUnderTheTutorialsOverlays)->ArgName("overlays")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
