/*
 * Shows the report page of one stage and replays the report picked there. Control runs from
 * showStrategy through the resource load to loaded, request and showRecords, which fills the list
 * from FightData rather than from the reply it is given. A tap on a row's play button sends the
 * playback request and, once that succeeds, startReplay opens a RECORDS battle. Both requests read
 * the stage positions that showStrategy stores, so it has to come first.
 */
#include "module/fight/FightStrategy.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/FightData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "orvel/core/interfaces/ICommand.h"
#include "orvel/core/interfaces/IData.h"
#include "util/ModelManager.h"
#include "module/util/RequestChain.h"
#include "module/util/ScreenUtil.h"

namespace tarvek {

FightStrategy::FightStrategy(orvel::ICommand* cmd, orvel::IData* gameData, ControllerContainer* controllers,
                             FightView* fightView)
    : command(cmd), data(gameData), controllerContainer(controllers), view(fightView) {}

// An entry that is not an object is skipped but still counts as a position: of [A, null, C] two
// rows result, and C keeps recordIndex 2, the number the playback request sends as exampleIndex.
std::vector<FightStrategyItemVo> FightStrategy::getStrategyRecords(const rt::Value& list) {
  std::vector<FightStrategyItemVo> rows;
  for (size_t i = 0; i < list.length(); ++i) {
    const rt::Value report = list[i];
    if (!report.isObject()) continue;
    FightStrategyItemVo vo;
    vo.chapterIndex = report["dungeonIndex"].toInt32();
    vo.stageIndex = report["battleIndex"].toInt32();
    vo.level = report["level"].toInt32();
    vo.name = report["name"].toString();
    vo.recordIndex = static_cast<int32_t>(i);
    rt::Value model = ModelManager::getModel(report["modelId"].toInt32());
    // Without a model or its small icon the asset stays empty, and the row is drawn with an empty
    // head url.
    if (model.isObject() && model.has("iconSmall")) vo.asset = model["iconSmall"].toString();
    rows.push_back(std::move(vo));
  }
  return rows;
}

void FightStrategy::showStrategy(int32_t chapterIndex, int32_t stageIndex) {
  // Kept as members because request takes no arguments: it runs after the load and again at each
  // re-show of the page.
  chapterIndex_ = chapterIndex;
  stageIndex_ = stageIndex;
  auto urls = LoadType::getResURlByType("TYPE_FIGHT");
  controllerContainer->loaderController->loadUrlList(urls, rt::Handler(this, &FightStrategy::loaded));
}

void FightStrategy::loaded() { request(); }

void FightStrategy::request() {
  controllerContainer->loaderController->show();
  command->call(GameCommand::MAP_DUNGEON_BATTLE_EXAMPLE_GET_INFO, rt::Handler(this, &FightStrategy::showRecords),
                rt::Value::object({{"dungeonIndex", chapterIndex_}, {"battleIndex", stageIndex_}}));
}

// A failed 720 leaves the stored list as it was: the page shows that one.
void FightStrategy::showRecords(const rt::Value&, const rt::Value&) {
  // Takes down the overlay that request put up.
  controllerContainer->loaderController->hide();
  auto& ui = view->strategy.show();
  ui.list_records->renderHandler = rt::Handler(this, &FightStrategy::renderRow);
  ui.list_records->clickHandler = rt::Handler(this, &FightStrategy::rowTapped);
  rt::Value rows = rt::Value::array();
  for (const auto& vo : getStrategyRecords(data->getSubData<FightData>()->strategyRecordsData)) rows.push(vo.toValue());
  ui.list_records->setArray(rows);
  view->strategy.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &FightStrategy::request));
}

void FightStrategy::renderRow(FightView::StrategyRow* row, const rt::Value& item) {
  if (row && item.isObject()) FightView::renderStrategyRow(*row, FightStrategyItemVo::from(item));
}

void FightStrategy::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<FightView::StrategyRow*>(click->currentTarget.get());
  if (!row || !row->data.isObject()) return;
  // Only the play button starts a replay; a tap elsewhere on the row ends here.
  if (!isWithin(click->target.get(), row->btn_play)) return;
  // One replay asked at a time on this showing of the page: a second reply would start the battle twice.
  if (replaying_.busy() && replayingIn_ == view->strategy.showing()) return;
  // Remembering the showing ties the guard to it: a page opened anew can replay even while the
  // guard is still busy from an earlier showing. A failed request sets this back to 0, so the same
  // page can try again.
  replayingIn_ = view->strategy.showing();
  replaying_.take(*controllerContainer->loaderController);
  RequestChain(command, controllerContainer->loaderController, view->strategy.life())
      .then(GameCommand::MAP_DUNGEON_BATTLE_EXAMPLE_PLAYBACK,
            rt::Value::object({{"dungeonIndex", chapterIndex_},
                               {"battleIndex", stageIndex_},
                               {"exampleIndex", row->data["recordIndex"].toInt32()}}))
      .onFailed([this](int, const std::string&) { replayingIn_ = 0; })
      .run([this] { startReplay(); });
}

void FightStrategy::startReplay() {
  replayingIn_ = 0;
  controllerContainer->fightController->showView(FightType::RECORDS);
}

}  // namespace tarvek
