/*
 * Runs the temple page and its pick-up, exchange and chip shop windows: taps send commands through
 * request chains, whose last steps refill the view from the model. A muse and a chip purchase
 * share one spending guard. The token taken at the tap travels through refresh and pushPage to
 * chipsReplied, which hands it back; a failed purchase or page refresh returns it earlier. The
 * held count tested before musing or picking up is the one left by the last page fill, so the page
 * has to be filled before those taps can act on it.
 */
#include "module/temple/TempleController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/temple/ChipBuyUI.h"
#include "layouts/module/temple/ChipShopUI.h"
#include "layouts/module/temple/TempleChangeChipsItemRendererUI.h"
#include "layouts/module/temple/TempleChangeChipsUI.h"
#include "layouts/module/temple/TempleItemRendererUI.h"
#include "layouts/module/temple/TempleOneButtonUI.h"
#include "layouts/module/temple/TempleUI.h"
#include "module/alert/AlertController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/rewards/RewardsController.h"
#include "module/temple/TempleConfig.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using module::temple::ChipBuyUI;
using module::temple::ChipShopUI;
using module::temple::TempleChangeChipsItemRendererUI;
using module::temple::TempleChangeChipsUI;
using module::temple::TempleOneButtonUI;
using module::temple::TempleUI;

namespace {

constexpr const char* kResourceType = "TYPE_TEMPLE";

/// The four rune kinds that have a detail window; chips and grey runes have none.
bool isRuneKind(int32_t type) { return type == 1 || type == 2 || type == 4 || type == 8; }

}  // namespace

// Binds no widget directly: each window hands over its ui when it is built, and the handlers are
// attached there.
TempleController::TempleController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                   ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.window().onBuilt([this](TempleUI& ui) {
    ui.btn_think->setClickHandler(rt::Handler(this, &TempleController::museTapped));
    ui.btn_one_button->setClickHandler(rt::Handler(this, &TempleController::pickUpTapped));
    ui.btn_exchange->setClickHandler(rt::Handler(this, &TempleController::showExchange));
    ui.btn_chip_shop->setClickHandler(rt::Handler(this, &TempleController::showChipShop));
    ui.list_items->renderHandler = rt::Handler(&TempleView::drawItem);
    ui.list_chip->renderHandler = rt::Handler(&TempleView::drawSlot);
    ui.list_chip->clickHandler = rt::Handler(this, &TempleController::slotTapped);
  });
  view_.oneButtonWindow().onBuilt([this](TempleOneButtonUI& ui) {
    ui.addEventListener("click", view_.oneButtonWindow().life(), this, &TempleController::resultTapped);
  });
  view_.changeChipsWindow().onBuilt([this](TempleChangeChipsUI& ui) {
    ui.btn_exchange->setClickHandler(rt::Handler(this, &TempleController::exchangeTapped));
    ui.list_changes->renderHandler = rt::Handler(&TempleView::drawExchangeRow);
    ui.list_changes->clickHandler = rt::Handler(this, &TempleController::exchangeRowTapped);
    ui.list_changes->selectionChangedHandler = rt::Handler(this, &TempleController::exchangeSelected);
  });
  view_.chipShop().onBuilt([this](ChipShopUI& ui) {
    ChipBuyUI* buys[] = {ui.buy_1, ui.buy_2, ui.buy_3};
    for (int i = 0; i < TempleConfig::SHOP_BOXES; ++i) {
      // Both arguments travel with the handler: the box position, then 0 for one or 1 for ten. The
      // ten button of the second box therefore calls buyTapped(1, 1).
      buys[i]->btn_buy_1->setClickHandler(rt::Handler(this, &TempleController::buyTapped, {rt::Value(i), rt::Value(0)}));
      buys[i]->btn_buy_10->setClickHandler(rt::Handler(this, &TempleController::buyTapped, {rt::Value(i), rt::Value(1)}));
    }
    ui.box_click->addEventListener("click", view_.chipShop().life(), this, &TempleController::closeChipShop);
  });
}

// ---- The temple page

void TempleController::showWindow() {
  // A spend whose refresh the limit dropped does not block a new opening.
  spending_.reset();
  refresh(true);
}

void TempleController::fill() { refresh(false); }

// The page's info, then its chips: a spend's guard goes back once they are answered.
void TempleController::refresh(bool withResources, SpendGuard::Spend spend) {
  // A failed info request never reaches pushPage, so the failure handler has to return the token.
  // On success the token stays taken and moves on with the page.
  RequestChain chain(command, controllerContainer->loaderController, alive_);
  if (withResources) chain.load(kResourceType);
  chain.then(GameCommand::FANE_GET_INFO)
      .onFailed([this, spend](int, const std::string&) { spending_.giveBack(spend); })
      .run([this, spend] { pushPage(spend); });
}

void TempleController::pushPage(SpendGuard::Spend spend) {
  view_.window().show();
  view_.setItems(model_.getItemList());
  // getRewards also sets the held count that museTapped and pickUpTapped test, so dropping this
  // call would leave them with an old number.
  view_.setRewards(model_.getRewards());
  // Sent outside the chain, so the page is pushed without waiting for the chip counts. The token
  // crosses as a double because handler arguments are rt::Value.
  command->call(GameCommand::FANE_CHIPS_GET_INFO,
                view_.window().own(rt::Handler(this, &TempleController::chipsReplied,
                                               {rt::Value(static_cast<double>(spend))})));
  view_.window().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &TempleController::fill));
}

void TempleController::chipsReplied(double spend, const rt::Value& reply, const rt::Value&) {
  // Comes before the result check, so a refused reply also frees the guard; the chip titles then
  // stay as they were.
  spending_.giveBack(static_cast<SpendGuard::Spend>(spend));  // a spend's last refresh
  if (reply::succeeded(reply)) view_.setChangeChipsTitle(model_.getChangeTitles(), false);
}

void TempleController::slotTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  // The kinds are compared one by one, not as bits: a cardType of 3 opens nothing.
  if (vo && isRuneKind(vo->cardType))
    controllerContainer->cardInfoController->showWindow(vo, false, CardInfoState::NO_BUTTONS);
}

void TempleController::museTapped() {
  // The count may pass the ten slots shown, hence >= and not ==: with 12 runes held, ten are drawn
  // and musing is still refused.
  if (model_.getMaxRewards() >= TempleConfig::MAX_REWARDS) {
    controllerContainer->alertController->showWindow(GameError::TEMPLE_UNABLE_THINK);
    return;
  }
  // A muse spends coins: once per tap until it and its refreshes are answered, even after the overlay's limit.
  if (spending_.busy()) return;
  const auto items = model_.getItemList();
  // Sends the zero-based position, not the item's own index, which starts at 1: for the third item
  // the command carries 2. While the state is unknown no item is selected, and the tap ends
  // without a request.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]->selected) continue;
    // Taken only once a selected item is found; taken earlier, a tap with nothing to send would
    // leave the guard busy.
    const SpendGuard::Spend spend = spending_.take();
    // Whatever the muse's errno, the held runes and enabled items come from the refill.
    RequestChain(command, controllerContainer->loaderController, alive_)
        .then(GameCommand::FANE_MUSE, rt::Value::object({{"index", static_cast<int32_t>(i)}}), {}, false)
        .run([this, spend] { refresh(false, spend); });
    return;
  }
}

void TempleController::pickUpTapped() {
  if (model_.getMaxRewards() == 0) return;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::FANE_PICK_UP)
      .run([this] { pickedUp(); });
}

void TempleController::pickedUp() {
  // The texts come from the pick-up result, not from the page's info, so the pop-up need not wait
  // for the refresh that fill starts.
  view_.setOneButtonData(model_.getPickUpList());
  fill();
  controllerContainer->mainController->popUp(view_.oneButtonWindow().window());
}

void TempleController::resultTapped() {
  TempleOneButtonUI* ui = view_.oneButtonWindow().ui();
  // The release that ends a drag of the text only scrolls it.
  if (!ui || ui->label_content->moved()) return;
  // removePopUp needs the window, so the view is cleared only after it.
  controllerContainer->mainController->removePopUp(view_.oneButtonWindow().window());
  view_.clearOneButtonWindow();
}

// ---- The chip exchange

void TempleController::showExchange() {
  // As for the muse, the final false lets the next step run whatever the errno: the exchange then
  // opens with the counts already in the store.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::FANE_CHIPS_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { pushExchange(); });
}

// Also the window's re-show function: it refills titles and rows from the stores without a new
// request.
void TempleController::pushExchange() {
  view_.changeChipsWindow().show();
  view_.setChangeChipsTitle(model_.getChangeTitles(), true);
  view_.setExchangeList(model_.getExchangeList());
  view_.changeChipsWindow().push(controllerContainer->mainController, "PANEL",
                                 rt::Handler(this, &TempleController::pushExchange));
}

void TempleController::exchangeRowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<TempleChangeChipsItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<TempleExchangeItemVo>();
  // currentTarget is the row and target the part of it that was hit. Only a hit on the head opens
  // the details; elsewhere in the row a tap opens nothing.
  if (row && vo && vo->targetVo && isWithin(click->target.get(), row->item_head))
    controllerContainer->cardInfoController->showWindow(vo->targetVo, false, CardInfoState::NO_BUTTONS);
}

void TempleController::exchangeSelected() { view_.showSelection(); }

void TempleController::exchangeTapped() {
  TempleChangeChipsUI* ui = view_.changeChipsWindow().ui();
  if (!ui) return;
  const auto selected = ui->list_changes->getSelectionsData();
  // Only the first selected row counts, and its rune id goes out as an array of one: id 501
  // becomes {"ids": [501]}. With no selection nothing is sent.
  auto vo = selected.empty() ? nullptr : selected.front().as<TempleExchangeItemVo>();
  if (!vo || !vo->targetVo) return;
  const rt::Value ids = rt::Value::array({rt::Value(vo->targetVo->configId)});
  RequestChain(command, controllerContainer->loaderController, view_.changeChipsWindow().life())
      .then(GameCommand::FANE_CHIPS_EXCHANGE, rt::Value::object({{"ids", ids}}))
      .run([this] { exchanged(); });
}

// Asks for the counts again because the titles are built from the last chip reply. The rows stay
// as they are, since they come from the exchange config and not from the counts.
void TempleController::exchanged() {
  controllerContainer->alertController->showWindow(GameError::RUNE_EXHANGE_SUCCESS);
  RequestChain(command, controllerContainer->loaderController, view_.changeChipsWindow().life())
      .then(GameCommand::FANE_CHIPS_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { view_.setChangeChipsTitle(model_.getChangeTitles(), true); });
}

// ---- The chip shop

void TempleController::showChipShop() {
  // Kept as a member because buyTapped looks up its box by position: the list drawn and the list
  // bought from must be the same one.
  boxes_ = model_.getChipShopList();
  // A purchase never answered (the limit dropped it with the pop-up's chains) does not block a new opening.
  if (!view_.chipShop().window() || !view_.chipShop().window()->parent()) spending_.reset();
  view_.setChipShop(boxes_);
  controllerContainer->mainController->popUp(view_.chipShop().window());
}

void TempleController::buyTapped(double box, double ten) {
  const size_t i = static_cast<size_t>(box);
  // The shop has three boxes, but the config may list fewer. With two entries the third box sends
  // 2, which is refused here and traced as box 3.
  if (i >= boxes_.size()) {
    rt::trace("temple: the chip shop has no entry for box " + std::to_string(i + 1) + "; nothing is bought");
    return;
  }
  const ChipItemVo& chosen = boxes_[i];
  // Tested before the guard, so a tap on a locked box takes no token. A box with openLevel 30
  // shows 30 followed by the LEVEL_OPEN text.
  if (chosen.isLock) {
    controllerContainer->alertController->showAlert(std::to_string(chosen.openLevel) + TempleConfig::LEVEL_OPEN);
    return;
  }
  // A purchase spends crystals: once per tap until it and the page's refreshes after it are answered, even after
  // the overlay's limit has handed input back.
  if (spending_.busy()) return;
  const SpendGuard::Spend spend = spending_.take();
  // Emptied before the request so that bought() cannot show the rewards of an earlier purchase.
  purchase_ = rt::Value();
  // From here the token has two ways back: the failure handler, or bought(), which passes it on to
  // the page refresh.
  RequestChain(command, controllerContainer->loaderController, view_.chipShop().life())
      .then(GameCommand::BROCADEBOX_OPEN_PAY,
            rt::Value::object({{"configId", chosen.configId}, {"index", ten > 0 ? 1 : 0}}),
            [this](const rt::Value& content) { purchase_ = content; })
      .onFailed([this, spend](int, const std::string&) { spending_.giveBack(spend); })
      .run([this, spend] { bought(spend); });
}

// Joins the rewards of all entries into one list for a single window: entries giving 2 and 3 items
// show 5.
void TempleController::bought(SpendGuard::Spend spend) {
  RewardsItemVoList rewards;
  const rt::Value list = purchase_["rewardsList"];
  for (size_t i = 0; i < list.length(); ++i) {
    RewardsItemVoList items = RewardsController::getList(list.at(i), true);
    rewards.insert(rewards.end(), items.begin(), items.end());
  }
  // The purchase is answered, but the token goes on with the refresh, so the next buy waits for
  // the page's info and chip replies too.
  refresh(true, spend);
  controllerContainer->rewardsController->showWindow(rewards);
}

void TempleController::closeChipShop() {
  // Removed before it is cleared, as in resultTapped.
  controllerContainer->mainController->removePopUp(view_.chipShop().window());
  view_.clearChipShop();
}

}  // namespace tarvek
