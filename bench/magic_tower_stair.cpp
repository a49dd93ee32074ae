// One frame of a 100-layer tower's stair (501 cells) being flung up and down on the layer page: the motion
// step, the cells moved and drawn again by the tower's own cell drawing, and the stage drawn. Well under
// 33 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListWorld.h"
#include "core/GameCommand.h"
#include "layouts/module/magicTower/MagicTowerPageItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerUI.h"
#include "module/magicTower/MagicTowerModel.h"
#include "module/magicTower/MagicTowerView.h"
#include "orvel/core/implement/ResponseContent.h"

namespace {

using tarvek::MagicTowerStageItemVo;
using tarvek::MagicTowerView;
using tarvek::module::magicTower::MagicTowerPageItemRendererUI;
using tarvek::module::magicTower::MagicTowerUI;

// Loads one chest configuration and one 100-layer tower through the data store's own reply
// handler, has the model turn them into rows, and flings the list that shows those rows. Both
// replies go in before the model is asked for anything, since it works on the data they leave
// behind. The rows are built once outside the timing, and the cell handler runs whenever the list
// binds a cell.
void feed(benchlists::ListWorld& w, int code, const rt::Value& content) {
  w.data.handleData(code, rt::Value(std::make_shared<orvel::ResponseContent>(code, 0, content)));
}

void BM_MagicTowerStairFlingFrame(benchmark::State& state) {
  benchlists::ListWorld w{"public", "magicTower"};
  constexpr int kLayers = 100;
  rt::Value chests = rt::Value::array();
  for (int j = 0; j < 4; ++j) chests.push(rt::Value::object());
  // The single entry has configId 1, the id that each layer below also carries, so all 100 layers
  // share these four chests.
  feed(w, tarvek::GameCommand::TOWER_LAYER_CONFIG_INFO,
       rt::Value::array({rt::Value::object({{"configId", 1}, {"turnTable", chests}})}));
  rt::Value layers = rt::Value::array();
  // Layers 0 to 49 are passed with a turntableIndex of 4, and layers 50 to 99 are not passed with
  // an index of 0, so both states occur in the rows.
  for (int i = 0; i < kLayers; ++i)
    layers.push(rt::Value::object({{"configId", 1}, {"turntableIndex", i < 50 ? 4 : 0}, {"magicTowerLayerPass", i < 50}}));
  feed(w, tarvek::GameCommand::TOWER_GET_INFO,
       rt::Value::array({rt::Value::object({{"configId", 7}, {"enable", true}, {"magicTowerLayers", layers}})}));

  tarvek::MagicTowerModel model(&w.data);
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model.getTowerLayerList(7)) rows.push(rt::Value(vo));

  auto ui = ulvar::make<MagicTowerUI>();
  w.main->addChild(ui);
  auto& list = *ui->list_tower;
  list.renderHandler = ulvar::Handler([](MagicTowerPageItemRendererUI* cell, const rt::Value& data) {
    if (!cell) return;
    // The data is set even when it is not a stage item; the cast then gives null and nothing is
    // drawn.
    cell->data = data;
    if (auto vo = data.as<MagicTowerStageItemVo>()) MagicTowerView::drawCell(*cell, *vo);
  });
  list.setArray(rows);
  list.setPageIndex(model.getMinIndex() - 1);
  state.counters["cells"] = static_cast<double>(rows.length());
  w.fling(state, list, static_cast<int>(rows.length()));
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_MagicTowerStairFlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
