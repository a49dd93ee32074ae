// The sell page over 500 cards in its card row: the total of the row, and one frame of a scroll through it.
// Both well under 33 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStage.h"
#include "CardTables.h"
#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/sell/SellUI.h"
#include "module/sell/SellModel.h"
#include "module/sell/SellView.h"
#include "support/StoreWorld.h"
#include "util/ModelManager.h"

namespace {

// Sets up a sell page with this many owned cards and measures it in two ways: adding up the price
// and writing it to the page, and scrolling the card row. Each benchmark builds its own World
// before its loop, so loading the tables and opening the window are not timed.
constexpr int kItems = 500;

struct World : benchsupport::BenchStage {
  World() : BenchStage({"public", "sell"}) {
    for (const char* f : {"202", "400", "401", "900", "901", "800-model"}) stores.feed(f);
    rt::Value config = rt::Value::array(), owned = rt::Value::array(), ids = rt::Value::array();
    const benchcards::Growth growth;
    // One id links a card's configuration, its owned record and its place in the row, so the three
    // lists must cover the same range, 1 to 500.
    for (int i = 1; i <= kItems; ++i) {
      config.push(benchcards::config(i, {{"maxExps", growth.exps}, {"attacks", growth.attacks},
                                         {"hps", growth.attacks}, {"basePrice", 100}}));
      owned.push(benchcards::owned(i, i % 60));
      ids.push(i);
    }
    stores.feed(200, config);
    stores.feed(201, owned);
    // The ids are turned into cards only after both replies are fed, because the lookup needs the
    // configuration and the owned records.
    view.cards = *tarvek::SellModel::getCardItemVoArray(ids);
    put(view.window());
    view.showRow(false);
    frame();
  }
  // Runs before the members and the stage base are destroyed, so the window is hidden while all of
  // them still exist.
  ~World() { view.window().hide(); }

  testsupport::StoreWorld stores;
  tarvek::SellView view;
};

void BM_SellTotal500(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    const int32_t total = tarvek::SellModel::getTotalPrice(w.view.cards, w.view.runes);
    // Showing the total is part of the measured time, not just the sum.
    w.view.setTotal(total);
    benchmark::DoNotOptimize(total);
  }
  state.counters["cards"] = static_cast<double>(w.view.cards.size());
}
BENCHMARK(BM_SellTotal500)->Unit(benchmark::kMillisecond);

void BM_SellRowScrollFrame(benchmark::State& state) {
  World w;
  benchlists::scrollFrames(state, *w.view.window().ui()->list_cards, [&w] { w.frame(); });
}
BENCHMARK(BM_SellRowScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
