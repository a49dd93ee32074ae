// One frame of the corps members list being flung through 200 rows: the motion step, the rows moved and
// drawn again by the page's own row drawing, and the stage drawn. Well under 33 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "data/Stores.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/armyGroup/ArmyGroupMembersUI.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
#include "module/armyGroup/ArmyGroupView.h"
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

using tarvek::ArmyGroupView;
using tarvek::module::armyGroup::ArmyGroupMembersUI;

struct World {
  World() {
    static const bool font = rt::FontRegistry::instance().registerFontFile(
        ulvar::embed::kFace, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    (void)font;
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);
    stage->addChild(main);
    ulvar::App::reset();
    ulvar::App::init(*main);
    for (const char* pkg : {"public", "armyGroup"}) {
      bool loaded = false;
      rt::ClassDomain::program().loadFile(std::string(build::binaryDir) + "/assets/" + pkg + ".pkg",
                                          [&](bool ok, const std::string&) { loaded = ok; });
      for (int i = 0; i < 10 && !loaded; ++i) loop.advance(34);
    }
  }
  ~World() {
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

void BM_CorpsMembersFlingFrame(benchmark::State& state) {
  World w;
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
