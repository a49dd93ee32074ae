/*
 * Runs the boss page and its rank and trophy windows. An opening sends its requests as a chain,
 * and the last step fills the window from what the model makes of the replies. While the boss page
 * is open, updateHandler asks for the list again and refreshes only the hit points. Clearing the
 * cool-down fetches and draws the whole page anew, and leaving it releases its resources and
 * notifies the server.
 */
#include "module/devilGod/DevilGodController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/DevilData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/devilGod/DevilGodUI.h"
#include "layouts/module/devilGod/DevilRankItemRendererUI.h"
#include "layouts/module/devilGod/DevilRankUI.h"
#include "layouts/module/devilGod/DevilWarTrophiesItemRendererUI.h"
#include "layouts/module/devilGod/DevilWarTrophiesUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/devilGod/DevilGodConfig.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/publicComponents/RendererManager.h"
#include "module/store/StoreController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using module::devilGod::DevilGodUI;
using module::devilGod::DevilRankItemRendererUI;
using module::devilGod::DevilRankUI;
using module::devilGod::DevilWarTrophiesItemRendererUI;
using module::devilGod::DevilWarTrophiesUI;

namespace {
constexpr int kFightFeature = 50;
// showWindow loads and leavePage disposes by this one key, so both must keep using the same one.
constexpr const char* kResourceType = "TYPE_DEVIL_GOD";
}  // namespace

DevilGodController::DevilGodController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                       ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.window().setStackHide(rt::Handler(this, &DevilGodController::leavePage));
  view_.window().onBuilt([this](DevilGodUI& ui) {
    // The card listeners are bound to the window's life, not the controller's, because the cells
    // belong to the window.
    const rt::Lifetime& life = view_.window().life();
    ui.btn_reduce->setClickHandler(rt::Handler(this, &DevilGodController::reduceTapped));
    ui.btn_fight->setClickHandler(rt::Handler(this, &DevilGodController::fightTapped));
    ui.btn_card_group->setClickHandler(rt::Handler(this, &DevilGodController::showCardGroup));
    ui.btn_store->setClickHandler(rt::Handler(this, &DevilGodController::showStore));
    ui.btn_rank->setClickHandler(rt::Handler(this, &DevilGodController::showRank));
    ui.item_card_1->addEventListener("click", life, this, &DevilGodController::cardTapped);
    ui.item_card_2->addEventListener("click", life, this, &DevilGodController::cardTapped);
  });
  view_.rankWindow().onBuilt([this](DevilRankUI& ui) {
    ui.list_ranks->renderHandler = rt::Handler(this, &DevilGodController::renderRank);
    ui.list_ranks->setMoveEndHandler(rt::Handler(this, &DevilGodController::rankMoved));
    ui.btn_war_trophies->setClickHandler(rt::Handler(this, &DevilGodController::showTrophies));
    // 270 and 90 degrees are half a turn apart, so clips drawn alike point in opposite directions.
    ui.clip_up->setRotation(270);
    ui.clip_down->setRotation(90);
  });
  view_.trophiesWindow().onBuilt([this](DevilWarTrophiesUI& ui) {
    ui.list_tropies->renderHandler = rt::Handler(this, &DevilGodController::renderTrophy);
    ui.list_tropies->clickHandler = rt::Handler(this, &DevilGodController::trophyTapped);
  });
}

// ---- The boss page

void DevilGodController::showWindow() {
  // The page is pushed only as the last step, since it needs the resources as well as both
  // replies.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::ROCKY_GET_INFO)
      .then(GameCommand::ROCKY_GET_LIST)
      .run([this] { pushPage(); });
}

// Leaves out the resource load of showWindow, because the page is already open when the cool-down
// is cleared.
void DevilGodController::reload() {
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ROCKY_GET_INFO)
      .then(GameCommand::ROCKY_GET_LIST)
      .run([this] { pushPage(); });
}

void DevilGodController::pushPage() {
  // The window has to be shown first: the label and the boss view object are set on what it
  // builds.
  DevilGodUI& ui = view_.window().show();
  // After reload the page may still be open, and appending without clearing would show the text
  // twice.
  ui.label_describe->clear();
  ui.label_describe->appendText(model_.getConstruction(), true);
  view_.setGodVo(model_.getDevilGodVo());
  // The stack gets showWindow as the way back, so a return requests the boss afresh.
  view_.window().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &DevilGodController::showWindow));
}

void DevilGodController::leavePage(double showing) {
  // The view lets go of its contents while the window still stands; the resources follow only
  // after the window is hidden.
  view_.clear();
  view_.window().hide(static_cast<PageLife::Showing>(showing));
  controllerContainer->loaderController->dispose(kResourceType);
  command->call(GameCommand::ROCKY_LEAVE_ROCK_INFO_PAGE);
}

// Both arguments are ignored: the call is only a signal, and the new figures come with the list
// request it sends.
void DevilGodController::updateHandler(const rt::Value&, const rt::Value&) {
  command->call(GameCommand::ROCKY_GET_LIST, rt::Handler(this, &DevilGodController::listHandler));
}

void DevilGodController::listHandler(const rt::Value& reply, const rt::Value&) {
  // The store has taken the boss already; an open page shows only its new hit points.
  if (!reply::succeeded(reply) || !view_.window().isShown()) return;
  view_.setGodUpdateVo(*model_.getDevilGodVo());
}

void DevilGodController::reduceTapped() {
  // Without a running cool-down there is nothing to pay for, so no alert opens.
  if (view_.getLeftTime() <= 0) return;
  const std::string text = DevilGodConfig::ROCKY_CD_DOWN_DESCRIBE + std::to_string(view_.getReduceTimeCost()) +
                           DevilGodConfig::ROCKY_CD_DOWN_DESCRIBE_UNIT;
  // The confirmation handler is bound to the boss window through own, since the alert is a
  // separate window that can outlast the page.
  controllerContainer->alertController->showChargeAlert(
      text, view_.window().own(rt::Handler(this, &DevilGodController::reduceConfirmed)));
}

void DevilGodController::reduceConfirmed() {
  // The alert may have stayed open while the cool-down ran out.
  if (view_.getLeftTime() <= 0) return;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ROCKY_CLEAR_CD)
      .run([this] { reload(); });
}

void DevilGodController::fightTapped() {
  auto* unlock = controllerContainer->unlockController;
  // The check runs before the request, so a locked feature sends nothing to the server. Without an
  // unlock controller the fight goes ahead unchecked.
  if (unlock && !unlock->clickCheckUnlock(kFightFeature)) return;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ROCKY_FIGHT)
      .run([this] { fightReplied(); });
}

// The battle is read from DevilData, not from the reply directly, so this must run after the fight
// request has been stored.
void DevilGodController::fightReplied() {
  const rt::Value fight = data->getSubData<DevilData>()->fightData;
  if (!fight["fightRecordMap"].isObject()) {
    rt::trace("devil god: the fight reply holds no battle record; no battle is shown");
    return;
  }
  controllerContainer->fightController->showView(FightType::DEVIL_GOD, "",
                                                 rt::Handler(this, &DevilGodController::showWindow));
}

void DevilGodController::cardTapped(rt::Event& e) {
  DevilGodUI* ui = view_.window().ui();
  if (!ui) return;
  // Both card cells share this handler. currentTarget is the cell that was listened on, not the
  // child that was hit, so whatever is not the first cell must be the second.
  auto* cell = isWithin(e.currentTarget(), ui->item_card_1) ? ui->item_card_1 : ui->item_card_2;
  if (auto card = cell->data.as<CardItemVo>())
    controllerContainer->cardInfoController->showWindow(card, false, CardInfoState::NO_BUTTONS);
}

void DevilGodController::showCardGroup() { controllerContainer->cardGroupController->showWindow(); }

void DevilGodController::showStore() { controllerContainer->storeController->showWindow(); }

// ---- The rank

void DevilGodController::showRank() {
  // Reset before each chain: if the role request fails this time, a true from an earlier opening
  // would let old role infos through.
  rolesCame_ = false;
  // Asks for ten ranks from the first. The names for the role request are built in a function, run
  // when its turn comes, because the rank reply has to fill rankListData first. The closing false
  // lets the chain go on without the role infos.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ROCKY_GET_RANK_LIST, rt::Value::object({{"startRank", 1}, {"count", 10}}))
      .then(
          GameCommand::ROLE_GET_INFO_TENDTO_ROCKY,
          [this] { return rt::Value::object({{"names", data->getSubData<DevilData>()->rankListData}}); },
          [this](const rt::Value&) { rolesCame_ = true; }, false)
      .run([this] { pushRank(); });
}

void DevilGodController::pushRank() {
  // Without the role infos the rows show their names alone, not what an older reply left in the table.
  view_.setGodRankVo(model_.getDevilGodRankVo(rolesCame_));
  view_.rankWindow().push(controllerContainer->mainController, "PANEL_NONE",
                          rt::Handler(this, &DevilGodController::showRank));
}

// The arrows depend on the scroll position, so they are set again whenever the list comes to rest.
void DevilGodController::rankMoved() { view_.updateArrows(); }

void DevilGodController::renderRank(DevilRankItemRendererUI* row, const rt::Value& value) {
  DevilGodView::drawRankRow(row, value);
}

// ---- The trophies

void DevilGodController::showTrophies() {
  // As with the role infos of the rank, false makes this request optional: the window opens even
  // when it fails, with what the model holds.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ROCKY_GET_EXPLOIT_RANK_REWARD_LIST, rt::Value::null(), {}, false)
      .run([this] { pushTrophies(); });
}

void DevilGodController::pushTrophies() {
  DevilWarTrophiesUI& ui = view_.trophiesWindow().show();
  // The list takes a dynamic value array, so each typed row is wrapped, in the model's order.
  rt::Value rows = rt::Value::array();
  for (const auto& row : model_.getWarTrophiesList()) rows.push(rt::Value(row));
  ui.list_tropies->setArray(rows);
  ui.label_achievement->setText(std::to_string(model_.getMyAchievement()));
  view_.trophiesWindow().push(controllerContainer->mainController, "PANEL",
                              rt::Handler(this, &DevilGodController::showTrophies));
}

void DevilGodController::renderTrophy(DevilWarTrophiesItemRendererUI* row, const rt::Value& value) {
  DevilGodView::drawTrophyRow(row, value);
}

// The click arrives for the whole row, but only a tap within its head opens the card.
// currentTarget is the row and target the element hit. Rows without a card, such as a reward whose
// cardVo is null, do nothing.
void DevilGodController::trophyTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<DevilWarTrophiesItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<DevilWarTrophiesItemVo>();
  if (!row || !vo || !vo->cardVo || !isWithin(click->target.get(), row->item_head)) return;
  controllerContainer->cardInfoController->showWindow(vo->cardVo, false, CardInfoState::NO_BUTTONS);
}

}  // namespace tarvek
