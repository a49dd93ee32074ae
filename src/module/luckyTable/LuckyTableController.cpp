/*
 * Fills the wheel's pop-up from the model and carries one spin from tap to redraw. The spin's
 * reply becomes the list in rewards_ before the highlight starts; the highlight's end shows that
 * list, and the step after it asks for the counters again and draws the ring for the next spin.
 * While the view says a spin is running, neither the centre button nor the close button does
 * anything.
 */
#include "module/luckyTable/LuckyTableController.h"

#include <string>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "layouts/module/luckyTable/LuckyTableUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/luckyTable/LuckyTableConfig.h"
#include "module/luckyTable/LuckyTableRewardsType.h"
#include "module/rewards/RewardsController.h"
#include "module/util/Screen.h"
#include "module/vip/VipController.h"
#include "module/vip/VipType.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

using module::luckyTable::LuckyTableUI;
using module::publicComponents::HeadItemRendererUI;

namespace {

// The place must be 0 to 5, as nothing checks it here. The order matches the cell array in
// LuckyTableView::step, so the highlight's place k is the cell filled with item k.
HeadItemRendererUI* cellAt(LuckyTableUI& ui, int place) {
  HeadItemRendererUI* cells[] = {ui.item_1, ui.item_2, ui.item_3, ui.item_4, ui.item_5, ui.item_6};
  return cells[place];
}

}  // namespace

LuckyTableController::LuckyTableController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                           ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.window().onBuilt([this](LuckyTableUI& ui) {
    // A running flag left by a window that went in mid-spin would make both spinTapped and
    // closeTapped return early in the new one.
    view_.reset();
    const rt::Lifetime& life = view_.window().life();
    for (int i = 0; i < LuckyTableConfig::PLACES; ++i)
      cellAt(ui, i)->addEventListener(rt::MouseEvent::CLICK, life, this, &LuckyTableController::cellTapped);
    ui.btn_center->setClickHandler(rt::Handler(this, &LuckyTableController::spinTapped));
    ui.btn_close->setClickHandler(rt::Handler(this, &LuckyTableController::closeTapped));
  });
}

void LuckyTableController::showWindow() {
  // Tied to the controller's own lifetime, since no window need exist yet. The refresh after a
  // spin is tied to the window instead, so it ends with a closed wheel.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load("TYPE_LUCKY_TABLE")
      .then(GameCommand::TURNTABLE_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { draw(); });
}

void LuckyTableController::draw() {
  LuckyTableUI& ui = view_.window().show();
  const int32_t max = model_.getMaxNum();
  const int32_t today = model_.getTodayCurrentNum();
  ui.label_1->setText(std::string(LuckyTableConfig::MONTH_1) + std::to_string(max) + LuckyTableConfig::MONTH_2);
  ui.label_2->setText(std::string(LuckyTableConfig::COUNT) + std::to_string(model_.getCurrentNum()) + "/" +
                      std::to_string(max));
  ui.btn_center->setDisabled(false);
  // With 2 free spins, today's counts 0 and 1 give frame 1 and a count of 2 gives frame 2.
  ui.btn_center->setSkinUpClipFrame(today < model_.getFreeCount() ? 1 : 2);
  // The ring shows the spin about to be made: after 3 spins today it asks for the cells of the
  // 4th.
  const LuckTableItemVoList items = model_.getList(today + 1);
  // Places beyond the items keep what they showed.
  for (size_t i = 0; i < items.size() && i < static_cast<size_t>(LuckyTableConfig::PLACES); ++i) {
    HeadItemRendererUI* cell = cellAt(ui, static_cast<int>(i));
    cell->label_num->setText("x " + std::to_string(items[i]->num));
    cell->label_num->setVisible(true);
    cell->label_table_name->setText(items[i]->name);
    cell->label_table_name->setVisible(true);
    cell->image_head->setUrl(items[i]->modelIcon);
    // cellTapped reads the item back from here.
    cell->data = rt::Value(items[i]);
  }
  controllerContainer->mainController->popUp(view_.window().window());
}

void LuckyTableController::spinTapped() {
  if (view_.isRunning()) return;
  auto* vip = controllerContainer->vipController;
  // A refusal ends the tap before any request goes out. Without a VIP controller the spin is sent
  // ungated.
  if (vip && !vip->checkVipLevelEnableBuy(VipType::TYPE_LUCKY_TABLE, model_.getTodayCurrentNum(), 0, 0,
                                          LuckyTableConfig::COST, rt::Handler(this, &LuckyTableController::close)))
    return;
  RequestChain(command, controllerContainer->loaderController, view_.window().life())
      .then(GameCommand::TURNTABLE_TURN, rt::Value::null(), [this](const rt::Value& c) { turned(c); })
      .run();
}

void LuckyTableController::turned(const rt::Value& content) {
  // Both lists must be in place before runTable, because spinEnded takes no argument and reads
  // rewards_.
  rewards_ = RewardsController::getList(content["accumulateRewards"], true);
  RewardsItemVoList own = RewardsController::getList(content["rewards"], true);
  rewards_.insert(rewards_.end(), own.begin(), own.end());
  view_.runTable(content["cellIndex"].toInt32(), rt::Handler(this, &LuckyTableController::spinEnded));
}

void LuckyTableController::spinEnded() {
  // The counters follow every spin, so the next one is gated by what the server counted.
  if (rewards_.empty()) {
    refresh();
    return;
  }
  // Owned by the wheel's window, so a rewards window that outlives the wheel does not ask for the
  // counters on its behalf.
  controllerContainer->rewardsController->showWindow(
      rewards_, rt::Handler(this, &LuckyTableController::refresh).ownedBy(view_.window().life()));
}

void LuckyTableController::refresh() {
  RequestChain(command, controllerContainer->loaderController, view_.window().life())
      .then(GameCommand::TURNTABLE_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { draw(); });
}

void LuckyTableController::cellTapped(rt::Event& e) {
  // The current target is the cell that was listened to, even when the tap hit a part inside it.
  // Rewards without a cardVo, such as currencies, open nothing.
  auto* cell = dynamic_cast<HeadItemRendererUI*>(e.currentTarget());
  auto item = cell ? cell->data.as<LuckTableItemVo>() : nullptr;
  if (!item || !item->cardVo || !controllerContainer->cardInfoController) return;
  if (item->type == LuckyTableRewardsType::CARD || item->type == LuckyTableRewardsType::RUNE)
    controllerContainer->cardInfoController->showWindow(item->cardVo, false);
}

void LuckyTableController::closeTapped() {
  if (!view_.isRunning()) close();
}

void LuckyTableController::close() {
  // Fetched first, because hide drops the window and removePopUp still needs it at the end. This
  // method does not look at the running flag; closeTapped does that before calling it.
  auto window = view_.window().window();
  rewards_.clear();
  view_.window().hide();
  view_.reset();
  controllerContainer->mainController->removePopUp(window);
}

}  // namespace tarvek
