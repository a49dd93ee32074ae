// One frame of the corps members list being flung through 200 rows: the motion step, the rows moved and
// drawn again by the page's own row drawing, and the stage drawn. Well under 33 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListWorld.h"
#include "layouts/module/armyGroup/ArmyGroupMembersUI.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
#include "module/armyGroup/ArmyGroupView.h"

namespace {

using tarvek::ArmyGroupView;
using tarvek::module::armyGroup::ArmyGroupMembersUI;


void BM_CorpsMembersFlingFrame(benchmark::State& state) {
  benchlists::ListWorld w{"public", "armyGroup"};
  auto ui = ulvar::make<ArmyGroupMembersUI>();
  ui->setY(310);
  w.main->addChild(ui);
  auto& list = *ui->list_members;
  list.renderHandler = ulvar::Handler([](ArmyGroupView::MemberRow* row, const rt::Value& data) {
    if (row) ArmyGroupView::renderMember(*row, data);
  });
  constexpr int kRows = 200;
  rt::Value rows = rt::Value::array();
  for (int i = 0; i < kRows; ++i) {
    auto vo = std::make_shared<tarvek::ArmyGroupMemberVo>();
    vo->name = "成员" + std::to_string(i);
    vo->level = 10 + i % 40;
    vo->rank = i + 1;
    vo->positionId = i % 5;
    vo->position = tarvek::ArmyGroupConfig::getPositionName(vo->positionId);
    vo->contribution = i * 37;
    vo->joinDate = "2026-3-" + std::to_string(1 + i % 28);
    vo->lastLogin = std::to_string(1 + i % 23) + "小时前";
    rows.push(rt::Value(vo));
  }
  list.setArray(rows);
  w.fling(state, list, kRows);
  w.main->removeChild(ui.get());
}
BENCHMARK(BM_CorpsMembersFlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
