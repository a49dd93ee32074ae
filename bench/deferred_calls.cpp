// Deferred calls: many objects queue their redraw in one frame (a list filled at once), then one pass runs them.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/core/Loop.h"
#include "ulvar/core/managers/RenderManager.h"

namespace {

struct Redraw {
  int runs = 0;
  void draw() { ++runs; }
};

void BM_DeferredCallsQueueAndPass(benchmark::State& state) {
  rt::Loop loop;
  ulvar::RenderManager render;
  std::vector<Redraw> objects(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // Each object queues twice, as a width and a height change in a row do; it runs once.
    for (auto& o : objects) render.callLater(ulvar::Handler(&o, &Redraw::draw));
    for (auto& o : objects) render.callLater(ulvar::Handler(&o, &Redraw::draw));
    render.renderAll();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeferredCallsQueueAndPass)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
