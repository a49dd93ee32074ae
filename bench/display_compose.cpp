// Cost of composing one full 640 × 960 stage frame: 10 full-screen bitmaps and 200 small ones.
#include <benchmark/benchmark.h>

#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace {

struct Scene {
  rt::Loop loop;
  rt::Stage stage;
  std::vector<rt::BitmapPtr> small;

  explicit Scene(bool translucent) {
    for (int i = 0; i < 10; ++i) {
      auto full = rt::BitmapData::create(640, 960, true, 0x40000000u | uint32_t(i * 0x151515));
      auto b = std::make_shared<rt::Bitmap>(full);
      if (translucent) b->setAlpha(0.8);
      stage.addChild(b);
    }
    auto icon = rt::BitmapData::create(48, 48, true, 0xC0FF8000);
    auto layer = std::make_shared<rt::Sprite>();
    for (int i = 0; i < 200; ++i) {
      auto b = std::make_shared<rt::Bitmap>(icon);
      b->setX((i * 37) % 600);
      b->setY((i * 53) % 920);
      layer->addChild(b);
      small.push_back(b);
    }
    stage.addChild(layer);
  }
};

// Something moves every frame, so every frame is composed in full.
void composeFrame(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  int n = 0;
  for (auto _ : state) {
    scene.small[size_t(n % 200)]->setX((n + 1) % 600);
    ++n;
    scene.stage.draw();
    benchmark::DoNotOptimize(scene.stage.pixelAt(0, 0));
  }
  state.SetLabel(state.range(0) ? "full-screen bitmaps at alpha 0.8" : "opaque alpha");
}
BENCHMARK(composeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Nothing changed: the stage keeps the frame it has.
void unchangedFrame(benchmark::State& state) {
  Scene scene(false);
  scene.stage.draw();
  for (auto _ : state) scene.stage.draw();
}
BENCHMARK(unchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
