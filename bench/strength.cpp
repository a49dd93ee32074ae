// The card strengthen page over 500 materials: the preview of a main card fed by all of them, and one frame
// of a scroll through the material row. Both well under 33 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStage.h"
#include "CardTables.h"
#include "ListWorld.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/strength/StrengthUI.h"
#include "module/strength/StrengthModel.h"
#include "module/strength/StrengthType.h"
#include "module/strength/StrengthView.h"
#include "support/StoreWorld.h"

namespace {

// Opens a strengthen page on one main card with this many others as its materials, then times the
// preview of the strengthened card and the scrolling of the material row. World feeds the tables,
// fills the view and draws a first frame, all before the loops start. The preview benchmark works
// on the card and materials that World put into the view.
constexpr int kItems = 500;

struct World : benchsupport::BenchStage {
  World() : BenchStage({"public", "evolution", "strength"}) {
    for (const char* f : {"202", "205", "400", "401", "900", "901", "800-model"}) stores.feed(f);
    rt::Value config = rt::Value::array(), owned = rt::Value::array();
    const benchcards::Growth growth;
    // One card more than kItems is made: card 1 is the main card and cards 2 to 501 are the
    // materials.
    for (int i = 1; i <= kItems + 1; ++i) {
      config.push(benchcards::config(i, {{"maxExps", growth.exps}, {"attacks", growth.attacks},
                                         {"hps", growth.attacks}, {"baseExperience", 50}}));
      owned.push(benchcards::owned(i, i % 7));
    }
    stores.feed(200, config);
    stores.feed(201, owned);
    // Starts at 2 so that the main card is not among its own materials.
    for (int i = 2; i <= kItems + 1; ++i) view.materials.push_back(tarvek::StrengthModel::getCardItemVo(i));
    put(view.window());
    view.init(false);
    view.setShowItemVo(tarvek::StrengthModel::getCardItemVo(1));
    view.showMaterials(false);
    frame();
  }
  // The window is hidden while the view, the stores and the stage are still alive.
  ~World() { view.window().hide(); }

  testsupport::StoreWorld stores;
  tarvek::StrengthView view;
};

void BM_StrengthPreview500(benchmark::State& state) {
  World w;
  // The model gets a pointer to the data inside w, which is declared first and so outlives it.
  tarvek::StrengthModel model(&w.stores.data);
  for (auto _ : state) {
    // selectedVo is dereferenced here, so a main card must be selected before the loop. The
    // materials go in by pointer, and the same 500 are used in each pass.
    auto after = model.getNewItemVo(tarvek::StrengthType::CARD, *w.view.selectedVo, &w.view.materials);
    // Putting the result on the page is timed together with working it out.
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
