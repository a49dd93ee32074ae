// The corps shop: a pop-up over the corps page with its goods and two countdowns.
#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/alert/AlertController.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/armyGroup/ArmyGroupTaps.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/util/Screen.h"
#include "util/ModelManager.h"

namespace tarvek {

using armyGroup::onTap;

// Runs the corps shop. showShop loads the data, then drawShop builds or refills the window and
// sets both countdowns. An exchange or a cleared waiting time goes through shopAction, which ends
// in showShop again, and so does a refresh count that has run out, so the window is drawn in one
// place only. The counts write into the window's labels, so closeShop stops them before it takes
// the window away.
void ArmyGroupController::showShop() {
  // Neither reply is looked at: the window draws from what the stores hold.
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, [this] { return ownNames(); }, {}, false)
      .then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { drawShop(); });
}

void ArmyGroupController::drawShop() {
  // The replies can arrive after the page has gone; then there is nothing to draw over.
  if (!view_.page.ui()) return;
  bool built = false;
  auto shop = view_.shopWindow(built);
  if (built) wireShop(*shop);
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getShopList()) rows.push(rt::Value(std::make_shared<ArmyGroupShopItemVo>(vo)));
  shop->list_items->setArray(rows);
  shop->label_honor->setText(std::to_string(model_.getMyVo().honor));
  shop->label_level->setText(std::to_string(model_.getShopLevel()));
  shop->btn_reduce->setDisabled(!model_.getIsEnableClearCD());
  // On a reload the window is already on screen and only its contents change.
  if (!shop->parent()) controllerContainer->mainController->popUp(shop);
  const auto& life = view_.page.life();
  exchangeCountdown_.start(shop->label_exchange_left_time, model_.getShopBuyLeftTimeValue(), life);
  // A count already at 0 starts no reload, so a reply without a later refresh time is not asked again.
  const int32_t refresh = model_.getShopLeftRefreshTimeValue();
  if (refresh > 0) {
    refreshCountdown_.start(shop->label_refresh_time, refresh, life, rt::Handler(this, &ArmyGroupController::refreshOver));
  } else {
    // A count from an earlier draw may still be running and would write over the time set on the
    // next line.
    refreshCountdown_.stop();
    shop->label_refresh_time->setText(ModelManager::getFormatTime(0));
  }
}

void ArmyGroupController::wireShop(ArmyGroupView::ShopUI& shop) {
  const auto& life = view_.page.life();
  shop.list_items->renderHandler = rt::Handler(this, &ArmyGroupController::renderShopRow);
  shop.list_items->clickHandler = rt::Handler(this, &ArmyGroupController::shopRowTapped);
  onTap(shop.btn_reduce, life, [this] { askClearCd(); });
  onTap(shop.btn_back, life, [this] { closeShop(); });
}

void ArmyGroupController::renderShopRow(ArmyGroupView::ShopRow* row, const rt::Value& item) {
  if (row) ArmyGroupView::renderShop(*row, item);
}

void ArmyGroupController::shopRowTapped(ulvar::ListClickEvent* click) {
  auto [row, vo] = armyGroup::clickedRow<ArmyGroupView::ShopRow, ArmyGroupShopItemVo>(click);
  if (!row) return;
  // A tap anywhere in the row except on the exchange button shows the card instead of buying.
  if (!isWithin(click->target.get(), row->btn_exchange)) {
    controllerContainer->cardInfoController->showWindow(vo->cardItemVo, false);
    return;
  }
  // Copied out because the handler runs only when the player agrees, after this click has been
  // dealt with.
  const int32_t id = vo->configId;
  controllerContainer->alertController->showAlert(
      std::string(ArmyGroupConfig::SHOP_EXCHANGE), view_.page.own(rt::Handler([this, id] {
        shopAction(GameCommand::CROPS_SCIENCE_SHOP_EXCHANGE, rt::Value::object({{"itemConfigId", id}}));
      })),
      rt::Handler([] {}));
}

void ArmyGroupController::askClearCd() {
  // The button's state dates from the last draw, and the waiting time may have run out since; then
  // there is nothing left to pay for.
  if (model_.getShopBuyLeftTimeValue() <= 0) return;
  controllerContainer->alertController->showChargeAlert(
      model_.getClearCDCost(),
      view_.page.own(rt::Handler([this] { shopAction(GameCommand::CROPS_SCIENCE_SHOP_CLEARCD, rt::Value::null()); })));
}

void ArmyGroupController::shopAction(int code, const rt::Value& args) {
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(code, args)
      .then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { showShop(); });
}

// The count is stopped before the reload, so it cannot end a second time while the replies are
// under way. drawShop starts a new one only for a time above 0.
void ArmyGroupController::refreshOver() {
  // The goods are due to change: the one reload of this count.
  refreshCountdown_.stop();
  showShop();
}

void ArmyGroupController::closeShop() {
  stopShopCountdowns();
  // The window is looked up through the view, so this must come before forgetShop.
  if (auto shop = view_.shopWindowIfBuilt()) controllerContainer->mainController->removePopUp(shop);
  view_.forgetShop();
}

void ArmyGroupController::stopShopCountdowns() {
  exchangeCountdown_.stop();
  refreshCountdown_.stop();
}

}  // namespace tarvek
