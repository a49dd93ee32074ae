// One frame of the achievements page being flung through 500 rows: the motion step, the rows moved and
// drawn again by the shared achievement row drawing, and the stage drawn. Well under 33 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/achievement/AchievementItemRendererUI.h"
#include "layouts/module/achievement/AchievementUI.h"
#include "module/achievement/AchievementVo.h"
#include "module/publicComponents/RendererManager.h"

namespace {

using tarvek::module::achievement::AchievementUI;

void BM_AchievementsFlingFrame(benchmark::State& state) {
  benchlists::ListWorld w({"public"});
  auto ui = ulvar::make<AchievementUI>();
  ui->setY(240);
  w.main->addChild(ui);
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
  w.fling(state, list, kRows);
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_AchievementsFlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
