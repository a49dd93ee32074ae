// One frame of a battle at double speed in its busiest moments, against the 33 ms frame budget: eight cards on the
// field, then a beauty's skill (release, shade, figure, burst, background shake, hit with shakes) or a hero's
// skill that strikes a whole camp. Each frame is the loop's work for 1/30 s (tweens, the 1 ms animation clock,
// load completions) and drawing the stage. The first show of each runs on its own, in a fresh battle with nothing
// loaded before it (its effect package loads when the skill starts, as in a player's run); its longest frame is
// the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BattleCamps.h"
#include "BenchStage.h"
#include "FrameClock.h"
#include "module/fight/player/BattleWorld.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"

namespace {

constexpr double kFrameMs = benchsupport::BenchStage::kFrameMs;

rt::Value camp(const std::string& side, const std::string& heroId) {
  rt::Value cards = rt::Value::array();
  const int configs[] = {1001, 1002, 1004, 1005};
  for (int i = 0; i < 4; ++i)
    cards.push(rt::Value::object({{"id", side + std::to_string(i + 1)}, {"hp", 400}, {"maxHp", 400}, {"level", 2},
                                  {"at", 120}, {"configId", configs[i]}}));
  rt::Value runes = rt::Value::array({rt::Value::object({{"id", side + "r"}, {"level", 1}, {"configId", 2001},
                                                         {"times", 2}})});
  rt::Value beauty = side == "c" ? rt::Value::object({{"id", "b1"}, {"initRage", 100}, {"initMaxRage", 100},
                                                       {"level", 1}, {"configId", 3001}})
                                 : rt::Value::object();
  return rt::Value::object({{"hero", rt::Value::object({{"id", heroId}, {"hp", 1500}, {"maxHp", 1500}, {"level", 10},
                                                        {"name", "主公"}, {"modelId", 900}})},
                            {"cardList", cards},
                            {"runeList", runes},
                            {"beauty", beauty}});
}

rt::Value move(const std::string& id, const char* to) {
  return rt::Value::object({{"type", "moveCard"}, {"cardId", id}, {"to", to}});
}

/// Opens the battle at double speed and plays the opening until eight cards are on the field; false (the
/// benchmark skipped) when it did not get there.
bool openWithCardsOnTheField(battletest::BattleSetup& setup, benchmark::State& state) {
  if (!setup.open(rt::Value::object({{"m1", camp("c", "h1")}, {"m2", camp("e", "h2")}}), 2)) {
    state.SkipWithError("the battle screen did not open");
    return false;
  }
  rt::Value opening = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 1}})});
  for (const char* side : {"c", "e"})
    for (const char* zone : {"heap", "hand", "fight"})
      for (int i = 1; i <= 4; ++i) opening.push(move(side + std::to_string(i), zone));
  bool ready = false;
  setup.playback().play(opening, [&] { ready = true; });
  if (!battletest::BattleSetup::runUntil([&] { return ready; }, 120000)) {
    state.SkipWithError("the opening moves did not end");
    return false;
  }
  return true;
}

/// The beauty's skill, or the hero's that strikes the whole camp.
rt::Value skill(bool heroHitsCamp) {
  return heroHitsCamp ? rt::Value::object({{"type", "useSkill"}, {"sponsorId", "h2"}, {"skillConfigId", 5103},
                                           {"targetList", rt::Value::array({"c1", "c2", "c3", "c4", "h1", "c1"})}})
                      : rt::Value::object({{"type", "useSkill"}, {"sponsorId", "b1"}, {"skillConfigId", 6001},
                                           {"targetList", rt::Value::array({"e1", "e2", "e3", "e4", "h2"})}});
}

void BM_BattleBusiestFrameAtDoubleSpeed(benchmark::State& state) {
  benchsupport::freshRun();
  benchsupport::BenchStage world;
  rt::Loop& loop = world.loop;
  const rt::StagePtr& stage = world.stage;
  const std::shared_ptr<rt::Sprite>& main = world.main;
  {
    battletest::BattleSetup setup(*main);
    if (!openWithCardsOnTheField(setup, state)) return;
    const rt::Value busy = skill(state.range(0) == 1);
    bool running = false;
    int shows = 0;
    benchsupport::FrameClock clock;
    for (auto _ : state) {
      if (!running) {
        state.PauseTiming();
        running = true;
        ++shows;
        setup.playback().play(rt::Value::array({busy}), [&] { running = false; });
        state.ResumeTiming();
      }
      clock.time([&] {
        loop.advance(kFrameMs);
        stage->draw();
      });
    }
    state.counters["budget_ms"] = 1000.0 / 30;
    state.counters["shows"] = shows;
    state.counters["longest_wall_ms"] = clock.longestWall;
    state.counters["longest_cpu_ms"] = clock.longestCpu;
  }
}

// One first show per iteration: a fresh battle (its packages and effect classes loaded anew), the opening
// played, then the skill from its start to its end, frame by frame. The time is the show's longest frame in
// the loop thread's CPU time; longest_wall_ms adds what the virtual clock waited for the decode pool.
void BM_BattleFirstShowOfASkill(benchmark::State& state) {
  double worstWall = 0, worstCpu = 0;
  int frames = 0;
  for (auto _ : state) {
    benchsupport::freshRun();
    benchsupport::BenchStage world;
    battletest::BattleSetup setup(*world.main);
    if (!openWithCardsOnTheField(setup, state)) return;
    world.frame();
    const rt::Value busy = skill(state.range(0) == 1);
    bool running = true;
    benchsupport::FrameClock clock;
    clock.time([&] { setup.playback().play(rt::Value::array({busy}), [&] { running = false; }); });
    for (int i = 0; running && i < 3000; ++i, ++frames) clock.time([&] { world.frame(); });
    state.SetIterationTime(clock.longestCpu / 1000);
    worstWall = std::max(worstWall, clock.longestWall);
    worstCpu = std::max(worstCpu, clock.longestCpu);
  }
  state.counters["budget_ms"] = 1000.0 / 30;
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["worst_wall_ms"] = worstWall;
  state.counters["frames_per_show"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_BattleBusiestFrameAtDoubleSpeed)->ArgName("heroHitsCamp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFirstShowOfASkill)
    ->ArgName("heroHitsCamp")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
