// One frame of the achievements page being flung through 500 rows: the motion step, the rows moved and
// drawn again by the shared achievement row drawing, and the stage drawn. Well under 33 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "data/Stores.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/achievement/AchievementItemRendererUI.h"
#include "layouts/module/achievement/AchievementUI.h"
#include "module/achievement/AchievementVo.h"
#include "module/publicComponents/RendererManager.h"
#include "orvel/core/implement/Data.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/embed.h"
#include "util/ModelManager.h"

namespace {

using tarvek::module::achievement::AchievementUI;

void BM_AchievementsFlingFrame(benchmark::State& state) {
  static const bool font = rt::FontRegistry::instance().registerFontFile(
      ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  (void)font;
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  auto main = std::make_shared<rt::Sprite>();
  orvel::Data data;
  tarvek::Stores stores;
  stores.registerInto(data);
  tarvek::ModelManager::setInstance(&data);
  stage->addChild(main);
  ulvar::App::reset();
  ulvar::App::init(*main);
  bool loaded = false;
  rt::ClassDomain::program().loadFile(std::string(build::binaryDir) + "/assets/public.pkg",
                                      [&](bool ok, const std::string&) { loaded = ok; });
  for (int i = 0; i < 10 && !loaded; ++i) loop.advance(34);

  auto ui = ulvar::make<AchievementUI>();
  ui->setY(240);
  main->addChild(ui);
  auto& list = *ui->list_achievements;
  list.renderHandler = ulvar::Handler(&tarvek::RendererManager::achievementRenderHandler);
  constexpr int kRows = 500;
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < kRows; ++i) {
    auto vo = std::make_shared<tarvek::AchievementVo>();
    vo->configId = i + 1;
    vo->name = "成就" + std::to_string(i);
    vo->describe = "赢得" + std::to_string(i * 10) + "场战斗";
    vo->numText = std::to_string(i % 11) + "/10";
    vo->isShowProgress = i % 3 != 0;
    vo->enable = i < 120;
    rows.push(rt::Value(vo));
  }
  list.setArray(rows);

  const double frameMs = 1000.0 / 30 + 0.01;
  loop.advance(frameMs * 3);
  stage->draw();
  int lines = 0;
  for (auto _ : state) {
    if (!list.isMoving() && state.iterations() % 40 == 0) {
      state.PauseTiming();
      const double dy = list.pageIndex() < kRows / 2 ? -300 : 300;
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
  main->removeChild(ui.get());
  ulvar::App::reset();
  tarvek::ModelManager::setInstance(nullptr);
}
BENCHMARK(BM_AchievementsFlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
