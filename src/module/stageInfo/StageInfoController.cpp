/*
 * Runs the stage detail page from the tap on a stage to the battle or sweep and back. Opening
 * waits for the story, then requests currencies and progress, and draw() builds a fresh stage
 * object that the tap handlers read until the next drawing. Battles and explores go out as request
 * chains whose replies are parked in fightId_ or exploreReply_ for the next step, so these are
 * cleared before each new request. The explore window lies over the page and shares its stage
 * object. A robber found sets reopen_, which the next successful drawing uses up to bring that
 * window back.
 */
#include "module/stageInfo/StageInfoController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/map/MapStageItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoUI.h"
#include "layouts/module/stageInfo/StageInfoWipeOutItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoWipeOutUI.h"
#include "module/alert/AlertController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/consts/Consts.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/map/MapController.h"
#include "module/map/MapModel.h"
#include "module/publicComponents/RendererManager.h"
#include "module/rewards/RewardsController.h"
#include "module/robbersTurnUp/RobbersTurnUpController.h"
#include "module/stageInfo/StageInfoConfig.h"
#include "module/store/StoreController.h"
#include "module/story/StoryController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "ulvar/core/components/FrameClip.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::stageInfo::StageInfoItemRendererUI;
using module::stageInfo::StageInfoUI;
using module::stageInfo::StageInfoWipeOutItemRendererUI;
using module::stageInfo::StageInfoWipeOutUI;

namespace {
rt::Value progressArgs() { return rt::Value::object({{"indexs", rt::Value::null()}}); }

// Indexed by configId - 1, so the order must follow the stage ids: stage 3 sends
// CLICK_ENTRY_LEVEL3. draw() lets only ids 1 to 4 reach this table.
constexpr const char* kEntryEvents[] = {GuideEvent::CLICK_ENTRY_LEVEL1, GuideEvent::CLICK_ENTRY_LEVEL2,
                                        GuideEvent::CLICK_ENTRY_LEVEL3, GuideEvent::CLICK_ENTRY_LEVEL4};

// The id must be a non-empty string; a number counts as missing too. The trace is the only sign of
// it, and the caller then starts no battle.
bool hasFightId(const rt::Value& reply, int code) {
  if (reply["fightId"].isString() && !reply["fightId"].toString().empty()) return true;
  rt::trace("stage info: the " + std::to_string(code) + " reply holds no fightId; no battle starts");
  return false;
}
}  // namespace

StageInfoController::StageInfoController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page().onBuilt([this](StageInfoUI& ui) {
    // A sweep whose replies the last window never saw holds no new one back.
    sweeping_.reset();
    ui.list_info->renderHandler = rt::Handler(this, &StageInfoController::renderCondition);
    ui.btn_search->setClickHandler(rt::Handler(this, &StageInfoController::searchTapped));
    ui.btn_strategy->setClickHandler(rt::Handler(this, &StageInfoController::strategyTapped));
    ui.btn_shop->setClickHandler(rt::Handler(this, &StageInfoController::shopTapped));
    ui.btn_hero->setClickHandler(rt::Handler(this, &StageInfoController::heroTapped));
    // An empty handler of its own: no click sound, the battle plays its own.
    ui.btn_battle->setClickHandler(rt::Handler());
    ui.btn_battle->addEventListener("click", view_.page().life(), this, &StageInfoController::battleTapped);
  });
}

// ---- Opening and drawing

void StageInfoController::showWindow(int32_t chapterId, const MapStageItemRendererVoPtr& stage) {
  if (!stage) return;
  chapterId_ = chapterId;
  stageId_ = stage->configId;
  stage_ = stage;
  // A stage opened from the list starts without the explore window, even if an earlier robber
  // visit left the flag set.
  reopen_ = false;
  // Nothing is requested or drawn until the story controller calls storyDone(), so the story comes
  // before the page.
  controllerContainer->storyController->tryStory(stageId_, rt::Handler(this, &StageInfoController::storyDone),
                                                 StoryType::TYPE_STAGE_BEFORE);
}

void StageInfoController::storyDone() { requestAndDraw(true); }

// Used each time the page shows again; unlike storyDone() it does not ask for the resource group,
// which the first opening has already requested.
void StageInfoController::refresh() { requestAndDraw(false); }

void StageInfoController::requestAndDraw(bool load) {
  // Failed currencies or progress draw from what the stores hold; the error hook has shown the text.
  RequestChain chain(command, controllerContainer->loaderController, alive_);
  if (load) chain.load("TYPE_STAGE_INFO");
  chain.then(GameCommand::CURRENCY_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::MAP_DUNGEON_GET_INFO, progressArgs(), {}, false)
      .run([this] { draw(); });
}

void StageInfoController::draw() {
  vo_ = model_.getCurrentStageInfoVo(chapterId_, stageId_);
  // vo_ is null from here until a later drawing succeeds, and the handlers that need a stage test
  // it for that reason.
  if (!vo_) return leaveUnbuilt();
  if (vo_->configId >= 1 && vo_->configId <= 4)
    if (auto* guide = controllerContainer->guideContriller) guide->dispatchGuideEvent(kEntryEvents[vo_->configId - 1]);

  auto& page = view_.page();
  StageInfoUI& ui = page.show();
  ui.label_action->setText(std::to_string(vo_->musule));
  ui.label_name->setText(vo_->name);
  rt::Value rows = rt::Value::array();
  for (const auto& c : vo_->list) rows.push(rt::Value(c));
  ui.list_info->setArray(rows);
  if (stage_) {
    // The map's own row object stays as the map drew it.
    MapStageItemRendererVo shown = *stage_;
    shown.asset = vo_->icon;
    RendererManager::mapStageRenderHandler(ui.item_stage_icon, &shown);
  }
  // Both values are indexes: with three conditions maxClashIndex is 2, so a clashIndex of 1 leaves
  // the battle open and 2, the last one passed, closes it. Exploring needs at least index 0, that
  // is, a passed condition.
  ui.btn_battle->setDisabled(vo_->maxClashIndex <= vo_->clashIndex);
  ui.btn_search->setDisabled(vo_->clashIndex < 0);
  // battleEnded() finds this page's record by comparing its show function with refresh, so a
  // different handler here would leave it unable to go back.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &StageInfoController::refresh));

  auto* unlock = controllerContainer->unlockController;
  const bool ring = unlock && unlock->getClickStateEnableClick(StageInfoConfig::BTN_MAIN_GENERAL);
  ui.frame_general->setVisible(ring);
  if (ring) ui.frame_general->gotoAndPlay(0);
  else ui.frame_general->stop();

  if (reopen_) {
    // Cleared before the window opens, so one return from the robber screen opens it once and
    // later refreshes do not. This comes last because the window reads the vo_ set above.
    reopen_ = false;
    showWipeOut();
  }
}

void StageInfoController::leaveUnbuilt() {
  // The progress changed since the stage tap: there is no detail to draw, so the stage list shows again.
  rt::trace("stage info: stage " + std::to_string(stageId_) + " of chapter " + std::to_string(chapterId_) +
            " has no open progress entry or no configuration row; back to the stage list");
  reopen_ = false;
  controllerContainer->loaderController->hide();
  auto& page = view_.page();
  // The page is shown and pushed only so that goBack() has this page to leave; without the push it
  // would leave the record that was on top before.
  page.show();
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &StageInfoController::refresh));
  controllerContainer->mainController->goBack();
}

void StageInfoController::renderCondition(StageInfoItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  row->data = item;
  // An item of another type leaves the row's look as it was; only its data changes.
  if (auto vo = item.as<StageInfoItemRendererVo>()) StageInfoView::renderCondition(*row, *vo);
}

// ---- The battle

void StageInfoController::battleTapped() {
  StageInfoUI* ui = view_.page().ui();
  // The disabled state is tested here because this tap arrives through a plain event listener and
  // not through the button's click handler.
  if (!vo_ || !stage_ || !ui || ui->btn_battle->disabled()) return;
  auto args = MapModel::stageAddress(*stage_, GameCommand::MAP_DUNGEON_BATTLE_FIGHT);
  if (!args) return;
  // startBattle() takes an empty id as no battle, so a reply without an id cannot start one under
  // the id of the last fight.
  fightId_.clear();
  controllerContainer->loaderController->show();
  if (auto* guide = controllerContainer->guideContriller) guide->dispatchGuideEvent(GuideEvent::GUIDE_END);
  // Bound to the page's life, unlike the drawing chain: a battle belongs to the page it was tapped
  // on.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::MAP_DUNGEON_BATTLE_FIGHT, *args,
            [this](const rt::Value& content) {
              if (hasFightId(content, GameCommand::MAP_DUNGEON_BATTLE_FIGHT)) fightId_ = content["fightId"].toString();
            })
      .run([this] { startBattle(); });
}

void StageInfoController::startBattle() {
  if (fightId_.empty() || !vo_) return;
  auto* fight = controllerContainer->fightController;
  // The condition text and the ids are handed over before showView() opens the fight. The
  // condition is the one after the last passed, while clashIndex is still the last passed one.
  fight->setResultCondition(vo_->condition);
  fight->setIds(chapterId_, stageId_, vo_->clashIndex);
  fight->showView(FightType::NORMAL, fightId_, rt::Handler(this, &StageInfoController::battleEnded),
                  rt::Handler(this, &StageInfoController::battleRewardsEnded));
}

void StageInfoController::battleEnded() {
  // Back from the detail the battle started on, to the page under it, whatever was pushed over the detail
  // while the result showed: those pages go with it, passed over as records that cannot show again.
  MainController* main = controllerContainer->mainController;
  const rt::Handler detailShow(this, &StageInfoController::refresh);
  const auto& records = main->windowList();
  // Searched from the top of the stack down, so if the detail is on it more than once, the newest
  // record is the one left.
  auto detail = std::find_if(records.rbegin(), records.rend(),
                             [&](const WindowDataPtr& r) { return r && r->showFun.sameAs(detailShow); });
  if (detail == records.rend()) {
    rt::trace("stage info: the battle ended after its stage detail had left the page stack; no page goes back");
    return;
  }
  // base() - 1 is the detail's own record, so the loop covers it and everything above. With list,
  // detail and shop on the stack and the shop shown, the detail loses its show function, the shop
  // keeps its own because goBack() leaves it anyway, and the list comes up.
  for (auto above = detail.base() - 1; above != records.end(); ++above)
    if (*above != main->shownRecord()) (*above)->showFun = {};
  main->goBack();
}

void StageInfoController::battleRewardsEnded() {
  if (!controllerContainer->fightController->getHasWin()) return;
  // The map's open check is the story's callback, so it waits for the stage-after story. After a
  // defeat neither runs.
  controllerContainer->storyController->tryStory(
      stageId_, rt::Handler(controllerContainer->mapController, &MapController::checkOpen), StoryType::TYPE_STAGE_AFTER);
}

// ---- The other buttons

void StageInfoController::searchTapped() {
  auto* unlock = controllerContainer->unlockController;
  // Without an unlock controller nothing is checked and the window opens.
  if (unlock && !unlock->clickCheckUnlock(StageInfoConfig::EXPLORE_FEATURE)) return;
  showWipeOut();
}

void StageInfoController::strategyTapped() {
  // Takes the positions worked out by the model, not the configuration ids that setIds() gets for
  // a battle.
  if (vo_) controllerContainer->fightController->showStrategy(vo_->chapterIndex, vo_->stageIndex);
}

void StageInfoController::shopTapped() { controllerContainer->storeController->showWindow(); }

void StageInfoController::heroTapped() {
  if (auto* unlock = controllerContainer->unlockController) unlock->setClickStateClicked(StageInfoConfig::BTN_MAIN_GENERAL);
  if (StageInfoUI* ui = view_.page().ui()) {
    // Hidden at once, since the ring is otherwise updated only by the next drawing.
    ui->frame_general->setVisible(false);
    ui->frame_general->stop();
  }
  controllerContainer->cardGroupController->showWindow();
}

// ---- The explore window

void StageInfoController::showWipeOut() {
  // Also called on an open window to refresh it, so everything below must bear being run again.
  StageInfoWipeOutUI* ui = view_.showWipeOut();
  if (!ui || !vo_) return;
  // The main back button stays hidden while the window is open; closeWipeOut() brings it back.
  controllerContainer->mainController->setBackVisible(false);
  rt::Value kinds = rt::Value::array();
  for (const auto& k : StageInfoModel::getWipeOutList()) kinds.push(rt::Value(k));
  ui->list_icons->renderHandler = rt::Handler(this, &StageInfoController::renderReward);
  ui->list_icons->setArray(kinds);
  auto& ticket = *ui->item_ticket;
  // The ticket is drawn with a renderer that also has a head picture and stars, so these are
  // switched off and the coin clip is shown with the ticket's frame.
  ticket.image_head->setVisible(false);
  ticket.list_stars->setVisible(false);
  ticket.clip_coins->setVisible(true);
  ticket.clip_coins->setFrame(ModelManager::getBigCoinClipIndex(Consts::CURRENCY_WIPE_OUT));

  // Only the count is taken over; the rest of vo_ stays as the page drew it. The tap handlers test
  // this same count. If the stage can no longer be read, the old count remains.
  if (auto fresh = model_.getCurrentStageInfoVo(chapterId_, stageId_)) vo_->wipeOutCount = fresh->wipeOutCount;
  const auto max = model_.getMaxExploreCount();
  // Without the campaign's maximum the count stands alone.
  std::string count = std::to_string(vo_->wipeOutCount);
  // With 3 explores left and a maximum of 10 the label reads 3/10.
  if (max) count.append("/").append(std::to_string(*max));
  ui->label_challenge->setText(count);
  ui->label_ticke_count->setText(std::string("x").append(std::to_string(model_.getTicketCount())));

  ui->btn_wipe_out->setClickHandler(rt::Handler(this, &StageInfoController::wipeOutTapped));
  ui->btn_fight->setClickHandler(rt::Handler(this, &StageInfoController::fightAgainTapped));
  // A click handler is replaced when set again, but a listener is added, so without this test each
  // refresh would add another close call for one tap.
  if (!ui->label_click_back->hasEventListener("click"))
    ui->label_click_back->addEventListener("click", view_.page().life(), this, &StageInfoController::closeWipeOut);
}

void StageInfoController::renderReward(StageInfoWipeOutItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  row->data = item;
  StageInfoView::renderReward(*row, item);
}

void StageInfoController::closeWipeOut() {
  view_.closeWipeOut();
  controllerContainer->mainController->setBackVisible(true);
}

void StageInfoController::fightAgainTapped() {
  // A sweep in progress keeps its reply in exploreReply_, which this request would overwrite.
  if (!vo_ || !stage_ || sweeping_.busy()) return;
  if (vo_->wipeOutCount <= 0) return controllerContainer->alertController->showAlert(std::string(StageInfoConfig::EXPLORE_LIMIT));
  auto args = MapModel::stageAddress(*stage_, GameCommand::MAP_DUNGEON_EXPLORE_FIGHT);
  if (!args) return;
  // Emptied so that hasFightId() cannot accept the reply of an earlier explore.
  exploreReply_ = rt::Value();
  // The progress is fetched after the fight request, so the remaining count is already up to date
  // when the rewards end and the window is redrawn. A failed progress request does not hold the
  // battle back.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::MAP_DUNGEON_EXPLORE_FIGHT, *args, [this](const rt::Value& content) { exploreReply_ = content; })
      .then(GameCommand::MAP_DUNGEON_GET_INFO, progressArgs(), {}, false)
      .run([this] { startFightAgain(); });
}

void StageInfoController::startFightAgain() {
  if (!hasFightId(exploreReply_, GameCommand::MAP_DUNGEON_EXPLORE_FIGHT)) return;
  // No end handler is given, as the explore window has no page to go back from. The reply is kept,
  // because robberAppear is read from it once the rewards have ended.
  controllerContainer->fightController->showView(FightType::NORMAL_AGAIN, exploreReply_["fightId"].toString(), {},
                                                 rt::Handler(this, &StageInfoController::fightAgainRewardsEnded));
}

void StageInfoController::fightAgainRewardsEnded() {
  if (exploreReply_["robberAppear"].toBoolean()) return toRobber();
  exploreReply_ = rt::Value();
  // A window closed in the meantime stays closed.
  if (view_.wipeOut()) showWipeOut();
}

void StageInfoController::wipeOutTapped() {
  // One sweep at a time, from its tap to its rewards: a tap before then would count from the old explores
  // and drop the reply waiting for its reward pop-up.
  if (!vo_ || !stage_ || sweeping_.busy()) return;
  auto* alert = controllerContainer->alertController;
  // The explore limit comes before the tickets, so a player short of both sees only the limit
  // text.
  if (vo_->wipeOutCount <= 0) return alert->showAlert(std::string(StageInfoConfig::EXPLORE_LIMIT));
  if (model_.getTicketCount() <= 0) return alert->showAlert(std::string(StageInfoConfig::NO_TICKET));
  auto args = MapModel::stageAddress(*stage_, GameCommand::MAP_DUNGEON_BATTLE_EXPLORE);
  if (!args) return;
  exploreReply_ = rt::Value();
  // Taken after the last early return, so no path that sends nothing leaves the guard held. From
  // here a failed request, a robber or wipeOutRefreshed() gives it back.
  const SpendGuard::Spend spend = sweeping_.take();
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::MAP_DUNGEON_BATTLE_EXPLORE, *args, [this](const rt::Value& content) { exploreReply_ = content; })
      .onFailed([this, spend](int, const std::string&) { sweeping_.giveBack(spend); })
      .run([this, spend] {
        if (exploreReply_["robberAppear"].toBoolean()) {
          // This way skips the refresh and the reward pop-up; the counts are fetched when the
          // detail shows again.
          sweeping_.giveBack(spend);
          return toRobber();
        }
        // Behind the overlay too: the counts on the window are stale until this refresh is in. It outlives
        // the overlay's limit (the sweep is spent, its rewards are still to show) but not the page.
        RequestChain(command, controllerContainer->loaderController)
            .then(GameCommand::CURRENCY_GET_INFO, rt::Value::null(), {}, false)
            .then(GameCommand::MAP_DUNGEON_GET_INFO, progressArgs(), {}, false)
            .run([this, spend, page = rt::LifetimeRef(view_.page().life())] {
              // If the page is gone, no rewards are shown and the guard stays taken until a newly
              // built page resets it.
              if (!page.expired()) wipeOutRefreshed(spend);
            });
      });
}

void StageInfoController::wipeOutRefreshed(SpendGuard::Spend spend) {
  sweeping_.giveBack(spend);
  // Copied before the member is emptied, because the guard is already free and the next explore
  // may use it. The window gets its new counts first, then the rewards open.
  const rt::Value reply = exploreReply_;
  exploreReply_ = rt::Value();
  if (view_.wipeOut()) showWipeOut();
  controllerContainer->rewardsController->showWindowAll(reply);
}

void StageInfoController::toRobber() {
  exploreReply_ = rt::Value();
  // Set before the robber screen opens, so that any drawing after it finds the flag.
  reopen_ = true;
  controllerContainer->robbersTurnUpController->showWindow();
}

}  // namespace tarvek
