// A screen's first show in a run, from the tap to its first full frame (the screen on top, nothing loading, no
// request unanswered, one frame drawn), its packages loaded for the first time under the tap: the home page
// after the returning player's sign-in (the start-up's preload done before, as the login screen has it), the
// deck editor and the chapter map tapped from the home page, and a battle's opening (prepared, its camps built
// and drawn; the public package loaded before, as at start-up). homePageWithPreload times the sign-in with the
// start-up's preload under it instead, battleLoadingPublic a battle's opening that loads the public package.
// The world is the fixture world over loopback on the same thread, so its replies come in as fast as the loop
// turns; each show runs in a fresh world. The time is the wall time of the whole show; loop_cpu_ms is the loop
// thread's share (the rest is the decode pool's workers, which the virtual clock waits for).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "BattleCamps.h"
#include "BenchStage.h"
#include "FrameClock.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/fight/player/BattleWorld.h"
#include "module/main/MainWorld.h"
#include "module/map/MapController.h"
#include "runtime/display/DecodePool.h"

namespace {

using benchsupport::plainCamp;

enum Screen { kHome, kDeckEditor, kChapterMap, kBattle, kHomeWithPreload, kBattleLoadingPublic };
const char* kNames[] = {"homePage",           "deckEditor",         "chapterMap", "battleOpening",
                        "homePageWithPreload", "battleLoadingPublic"};

struct World : maintest::MainWorld {
  void TestBody() override {}
  using MainWorld::controllers;
  using MainWorld::driver;
  using MainWorld::frame;
  using MainWorld::homeShown;
  using MainWorld::openMain;
  using MainWorld::waitFor;
  using MainWorld::world;
  /// What start-up loads before the login screen shows (the public package among it), its pictures decoded.
  bool preload() {
    bool done = false;
    world->loadNecessaryAssets(rt::Handler([&] { done = true; }));
    return waitFor([&] { return done && rt::DecodePool::shared().busy() == 0; });
  }
  bool shownAndSettled(const rt::DisplayObject* w) { return w && onTop(w) && settled(); }
};

/// Times fn (which ends with the screen's first full frame drawn); false when the screen never came.
template <class Fn>
bool timed(benchmark::State& state, double& cpu, Fn&& fn) {
  const double w0 = benchsupport::wallMs(), c0 = benchsupport::threadCpuMs();
  bool ok = fn();
  state.SetIterationTime((benchsupport::wallMs() - w0) / 1000);
  cpu = std::max(cpu, benchsupport::threadCpuMs() - c0);
  return ok;
}

void BM_FirstShow(benchmark::State& state) {
  const auto screen = Screen(state.range(0));
  state.SetLabel(kNames[screen]);
  double cpu = 0;
  for (auto _ : state) {
    benchsupport::freshRun();
    bool ok = true;
    if (screen == kBattle || screen == kBattleLoadingPublic) {
      benchsupport::BenchStage stage = screen == kBattle ? benchsupport::BenchStage({"public"})  // as at start-up
                                                         : benchsupport::BenchStage();
      std::optional<battletest::BattleSetup> setup;  // closed after the timing
      ok = timed(state, cpu, [&] {
        setup.emplace(*stage.main);
        if (!setup->open(rt::Value::object({{"m1", plainCamp("c", "h1")}, {"m2", plainCamp("e", "h2")}}), 1))
          return false;
        stage.frame();
        return true;
      });
    } else {
      World w;
      if (screen == kHome || screen == kHomeWithPreload) {
        if (screen == kHome && !w.preload()) {
          state.SkipWithError("the start-up's preload did not end");
          return;
        }
        ok = timed(state, cpu, [&] {
          w.openMain();
          return w.homeShown();
        });
      } else {
        w.openMain();
        auto& k = w.controllers();
        ok = timed(state, cpu, [&] {
          const rt::DisplayObject* page = nullptr;
          if (screen == kDeckEditor) {
            auto& editor = *k.configCardGroupController;
            editor.showWindow(0);
            w.waitFor([&] { return w.shownAndSettled(page = editor.view().window().window().get()); });
          } else {
            w.driver.tap(*k.menuController->window()->btn_fight);
            w.waitFor([&] { return w.shownAndSettled(page = k.mapController->view().chapterPage().window().get()); });
          }
          w.frame();
          return w.shownAndSettled(page);
        });
      }
    }
    if (!ok) {
      state.SkipWithError("the screen did not show");
      return;
    }
  }
  state.counters["loop_cpu_ms"] = cpu;
  state.counters["limit_ms"] = 100;
}

}  // namespace

BENCHMARK(BM_FirstShow)->DenseRange(0, 5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
