// One frame of a battle at double speed in its busiest moments, against the 33 ms frame budget: eight cards on the
// field, then a beauty's skill (release, shade, figure, burst, background shake, hit with shakes) or a hero's
// skill that strikes a whole camp. Each frame is the loop's work for 1/30 s (tweens, the 1 ms animation clock,
// load completions) and drawing the stage.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStage.h"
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

void BM_BattleBusiestFrameAtDoubleSpeed(benchmark::State& state) {
  benchsupport::BenchStage world;
  rt::Loop& loop = world.loop;
  const rt::StagePtr& stage = world.stage;
  const std::shared_ptr<rt::Sprite>& main = world.main;
  {
    battletest::BattleSetup setup(*main);
    if (!setup.open(rt::Value::object({{"m1", camp("c", "h1")}, {"m2", camp("e", "h2")}}), 2)) {
      state.SkipWithError("the battle screen did not open");
      return;
    }
    rt::Value opening = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 1}})});
    for (const char* side : {"c", "e"})
      for (const char* zone : {"heap", "hand", "fight"})
        for (int i = 1; i <= 4; ++i) opening.push(move(side + std::to_string(i), zone));
    bool ready = false;
    setup.playback().play(opening, [&] { ready = true; });
    if (!battletest::BattleSetup::runUntil([&] { return ready; }, 120000)) {
      state.SkipWithError("the opening moves did not end");
      return;
    }
    const rt::Value busy =
        state.range(0) == 0
            ? rt::Value::object({{"type", "useSkill"}, {"sponsorId", "b1"}, {"skillConfigId", 6001},
                                 {"targetList", rt::Value::array({"e1", "e2", "e3", "e4", "h2"})}})
            : rt::Value::object({{"type", "useSkill"}, {"sponsorId", "h2"}, {"skillConfigId", 5103},
                                 {"targetList", rt::Value::array({"c1", "c2", "c3", "c4", "h1", "c1"})}});
    bool running = false;
    int shows = 0;
    for (auto _ : state) {
      if (!running) {
        state.PauseTiming();
        running = true;
        ++shows;
        setup.playback().play(rt::Value::array({busy}), [&] { running = false; });
        state.ResumeTiming();
      }
      loop.advance(kFrameMs);
      stage->draw();
    }
    state.counters["budget_ms"] = 1000.0 / 30;
    state.counters["shows"] = shows;
  }
}

}  // namespace

BENCHMARK(BM_BattleBusiestFrameAtDoubleSpeed)->ArgName("heroHitsCamp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
