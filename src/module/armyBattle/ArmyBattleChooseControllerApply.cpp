// The bidding of the territory map: the applied-corps list, the bid window, the typed price and 3002.
#include <algorithm>
#include <climits>
#include <memory>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyBattle/ArmyBattleConfig.h"
#include "module/armyBattle/ArmyBattleUtil.h"
#include "module/util/Screen.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextArea.h"
#include "ulvar/core/components/TextInput.h"

namespace tarvek {

using armyBattle::onTap;

namespace {

// Prices stay within what a 32-bit amount can say; a step past it stops at the top.
int64_t priceOf(int64_t v) { return armyBattle::clampToInt32(v); }

// Turns a bid amount into an integer inside the 32-bit range. NaN is singled out by `d != d` and
// becomes 0, because it would pass through the clamp and the cast of NaN to an integer is
// undefined.
int64_t amountOf(const rt::Value& v) {
  const double d = v.toNumber();
  return d != d ? 0 : static_cast<int64_t>(std::clamp<double>(d, INT32_MIN, INT32_MAX));
}

}  // namespace

// Works on the territory of the last tap and does nothing without one. Any earlier window is
// dropped first, so the handlers below go onto a new one and do not pile up. Map taps stay off
// until `closeApplyList` turns them on again.
void ArmyBattleChooseController::openApplyList() {
  if (!handled_) return;
  view_.clearApplyListWindow();
  auto& list = view_.applyListWindow();
  list.label_title->setText(handled_->name);
  list.label_stop_time->setText(ArmyBattleConfig::APPLY_END);
  list.list_labels->renderHandler = rt::Handler(this, &ArmyBattleChooseController::renderApplyRow);
  // A record whose bid list was not an array shows an empty list.
  list.list_labels->setArray(handled_->groupList.isArray() ? handled_->groupList : rt::Value::array());
  onTap(list.btn_cancel, alive_, [this] { closeApplyList(); });
  onTap(list.btn_apply, alive_, [this] { applyFromList(); });
  controllerContainer->mainController->popUp(view_.applyListPtr());
  view_.setMouseEnable(false);
}

// Fills one row from a copy made by the model's `bidRow`. A corps "Wolves" with 12 of 30 members
// reads "Wolves(12/30)".
void ArmyBattleChooseController::renderApplyRow(ArmyBattleChooseView::ApplyRow* row, const rt::Value& item) {
  if (!row || !item.isObject()) return;
  row->label_name->setText(item["corpsName"].toString() + "(" + item["memberCount"].toString() + "/" +
                           item["maxMemberCount"].toString() + ")");
  row->label_price->setText(item["bidAmount"].toString());
  row->label_leader_name->setText(item["leaderRoleName"].toString());
  // `bidRow` adds `iconUrl` only when the emblem's model resolved to an icon.
  if (item.has("iconUrl")) row->item_head->image_head->setUrl(item["iconUrl"].toString());
}

// The pop-up is removed before the view drops it: `applyListPtr` refers to the view's own pointer,
// which is null after the clear.
void ArmyBattleChooseController::closeApplyList() {
  controllerContainer->mainController->removePopUp(view_.applyListPtr());
  view_.setMouseEnable(true);
  view_.clearApplyListWindow();
}

// Moves from the list to the bid window. The starting offer comes from the bids held in
// `handled_`, as they were when that record was taken, not from a new request.
void ArmyBattleChooseController::applyFromList() {
  if (!handled_) return;
  // A corps with a bid already placed gets a notice naming that territory, and no bid window is
  // built.
  if (auto applied = model_.hasMyGroupApplied()) {
    notice(RichText().text(ArmyBattleConfig::BID_YET).text(*applied).text(ArmyBattleConfig::BID_YET_1));
    return;
  }
  view_.clearApplyWindow();
  auto& apply = view_.applyWindow();
  apply.label_title->setText(handled_->name);
  apply.label_end_time->setText(ArmyBattleConfig::APPLY_END);
  apply.label_min_add_price->setText(std::to_string(handled_->minBidInterval));
  apply.label_lowest_price->setText(std::to_string(handled_->minBid));
  const rt::Value& bids = handled_->groupList;
  if (bids.length() > 0) {
    // The greatest amount, the earliest on a tie; the first entry when nobody offered more than 0.
    size_t top = 0;
    double best = 0;
    for (size_t i = 0; i < bids.length(); ++i) {
      // An amount that reads as NaN fails the comparison and so cannot become the top bid.
      const double amount = bids[i]["bidAmount"].toNumber();
      if (amount > best) best = amount, top = i;
    }
    const rt::Value topRow = bids[top];
    apply.label_current_group->setText(RichText()
                                           .text(ArmyBattleConfig::APPLY_TEXT_1)
                                           .text(topRow["corpsName"].toString())
                                           .text(ArmyBattleConfig::APPLY_TEXT_2)
                                           .plain());
    topBid_ = amountOf(topRow["bidAmount"]);
    hasBid_ = true;
    apply.label_current_price->setText(std::to_string(topBid_));
    // The next offer has to beat the top one by a full step: bids of 300, 500 and 500 with a step
    // of 50 pick the second row and start at 550.
    startPrice_ = priceOf(topBid_ + handled_->minBidInterval);
  } else {
    apply.label_current_group->setText("");
    apply.label_current_price->setText("");
    topBid_ = 0;
    hasBid_ = false;
    // With no bids there is nothing to outbid, so the territory's minimum is itself a valid first
    // offer.
    startPrice_ = handled_->minBid;
  }
  apply.data = rt::Value(static_cast<double>(startPrice_));
  setPrice(startPrice_);
  // The price opens at its lowest allowed value, so there is nothing to reduce yet.
  apply.btn_reduce->setDisabled(true);
  apply.label_describe->setText(model_.getConstruction());
  onTap(apply.btn_add, alive_, [this] { addPrice(); });
  onTap(apply.btn_reduce, alive_, [this] { reducePrice(); });
  onTap(apply.label_price, alive_, [this] { openPriceInput(); });
  onTap(apply.btn_apply, alive_, [this] { sendBid(); });
  onTap(apply.btn_cancel, alive_, [this] { closeApplyWindow(); });
  // Closing the list turns map taps back on, so it has to come before the `setMouseEnable(false)`
  // below; the other way round the map would take taps under the bid window.
  closeApplyList();
  controllerContainer->mainController->popUp(view_.applyPtr());
  view_.setMouseEnable(false);
}

// Keeps `price_` and the label in step. `sendBid` sends the label's text, so a change to one alone
// would offer a different amount from the one the buttons count with.
void ArmyBattleChooseController::setPrice(int64_t price) {
  price_ = priceOf(price);
  if (auto* apply = view_.applyWindowIfBuilt()) apply->label_price->setText(std::to_string(price_));
}

void ArmyBattleChooseController::addPrice() {
  auto* apply = view_.applyWindowIfBuilt();
  if (!apply || !handled_) return;
  setPrice(price_ + handled_->minBidInterval);
  // At the 32-bit top the price stops rising, so the button is set from the price reached, not
  // from the step asked for.
  apply->btn_reduce->setDisabled(price_ <= startPrice_);
}

// Takes a step down only if it stays at or above the start price. With a start of 500 and a step
// of 100, 700 goes to 600 and then to 500, where the button goes off. From a typed 550 the step
// would give 450, so the price stays and the button goes off.
void ArmyBattleChooseController::reducePrice() {
  auto* apply = view_.applyWindowIfBuilt();
  if (!apply || !handled_) return;
  const int64_t lowered = price_ - handled_->minBidInterval;
  if (lowered >= startPrice_) setPrice(lowered);
  apply->btn_reduce->setDisabled(lowered <= startPrice_);
}

// Opens on top of the bid window and leaves map taps alone, since they are already off for that
// window.
void ArmyBattleChooseController::openPriceInput() {
  if (!view_.applyWindowIfBuilt()) return;
  view_.clearPirceInput();
  auto& input = view_.priceInput();
  input.label_title->setText(ArmyBattleConfig::PRICE_INPUT_TITLE);
  onTap(input.btn_confirm, alive_, [this] { confirmPriceInput(); });
  onTap(input.btn_cancel, alive_, [this] { closePriceInput(); });
  controllerContainer->mainController->popUp(view_.priceInputPtr());
  if (rt::Stage* stage = rt::Stage::current()) stage->setFocus(&input.input_price->textField());
}

// Checks the typed price and takes it over only if no rule refuses it. After a refusal the input
// stays open with its text, so the player can correct it.
void ArmyBattleChooseController::confirmPriceInput() {
  auto* input = view_.priceInputIfBuilt();
  auto* apply = view_.applyWindowIfBuilt();
  if (!input || !apply || !handled_) return;
  // Digits only and at most nine of them: the typed value always fits.
  const std::string typed = input->input_price->text();
  // `std::stoll` throws on an empty string, so an empty field counts as 0.
  const int64_t v = typed.empty() ? 0 : std::stoll(typed);
  const char* refusal = nullptr;
  // The corps fund is read at each confirmation, so the check uses the store's current value.
  const int64_t fund = model_.getMyGroupVo().fund;
  // The first rule that fails picks the message; the fund is looked at last. With a start price of
  // 550 and a fund of 800, 540 gets the first alert and 900 the fourth.
  if (v < startPrice_) refusal = ArmyBattleConfig::APPLY_ALERT_1;
  else if (v < topBid_) refusal = ArmyBattleConfig::APPLY_ALERT_2;
  else if (hasBid_ && v - topBid_ < handled_->minBidInterval) refusal = ArmyBattleConfig::APPLY_ALERT_3;
  else if (v > fund) refusal = ArmyBattleConfig::APPLY_ALERT_4;
  if (refusal) {
    controllerContainer->alertController->showAlert(refusal);
    return;
  }
  setPrice(v);
  apply->btn_reduce->setDisabled(price_ <= startPrice_);
  closePriceInput();
}

// Takes the focus away only if this window's own field holds it, and does so before the field is
// dropped.
void ArmyBattleChooseController::closePriceInput() {
  if (rt::Stage* stage = rt::Stage::current(); stage && view_.priceInputIfBuilt() &&
                                               stage->focus() == &view_.priceInputIfBuilt()->input_price->textField())
    stage->setFocus(nullptr);
  controllerContainer->mainController->removePopUp(view_.priceInputPtr());
  view_.clearPirceInput();
}

// Sends the price on show with the territory's id, then closes the bid window whether or not the
// bid was accepted.
void ArmyBattleChooseController::sendBid() {
  auto* apply = view_.applyWindowIfBuilt();
  if (!apply || !handled_) return;
  const rt::Value args =
      rt::Value::object({{"id", handled_->configId}, {"amount", apply->label_price->text()}});
  // Both callbacks outlive this call, so they share the flag through a pointer instead of a local
  // variable.
  auto accepted = std::make_shared<bool>(false);
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::TERRITORY_ATTEND_BID, args, [accepted](const rt::Value&) { *accepted = true; }, false)
      .run([this, accepted] {
        // Closing turns map taps on and the notice turns them off again, so the notice has to
        // follow the close. `showWindow` then fetches the map again with the new bid.
        closeApplyWindow();
        if (!*accepted) return;
        notice(RichText().text(ArmyBattleConfig::BID_SUCCESS));
        showWindow();
      });
}

// The price input depends on the bid window, so it is closed first if it is still open.
void ArmyBattleChooseController::closeApplyWindow() {
  if (view_.priceInputIfBuilt()) closePriceInput();
  controllerContainer->mainController->removePopUp(view_.applyPtr());
  view_.setMouseEnable(true);
  view_.clearApplyWindow();
}

}  // namespace tarvek
