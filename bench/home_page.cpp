// The idle home page at 30 fps: a frame of drifting clouds (and, now and then, a bird), which composes only
// the boxes they left and entered, and a frame where nothing moved, which composes nothing at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStage.h"
#include "layouts/module/menu/MenuUI.h"
#include "module/menu/MenuController.h"

namespace {

constexpr double kFrameMs = 1000.0 / 30;

struct Scene : benchsupport::BenchStage {
  Scene() : BenchStage({"public", "vip"}) {
    // The page alone, without a world: only its view and its ambient animation are used.
    menu = std::make_unique<tarvek::MenuController>(nullptr, nullptr, nullptr, nullptr, nullptr);
    int n = 0;
    menu->setRandom([n]() mutable { return (n++ % 7) / 7.0; });
    main->addChild(menu->window()->shared_from_this());
    for (int i = 0; i < 5; ++i) frame();
  }
  ~Scene() { menu.reset(); }
  /// One tick of the loop and the draw that follows it; true when the stage composed.
  bool frame() {
    loop.advance(kFrameMs);
    return stage->draw();
  }
  std::unique_ptr<tarvek::MenuController> menu;
};

// Clouds drift every frame; over the run the birds fly now and then.
void BM_HomePageIdleFrame(benchmark::State& state) {
  Scene s;
  s.menu->startAmbient();
  int64_t composed = 0;
  for (auto _ : state) composed += s.frame();
  // At 30 frames a second the page costs 30 × this frame's time of one core.
  state.counters["composed"] = benchmark::Counter(double(composed), benchmark::Counter::kAvgIterations);
  long area = 0;
  for (const auto& b : s.stage->damage()) area += b.area();
  state.counters["damaged_px"] = double(area);
}
BENCHMARK(BM_HomePageIdleFrame)->Unit(benchmark::kMillisecond);

// The ambient stopped (the page covered or held still): the loop ticks but the stage keeps its frame.
void BM_HomePageStillFrame(benchmark::State& state) {
  Scene s;
  s.frame();
  int64_t composed = 0;
  for (auto _ : state) composed += s.frame();
  state.counters["composed"] = benchmark::Counter(double(composed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HomePageStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
