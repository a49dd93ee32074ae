/*
 * Runs a sale from the picker to the server. A tap on either choose button opens the picker, whose
 * ids come back to rowChosen, which replaces that row in the view and rewrites the total. The sell
 * tap sends the cards first and the runes after that reply, so one tap can make two requests. The
 * rows live in the view and are cleared as the server accepts them.
 */
#include "module/sell/SellController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/sell/SellUI.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/util/Screen.h"

namespace tarvek {

using UI = SellView::UI;

SellController::SellController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.built = [this](UI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &SellController::onTap);
  };
  view_.priceUpdateHandler = rt::Handler(this, &SellController::updatePrice);
}

rt::Value SellController::idsValue(const std::vector<int32_t>& ids) {
  rt::Value out = rt::Value::array();
  for (int32_t id : ids) out.push(id);
  return out;
}

void SellController::showWindow() {
  // Bound to the controller's alive_ and not to the window's life, since the window is shown only
  // in opened(), once the resources are loaded.
  RequestChain(command, controllerContainer->loaderController, alive_).load(kResourceType).run([this] { opened(); });
}

void SellController::opened() {
  controllerContainer->loaderController->hide();
  view_.window().show();
  reset();
  // Coming back to the page runs showWindow again, which ends in reset(), so both rows start
  // empty.
  view_.window().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &SellController::showWindow));
}

void SellController::reset() {
  // showRow draws from these vectors, so they must be emptied before the two calls below.
  view_.cards.clear();
  view_.runes.clear();
  view_.showRow(false);
  view_.showRow(true);
  view_.setTotal(0);
  controllerContainer->mainController->updateBaseValues();
}

void SellController::updatePrice() { view_.setTotal(SellModel::getTotalPrice(view_.cards, view_.runes)); }

void SellController::onTap(rt::MouseEvent& e) {
  UI* ui = view_.window().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  if (isWithin(t, ui->btn_card_choose)) return fillRow(false);
  if (isWithin(t, ui->btn_rune_choose)) return fillRow(true);
  if (isWithin(t, ui->btn_sell)) return sell();
}

void SellController::fillRow(bool runeRow) {
  ModelManager::CardFilter filter;
  if (runeRow) filter = [](const CardItemVo& vo) { return !SellModel::getIsRuneInGroup(vo.sId); };
  else filter = [](const CardItemVo& vo) { return !SellModel::getIsCardInGroup(vo.sId); };
  controllerContainer->cardChooseController->showWindow(
      runeRow ? CardChooseType::RUNE_MULTY : CardChooseType::CARD_MULTY,
      view_.window().own(rt::Handler([this, runeRow](rt::Value ids) { rowChosen(runeRow, ids); })), filter);
}

void SellController::rowChosen(bool runeRow, const rt::Value& ids) {
  CardItemVoList items = runeRow ? SellModel::getRuneItemVoArray(ids) : SellModel::getCardItemVoArray(ids);
  CardItemVoArray& row = runeRow ? view_.runes : view_.cards;
  // The new choice replaces the row and does not add to it; a null list leaves the row empty.
  row = items ? *items : CardItemVoArray{};
  view_.showRow(runeRow);
  updatePrice();
}

// ---- Selling

void SellController::sell() {
  std::vector<int32_t> cardIds = view_.getCardSelectionIds();
  if (!cardIds.empty()) {
    RequestChain(command, controllerContainer->loaderController, view_.window().life())
        .then(GameCommand::CARD_SELL, rt::Value::object({{"ids", idsValue(cardIds)}}),
              [this](const rt::Value&) { cardsSold(); })
        .run([this] {
          // The rune ids are read after the card reply. Without runes, reset() refreshes the
          // header at once; with runes, that waits until the rune request has ended.
          if (view_.getRuneSelectionIds().empty()) return reset();
          sellRunes(true);
        });
    return;
  }
  // Without cards the runes go alone; with both rows empty the tap sends nothing.
  if (!view_.getRuneSelectionIds().empty()) sellRunes(false);
}

void SellController::cardsSold() {
  // The server has taken these cards: a later tap must not offer their ids again.
  view_.cards.clear();
  view_.showRow(false);
  updatePrice();
}

void SellController::sellRunes(bool afterCards) {
  RequestChain(command, controllerContainer->loaderController, view_.window().life())
      .then(GameCommand::RUNE_SELL, rt::Value::object({{"ids", idsValue(view_.getRuneSelectionIds())}}))
      // The gold of cards sold before shows even when the runes stay for another try.
      .onFailed([this, afterCards](int, const std::string&) {
        // When runes were sent alone, a failure means nothing was sold in this tap, so the header
        // has no new gold to show.
        if (afterCards) controllerContainer->mainController->updateBaseValues();
      })
      .run([this] { reset(); });
}

}  // namespace tarvek
