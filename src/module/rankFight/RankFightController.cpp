/*
 * Runs the arena page by turning taps into server requests and redrawing from what the stores then
 * hold. Opening goes from showWindow() through the module load and a currency refresh to
 * refresh(), which asks for lists, roles and arena info before fill() shows the page. Handlers
 * attached when the page is built lead to challenges, line-ups, purchases and exchanges. Opening
 * and challenge chains are bound to the controller's lifetime, since they work without a page; the
 * other chains are bound to the page and end with it.
 */
#include "module/rankFight/RankFightController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/RankFightData.h"
#include "data/StoreTables.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/rankFight/RankFightConstructionUI.h"
#include "layouts/module/rankFight/RankFightItemRendererUI.h"
#include "layouts/module/rankFight/RankFightReceiveAwardUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/alert/AlertController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/evolution/EvolutionController.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/fightRecord/FightRecordController.h"
#include "module/rankFight/RankFightConfig.h"
#include "module/util/Screen.h"
#include "module/vip/VipController.h"
#include "module/vip/VipType.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "extendComponents/UScrollTextArea.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::rankFight::RankFightConstructionUI;
using module::rankFight::RankFightItemRendererUI;
using module::rankFight::RankFightReceiveAwardUI;
using module::rankFight::RankFightUI;

RankFightController::RankFightController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // The page's widgets exist only once it is built, so their handlers are attached here and not
  // directly in the constructor.
  view_.page().onBuilt([this](RankFightUI& ui) {
    // A challenge the last window never saw through holds no new tap back.
    challenging_ = false;
    ui.list_rank->renderHandler = rt::Handler(this, &RankFightController::renderRow);
    ui.list_rank->clickHandler = rt::Handler(this, &RankFightController::rowTapped);
    ui.list_awards->renderHandler = rt::Handler(this, &RankFightController::renderAward);
    ui.list_awards->clickHandler = rt::Handler(this, &RankFightController::awardTapped);
    ui.btn_1->setClickHandler(rt::Handler(this, &RankFightController::rankTabTapped));
    ui.btn_2->setClickHandler(rt::Handler(this, &RankFightController::exchangeTabTapped));
    ui.btn_add->setClickHandler(rt::Handler(this, &RankFightController::buyChances));
    ui.btn_reduce->setClickHandler(rt::Handler(this, &RankFightController::reduceTapped));
    ui.btn_construction->setClickHandler(rt::Handler(this, &RankFightController::showConstruction));
    ui.btn_battle_report->setClickHandler(rt::Handler(this, &RankFightController::battleReportTapped));
    ui.btn_cultive->setClickHandler(rt::Handler(this, &RankFightController::cultiveTapped));
  });
  // The click listener sits on the whole rules pop-up, so a tap anywhere on it closes it.
  view_.construction().onBuilt([this](RankFightConstructionUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.construction().life(), this,
                        &RankFightController::closeConstruction);
  });
}

// ---- Opening

void RankFightController::showWindow() {
  // The flag set by cultiveTapped() is used up by one opening: the first return from cultivation
  // lands on the exchange tab, the next plain opening on the rank tab.
  _tab = _isCultiveBack ? RankFightConfig::EXCHANGE_TAB : RankFightConfig::RANK_TAB;
  _isCultiveBack = false;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load("TYPE_LEARN_FIGHT")
      .run([this] {
        // A failed currency refresh ends the opening: its done never runs.
        controllerContainer->mainController->updateBaseValues(rt::Handler(this, &RankFightController::refresh).ownedBy(alive_));
      });
}

void RankFightController::showExchangeWindow() {
  // showWindow() picks a tab of its own, so the exchange tab has to be set after it. fill() reads
  // _tab at the end of the request chain.
  showWindow();
  _tab = RankFightConfig::EXCHANGE_TAB;
}

// The order matters: both name lists come before the role request, whose arguments are built by a
// lambda when that step is reached. Built up front, the names would be those of the previous
// visit. The arena info comes last, just ahead of the fill, with the player's rank, remaining
// chances and cool-down mark.
void RankFightController::refresh() {
  // Every step goes out whatever the reply before it said; the page fills from what the stores hold.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ARENA_GET_CHALLENGE_AREA_LIST, rt::Value::null(), {}, false)
      .then(GameCommand::ARENA_GET_RANK_LIST,
            rt::Value::object({{"startRank", 1}, {"count", RankFightConfig::TOP_COUNT}}), {}, false)
      .then(GameCommand::ROLE_GET_INFO, [this] { return rt::Value::object({{"names", model_.getNameList()}}); }, {},
            false)
      .then(GameCommand::ARENA_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { fill(); });
}

void RankFightController::fill() {
  // The page is shown first, so that its widgets and row handlers are in place when the data
  // arrives. Pushing showWindow() as the way back means that a return to the arena asks the server
  // again instead of showing old rows.
  view_.page().show();
  view_.setVo(model_.getRankVo());
  view_.selectTab(_tab);
  view_.page().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &RankFightController::showWindow));
}

// ---- Rows

void RankFightController::renderRow(RankFightItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  // The item is stored on the row even when it is not drawn, because rowTapped() finds the tapped
  // player through this field.
  row->data = item;
  if (auto vo = item.as<RankFightItemVo>()) RankFightView::drawRow(*row, *vo);
}

void RankFightController::renderAward(RankFightReceiveAwardUI* row, const rt::Value& item) {
  if (!row) return;
  row->data = item;
  if (auto vo = item.as<RankFightAwardItemVo>()) RankFightView::drawAward(*row, *vo);
}

// The list reports a tap on the row as a whole, so the button is found from the innermost object
// hit. A tap on the divider, or on a part of the row outside the three buttons, does nothing.
void RankFightController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<RankFightItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<RankFightItemVo>();
  if (!row || !vo || vo->isSplitLine) return;
  const rt::DisplayObject* target = click->target.get();
  // Visibility is checked too, so a button hidden for this row cannot be chosen.
  auto on = [target](ulvar::UMenuButton* button) { return button->visible() && isWithin(target, button); };
  // Challenging and striking back are the same request; the opponent's name is all that it needs.
  if (on(row->btn_challenge) || on(row->btn_strike_back)) challenge(vo->name);
  else if (on(row->btn_battle_array)) lineUp(vo);
}

// ---- Challenges

void RankFightController::challenge(const std::string& name) {
  // One challenge from its tap to its battle's end: the overlay goes as the battle starts loading.
  if (challenging_) return;
  // Without chances the tap turns into a purchase offer. The flag is still unset here, so the
  // player can tap again after buying or declining.
  if (model_.getLeftTimes() <= 0) {
    buyChances();
    return;
  }
  // Set before the request goes out, so a second tap cannot start another challenge while the
  // reply is awaited. A failed request, a reply without a record, the end of the battle and a
  // newly built page each clear it; any new way out of a challenge has to do so as well.
  challenging_ = true;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ARENA_CHALLENGE, rt::Value::object({{"name", name}}),
            [this](const rt::Value& content) { startBattle(content); })
      .onFailed([this](int errorNo, const std::string&) {
        challenging_ = false;
        rt::trace("rank fight: the challenge failed with errno " + std::to_string(errorNo) + "; no battle starts");
      })
      .run();
}

// The reply must carry a fightRecordMap object, or there is nothing to replay. The flag is
// released on that path because battleEnded() will not be called.
void RankFightController::startBattle(const rt::Value& content) {
  if (!content.isObject() || !content["fightRecordMap"].isObject()) {
    challenging_ = false;
    rt::trace("rank fight: the challenge reply carries no battle record; no battle starts");
    return;
  }
  controllerContainer->fightController->showView(FightType::RANK_FIGHT, "",
                                                 rt::Handler(this, &RankFightController::battleEnded),
                                                 rt::Handler(this, &RankFightController::meritNotice));
}

// Reopening through showWindow() fetches the lists and arena info again, so a rank or chance count
// changed by the battle shows on the page.
void RankFightController::battleEnded() {
  challenging_ = false;
  showWindow();
}

void RankFightController::meritNotice() {
  const int32_t merit = model_.getResultMerit();
  // Zero is still announced; a negative amount means that the result names no merit. With 30 the
  // alert reads "获得了30战功".
  if (merit < 0) return;
  controllerContainer->alertController->showAlert(RankFightConfig::GET + std::to_string(merit) +
                                                  RankFightConfig::GET_UNIT);
}

void RankFightController::lineUp(const RankFightItemVoPtr& row) {
  // The whole row is kept, not just its name, because the line-up window also needs the level and
  // icon, while the stored entry supplies the cards, runes and beautys.
  lineUpRow_ = row;
  const std::string name = row->name;
  // A failed reply may still find the line-up an earlier one left.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::ARENA_GET_ROLE_BATTLE_ARRAY, rt::Value::object({{"names", rt::Value::array({name})}}), {},
            false)
      .run([this] {
        if (!lineUpRow_) return;
        const rt::Value entry = store::find(data->getSubData<RankFightData>()->arenaGetRoleBattleArrayDic, lineUpRow_->name);
        // No stored line-up for this player means that no window opens.
        if (!entry.isObject()) return;
        controllerContainer->cardGroupController->showBattleArray(lineUpRow_->name, lineUpRow_->level, lineUpRow_->icon,
                                                                  entry["cards"], entry["runes"], entry["beautys"]);
      });
}

// ---- Chances and the cool-down

void RankFightController::buyChances() {
  // The price depends on how many purchases were already made, so it is read anew for each offer.
  // Without one, neither the VIP check nor the alert is reached.
  const rt::Value price = model_.getBuyCost();
  if (!price.isObject()) {
    rt::trace("rank fight: the arena configuration prices no purchase; nothing is offered");
    return;
  }
  const int32_t amount = price["amount"].toInt32();
  // The VIP check gets the bought, remaining and free counts along with the price; when it
  // refuses, no purchase alert follows.
  if (!controllerContainer->vipController->checkVipLevelEnableBuy(VipType::TYPE_RANK_FIGHT, model_.getBoughtTimes(),
                                                                  model_.getLeftTimes(), model_.getFreeTimes(), amount))
    return;
  // With a unit of 5 the text begins "增加5次竞技挑战次数需要花费" and puts the cost in brackets on the next
  // line. The purchase itself waits for the alert's handler, which is tied to the page and lapses
  // with it.
  controllerContainer->alertController->showChargeAlert(
      RankFightConfig::BUY_TIP + std::to_string(model_.getChallengeUnit()) + RankFightConfig::BUY_TIP_1 +
          ModelManager::getCoinCostText(price) + RankFightConfig::BUY_TIP_UNIT,
      rt::Handler(this, &RankFightController::buy).ownedBy(view_.page().life()));
}

// A refused purchase ends the chain. After a successful one the arena info is fetched again, since
// the remaining chances are read from it; should that fetch fail, the page is still updated from
// the stored values.
void RankFightController::buy() {
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::ARENA_BUY_CHALLENGE_CHANCE)
      .then(GameCommand::ARENA_GET_INFO, rt::Value::null(), {}, false)
      .run([this] {
        view_.setLeftTimes(model_.getLeftTimes());
        // The merit total is redrawn only after the currency refresh is done, because
        // getAccumulate() reads the store which that refresh fills.
        controllerContainer->mainController->updateBaseValues(view_.page().own(rt::Handler([this] {
          view_.setAccumulate(model_.getAccumulate());
        })));
      });
}

void RankFightController::reduceTapped() {
  // The view's own countdown decides here, so a cool-down that has run out on the page since the
  // last fill offers nothing to buy.
  if (view_.cdTimeLeft() <= 0) return;
  controllerContainer->alertController->showChargeAlert(
      RankFightConfig::CLEAR_CD_TIP + std::to_string(model_.getClearCdCost()) + RankFightConfig::CLEAR_CD_TIP_UNIT,
      rt::Handler(this, &RankFightController::clearCd).ownedBy(view_.page().life()));
}

// The countdown on the page is cleared only when the server has accepted the request; a failure
// leaves it running.
void RankFightController::clearCd() {
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::ARENA_CLEAR_FIGHT_FAIL_CD)
      .run([this] { view_.clearCd(); });
}

// ---- Rules, records, tabs

void RankFightController::showConstruction() {
  auto& pop = view_.construction();
  // Hiding first makes each opening start from a closed pop-up, even if the last one was not
  // closed by a tap.
  pop.hide();
  RankFightConstructionUI& ui = pop.show();
  // Cleared before appending, otherwise the rules could follow text already in the label.
  ui.label_content->clear();
  ui.label_content->appendText(model_.getConstruction(), true);
  controllerContainer->mainController->popUp(pop.window());
}

void RankFightController::closeConstruction() {
  auto& pop = view_.construction();
  // The window is taken off the main controller before the pop-up is hidden, while window() still
  // refers to what was shown.
  controllerContainer->mainController->removePopUp(pop.window());
  pop.hide();
}

void RankFightController::battleReportTapped() { controllerContainer->fightRecordController->showReportWindow(); }

void RankFightController::rankTabTapped() {
  // _tab is set before refresh(), because the fill at its end selects that tab again. The switch
  // is shown at once, with the old rows until the replies are in.
  _tab = RankFightConfig::RANK_TAB;
  view_.selectTab(_tab);
  refresh();
}

void RankFightController::exchangeTabTapped() {
  // Nothing is requested here: the offers were handed to the view by the last fill. Keeping _tab
  // current matters if a fill is still on its way.
  _tab = RankFightConfig::EXCHANGE_TAB;
  view_.selectTab(_tab);
}

// ---- The exchange tab

void RankFightController::cultiveTapped() {
  // Set before leaving, so that the return through showWindow() opens the exchange tab.
  _isCultiveBack = true;
  controllerContainer->evolutionController->showCultivateWindow(nullptr);
}

// Only a tap within the exchange button counts, so touching the rest of an offer spends nothing.
void RankFightController::awardTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<RankFightReceiveAwardUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<RankFightAwardItemVo>();
  if (!row || !vo || !isWithin(click->target.get(), row->btn_exchange)) return;
  exchange(vo->configId);
}

// Sends the offer's id alone; the amounts drawn in the row are not part of the request. A refused
// exchange ends the chain, with neither a currency refresh nor the success alert.
void RankFightController::exchange(int32_t configId) {
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::CURRENCY_EXCHANGE, rt::Value::object({{"id", configId}}))
      .run([this] {
        controllerContainer->mainController->updateBaseValues(view_.page().own(rt::Handler([this] {
          view_.setAccumulate(model_.getAccumulate());
        })));
        // The success alert does not wait for the currency refresh, so it can appear before the
        // new merit total.
        controllerContainer->alertController->showWindow(RankFightConfig::EXCHANGE_DONE);
      });
}

}  // namespace tarvek
