// The picker over 500 owned cards: select-all ticked and unticked (every record marked, the chosen ids kept,
// the list drawn again with the stage) and one frame of a fling through its pages; the handbook over 500
// configured cards: one frame of a scroll through its entries. All well under 33 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchStage.h"
#include "CardTables.h"
#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardChooseUI.h"
#include "layouts/module/handbook/HandbookUI.h"
#include "module/cardChoose/CardChooseModel.h"
#include "module/cardChoose/CardChooseView.h"
#include "module/handbook/HandbookModel.h"
#include "module/handbook/HandbookView.h"
#include "support/StoreWorld.h"
#include "util/CardUtils.h"

namespace {

constexpr int kItems = 500;

struct World : benchsupport::BenchStage {
  World() : BenchStage({"public", "handBook"}) {
    for (const char* f : {"210", "400", "401", "900", "901", "800-model"}) stores.feed(f);
    // 500 configured cards of the four countries and 500 owned ones, at varied levels; every third owned.
    rt::Value config = rt::Value::array(), owned = rt::Value::array(), ever = rt::Value::array();
    for (int i = 1; i <= kItems; ++i) {
      config.push(benchcards::config(i, {{"cost", 6 + i % 9}, {"actionPoint", 2 + i % 3}, {"modelId", 101},
                                         {"attacks", rt::Value::array()}, {"hps", rt::Value::array()}}));
      owned.push(benchcards::owned(i, i % 7));
      if (i % 3 == 0) ever.push(i);
    }
    stores.feed(200, config);
    stores.feed(201, owned);
    stores.feed(230, ever);
  }

  testsupport::StoreWorld stores;
};

struct Picker {
  Picker() {
    world.put(view.page());
    view.list()->setSelectType(ulvar::UList::MULTY);
    view.showItems(tarvek::CardUtils::instance().getItemsBySortAndSelect(model.items(false, {})), {});
    world.frame();
  }
  ~Picker() { view.page().hide(); }
  World world;
  tarvek::CardChooseModel model{&world.stores.data};
  tarvek::CardChooseView view;
};

void BM_PickerSelectAllRedraw(benchmark::State& state) {
  Picker p;
  std::vector<int32_t> chosen{3, 99, 250};
  bool ticked = false;
  for (auto _ : state) {
    ticked = !ticked;
    tarvek::CardChooseModel::selectAll(p.view.list()->simulateArray(), ticked, chosen);
    p.view.syncSelection();
    p.view.showCount(chosen.size());
    p.world.stage->draw();
  }
  state.counters["items"] = static_cast<double>(p.view.list()->simulateArray().size());
}
BENCHMARK(BM_PickerSelectAllRedraw)->Unit(benchmark::kMillisecond);

void BM_PickerScrollFrame(benchmark::State& state) {
  Picker p;
  benchlists::scrollFrames(state, *p.view.list(), [&p] { p.world.frame(); });
}
BENCHMARK(BM_PickerScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_HandbookScrollFrame(benchmark::State& state) {
  World w;
  tarvek::HandbookModel model{&w.stores.data};
  tarvek::HandbookView view;
  w.put(view.page());
  view.showTabs();
  view.showEntries(model.getCardList({1, 2, 4, 8}));
  w.frame();
  auto& list = *view.page().ui()->list_cards;
  benchlists::scrollFrames(state, list, [&w] { w.frame(); });
  state.counters["entries"] = static_cast<double>(list.simulateArray().size());
  view.page().hide();
}
BENCHMARK(BM_HandbookScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
