#pragma once
// The world of the list benchmarks: a stage on the virtual clock with the stores, the kit and the font, and
// a fling of a touch list now and then with one frame stepped and drawn per iteration.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "data/Stores.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "orvel/core/implement/Data.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"
#include "util/ModelManager.h"

namespace benchlists {

/// A stage with the stores and the kit, the packages named loaded.
struct ListWorld {
  explicit ListWorld(std::initializer_list<const char*> packages) {
    static const bool font = rt::FontRegistry::instance().registerFontFile(
        ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    (void)font;
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);
    stage->addChild(main);
    ulvar::App::reset();
    ulvar::App::init(*main);
    for (const char* pkg : packages) {
      bool loaded = false;
      rt::ClassDomain::program().loadFile(std::string(build::binaryDir) + "/assets/" + pkg + ".pkg",
                                          [&](bool ok, const std::string&) { loaded = ok; });
      for (int i = 0; i < 10 && !loaded; ++i) loop.advance(34);
    }
  }
  ~ListWorld() {
    ulvar::App::reset();
    tarvek::ModelManager::setInstance(nullptr);
  }
  /// Flings the list now and then and steps one frame; the lines moved per frame as a counter.
  void fling(benchmark::State& state, ulvar::URepeatTouchScrollList& list, int n) {
    const double frameMs = 1000.0 / 30 + 0.01;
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

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
  orvel::Data data;
  tarvek::Stores stores;
};

}  // namespace benchlists
