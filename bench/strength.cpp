// The card strengthen page over 500 materials: the preview of a main card fed by all of them, and one frame
// of a scroll through the material row. Both well under 33 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStage.h"
#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/strength/StrengthUI.h"
#include "module/strength/StrengthModel.h"
#include "module/strength/StrengthType.h"
#include "module/strength/StrengthView.h"
#include "support/StoreWorld.h"

namespace {

constexpr int kItems = 500;
const double kFrameMs = 1000.0 / 30 + 0.01;

struct World : benchsupport::BenchStage {
  World() : BenchStage({"public", "evolution", "strength"}) {
    for (const char* f : {"202", "205", "400", "401", "900", "901", "800-model"}) stores.feed(f);
    rt::Value config = rt::Value::array(), owned = rt::Value::array();
    rt::Value exps = rt::Value::array(), attacks = rt::Value::array();
    for (int l = 0; l <= 60; ++l) {
      exps.push(l * 100);
      attacks.push(300 + l * 10);
    }
    for (int i = 1; i <= kItems + 1; ++i) {
      config.push(rt::Value::object({{"configId", i}, {"lang", "卡" + std::to_string(i)}, {"starLevelType", 1 << (i % 5)},
                                     {"cardType", 1 << (i % 4)}, {"maxExps", exps},
                                     {"attacks", attacks}, {"hps", attacks}, {"baseExperience", 50}}));
      owned.push(rt::Value::object({{"id", i}, {"configId", i}, {"level", i % 7}, {"experience", i % 50}}));
    }
    stores.feed(200, config);
    stores.feed(201, owned);
    for (int i = 2; i <= kItems + 1; ++i) view.materials.push_back(tarvek::StrengthModel::getCardItemVo(i));
    view.window().show();
    view.window().window()->setY(0);
    main->addChild(view.window().window());
    view.init(false);
    view.setShowItemVo(tarvek::StrengthModel::getCardItemVo(1));
    view.showMaterials(false);
    frame();
  }
  ~World() { view.window().hide(); }
  void frame() {
    loop.advance(kFrameMs);
    stage->draw();
  }

  testsupport::StoreWorld stores;
  tarvek::StrengthView view;
};

void BM_StrengthPreview500(benchmark::State& state) {
  World w;
  tarvek::StrengthModel model(&w.stores.data);
  for (auto _ : state) {
    auto after = model.getNewItemVo(tarvek::StrengthType::CARD, *w.view.selectedVo, &w.view.materials);
    w.view.setNewVo(after);
    benchmark::DoNotOptimize(after);
  }
  state.counters["materials"] = static_cast<double>(w.view.materials.size());
}
BENCHMARK(BM_StrengthPreview500)->Unit(benchmark::kMillisecond);

void BM_StrengthRowScrollFrame(benchmark::State& state) {
  World w;
  benchlists::scrollFrames(state, *w.view.window().ui()->list_added_cards, [&w] { w.frame(); });
}
BENCHMARK(BM_StrengthRowScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
