// The deck editor's carousel over 500 owned cards: one filter pass (every owned card through the editor's
// filter set, sorted, marked and shown in the carousel) and one frame of a swipe through it (the slide, the
// entries laid out and drawn again, the stage drawn). Both well under 33 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchStage.h"
#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "module/configCardGroup/ConfigCardGroupModel.h"
#include "module/configCardGroup/ConfigCardGroupView.h"
#include "support/StoreWorld.h"
#include "util/CardUtils.h"

namespace {

constexpr int kCards = 500;

struct World : benchsupport::BenchStage {
  World() : BenchStage({"public", "configCardGroup"}) {
    for (const char* f : {"200", "400", "401", "900", "901", "800-model"}) stores.feed(f);
    // 500 owned cards of the six configured ones, at varied levels.
    rt::Value owned = rt::Value::array();
    for (int i = 1; i <= kCards; ++i)
      owned.push(rt::Value::object({{"id", i}, {"configId", 1 + i % 6}, {"level", i % 3}, {"experience", i % 50}}));
    stores.feed(201, owned);
    view.window().show();
    view.window().window()->setY(240);
    main->addChild(view.window().window());
  }
  ~World() {
    tarvek::CardUtils::instance().setSortState2(4, "");
    view.window().hide();
  }

  testsupport::StoreWorld stores;
  tarvek::ConfigCardGroupModel model{&stores.data};
  tarvek::ConfigCardGroupView view;
};

void BM_DeckEditorFilterPass(benchmark::State& state) {
  World w;
  tarvek::CardUtils::instance().setSortState2(4, "攻击力+");
  const std::vector<int32_t> inSlots{7, 12, 99, 250};
  size_t shown = 0;
  for (auto _ : state) {
    auto list = w.model.filteredItems(true, inSlots);
    w.view.showEntries(list);
    shown = list->size();
  }
  state.counters["entries"] = static_cast<double>(shown);
}
BENCHMARK(BM_DeckEditorFilterPass)->Unit(benchmark::kMillisecond);

void BM_DeckEditorSwipeFrame(benchmark::State& state) {
  World w;
  w.view.showEntries(w.model.filteredItems(true, {7}));
  auto& list = *w.view.carousel();
  const double frameMs = benchsupport::BenchStage::kFrameMs;
  w.loop.advance(frameMs * 3);
  w.stage->draw();
  int target = 0;
  for (auto _ : state) {
    if (!list.isMoving()) {
      // A slide of one entry every time the last has come to rest, back and forth over the list.
      target = target + 1 < kCards ? target + 1 : 0;
      list.moveToIndex(target);
    }
    w.loop.advance(frameMs);
    w.stage->draw();
  }
  state.counters["page"] = list.pageIndex();
}
BENCHMARK(BM_DeckEditorSwipeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
