#pragma once
// The world of the list benchmarks: the bench stage with the stores, and a fling of a touch list now and then
// with one frame stepped and drawn per iteration; and a line-by-line slide through a list's rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>

#include "BenchStage.h"
#include "data/Stores.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "orvel/core/implement/Data.h"
#include "util/ModelManager.h"

namespace benchlists {

/// A stage with the stores and the kit, the packages named loaded.
struct ListWorld : benchsupport::BenchStage {
  explicit ListWorld(std::initializer_list<const char*> packages) : BenchStage(packages) {
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);
  }
  ~ListWorld() { tarvek::ModelManager::setInstance(nullptr); }
  /// Flings the list now and then and steps one frame; the lines moved per frame as a counter.
  void fling(benchmark::State& state, ulvar::URepeatTouchScrollList& list, int n) {
    const double frameMs = kFrameMs;
    loop.advance(frameMs * 3);
    stage->draw();
    int lines = 0;
    for (auto _ : state) {
      if (!list.isMoving() && state.iterations() % 40 == 0) {
        state.PauseTiming();
        const double dy = list.pageIndex() < n / 2 ? -300 : 300;
        stage->pointerDown(320, 600);
        loop.advance(frameMs);
        stage->pointerMove(320, 600 + dy);
        loop.advance(frameMs);
        stage->pointerUp(320, 600 + dy);
        state.ResumeTiming();
      }
      const int before = list.pageIndex();
      loop.advance(frameMs);
      stage->draw();
      lines += std::abs(list.pageIndex() - before);
    }
    state.counters["lines_per_frame"] = benchmark::Counter(lines, benchmark::Counter::kAvgIterations);
  }

  orvel::Data data;
  tarvek::Stores stores;
};

/// A slide of one line every time the last came to rest, down and up again over the whole list; frame()
/// steps and draws one frame per iteration.
template <class Frame>
void scrollFrames(benchmark::State& state, ulvar::URepeatTouchScrollList& list, Frame frame) {
  int line = 0, step = 1;
  for (auto _ : state) {
    if (!list.isMoving()) {
      if (line + step < 0 || line + step > list.lastLine()) step = -step;
      line += step;
      list.moveToIndex(line);
    }
    frame();
  }
  state.counters["line"] = list.pageIndex();
}

}  // namespace benchlists
