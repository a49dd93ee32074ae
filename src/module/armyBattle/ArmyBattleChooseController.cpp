/*
 * Runs the map of battle fields and answers a tap on a field according to its state. Opening loads
 * the resources, fetches corps and territory data, adds the corps detail if the player has a
 * group, then draws; a timer repeats the fetch while the page is shown. A tap copies its field
 * into handled_, which the occupation countdown and the join window read, so itemClick has to come
 * before them. Notices and the join window switch the map's mouse input off, and their closing
 * methods switch it on again.
 */
#include "module/armyBattle/ArmyBattleChooseController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/UList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/ArmyBattleConfig.h"
#include "module/armyBattle/ArmyBattleUtil.h"
#include "module/armyBattle/ArmyBattleState.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/util/Screen.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextArea.h"
#include "ulvar/core/managers/TimerManager.h"

namespace tarvek {

using armyBattle::onTap;

namespace {

/// A head of the join window: the corps' emblem and name.
void showCorps(module::publicComponents::HeadItemRendererUI& head, const rt::Value& corps) {
  head.setVisible(true);
  head.label_name->setText(corps["corpsName"].toString());
  head.label_name->setVisible(true);
  // A corps without an iconUrl leaves the image as it was.
  if (corps.has("iconUrl")) head.image_head->setUrl(corps["iconUrl"].toString());
}

}  // namespace

ArmyBattleChooseController::ArmyBattleChooseController(orvel::ICommand* cmd, orvel::IData* gameData,
                                                       WindowContainer* windows, ResourceContainer* resources,
                                                       ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.itemClickHandler = rt::Handler(this, &ArmyBattleChooseController::itemClick);
}

// ---- Opening and refresh

void ArmyBattleChooseController::showWindow() {
  RequestChain(command, controllerContainer->loaderController, alive_).load(kResourceType).run([this] {
    fetch(alive_, true);
  });
}

// Shared by opening and refresh. The owner bounds the life of the requests, and busy decides
// whether the chain is given the loader controller; the timed refresh passes false and goes
// without it.
void ArmyBattleChooseController::fetch(const rt::LifetimeRef& owner, bool busy) {
  // No reply of the chain is read for its errno: the map draws from whatever the stores hold.
  RequestChain(command, busy ? controllerContainer->loaderController : nullptr, owner)
      .then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::TERRITORY_GET_INFO, rt::Value::null(), {}, false)
      .run([this, owner, busy] { fetchDetail(owner, busy); });
}

void ArmyBattleChooseController::fetchDetail(const rt::LifetimeRef& owner, bool busy) {
  // Without a group there is no id to ask for, so the map is drawn at once.
  if (!model_.hasGroup()) return drawMap();
  RequestChain(command, busy ? controllerContainer->loaderController : nullptr, owner)
      .then(GameCommand::CROPS_GET_DETAIL, [this] { return rt::Value::object({{"id", model_.groupId()}}); }, {}, false)
      .run([this] { drawMap(); });
}

void ArmyBattleChooseController::drawMap() {
  // The page is shown before the timer below is set up, since the timer is tied to the life of
  // this showing.
  auto& ui = view_.page.show();
  rt::Value times = rt::Value::array();
  for (const auto& vo : model_.getRencentBattleList())
    times.push(rt::Value::object({{"name", vo.name}, {"openTime", vo.openTime}}));
  ui.list_recently->setArray(times);
  view_.setFieldList(model_.getList());
  // One refresh timer per showing of the page: starting it again while it runs changes nothing.
  if (refreshShowing_ != view_.page.showing()) {
    // Every refresh ends in this method too; remembering the showing keeps each redraw from
    // starting the timer again.
    refreshShowing_ = view_.page.showing();
    ulvar::App::timer().doLoop(kRefreshMs, rt::Handler(this, &ArmyBattleChooseController::refresh), std::nullopt,
                               true, view_.page.life());
  }
  view_.page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &ArmyBattleChooseController::showWindow));
}

void ArmyBattleChooseController::refresh() {
  if (!view_.page.isShown()) return;
  // Owned by the page: a reply that comes after the page was hidden runs nothing.
  fetch(view_.page.life(), false);
}

void ArmyBattleChooseController::setViewMouseEnable(bool on) { view_.setMouseEnable(on); }

// ---- Taps

void ArmyBattleChooseController::notice(const RichText& text) {
  // Input stays off until the alert reports its closing to noticeClosed; an alert without that
  // handler would leave the map dead to taps.
  view_.setMouseEnable(false);
  controllerContainer->alertController->showAlert(text, {}, {},
                                                  rt::Handler(this, &ArmyBattleChooseController::noticeClosed));
}

void ArmyBattleChooseController::noticeClosed() { view_.setMouseEnable(true); }

void ArmyBattleChooseController::itemClick(int slot) {
  const ArmyBattleFieldVo* vo = view_.getFieldVo(slot);
  if (!vo) {
    // An empty slot clears the former field, so nothing later acts on a field that was not tapped.
    handled_.reset();
    return;
  }
  // A copy, because the timed refresh hands the view a new field list while a notice or window
  // about this field may still be open.
  handled_ = *vo;
  const bool inGroup = model_.hasGroup();
  switch (vo->state) {
    // No state but ALLOW_APPLY opens the apply list; here even group members only get a notice.
    case ArmyBattleState::OPEN:
      notice(RichText().text(inGroup ? ArmyBattleConfig::UNABLE_APPLY : ArmyBattleConfig::NO_GROUP));
      break;
    case ArmyBattleState::ALLOW_APPLY:
      // Membership is tested before qualification, so a player without a group is told that first.
      if (!inGroup) notice(RichText().text(ArmyBattleConfig::NO_GROUP));
      else if (model_.isEnableApply()) openApplyList();
      else notice(RichText().text(ArmyBattleConfig::NO_QUALIFICATION));
      break;
    case ArmyBattleState::WAIT_FIGHT: {
      const rt::Value& bids = vo->groupList;
      if (bids.length() == 0) {
        notice(RichText().text(ArmyBattleConfig::NO_ONE_APPLIED));
        break;
      }
      // A heading with the opening time, then one line per bid made of corps name, unit text and
      // amount; three bids give three lines after the heading.
      RichText text;
      text.text(ArmyBattleConfig::APPLIED_DONE).text(vo->openTime).text(ArmyBattleConfig::APPLIED_DONE_1);
      for (size_t i = 0; i < bids.length(); ++i)
        text.text(bids[i]["corpsName"].toString())
            .text(ArmyBattleConfig::APPLIED_DONE_UNIT)
            .text(bids[i]["bidAmount"].toString())
            .text("\n");
      notice(text);
      break;
    }
    case ArmyBattleState::READY_FIGHT: openJoinWindow(); break;
    case ArmyBattleState::FIGHTING: notice(RichText().text(ArmyBattleConfig::FIGHTING)); break;
    case ArmyBattleState::OCCUPY:
      // The countdown is for group members only; others get the no-group notice.
      if (inGroup) showOccupation();
      else notice(RichText().text(ArmyBattleConfig::NO_GROUP));
      break;
    default: break;
  }
}

// ---- The occupation countdown

RichText ArmyBattleChooseController::occupationText() const {
  RichText text;
  if (!handled_) return text;
  text.text(ArmyBattleConfig::OCCUPY).text(handled_->winGroupName).text(ArmyBattleConfig::OCCUPY_1);
  text.text(ArmyBattleConfig::OCCUPY_2);
  // The time is left out once nothing remains, while the text around it stays.
  if (model_.getLeftTime(handled_->occupyEndTime) > 0) text.text(model_.getLeftTimeText(handled_->occupyEndTime));
  return text.text(ArmyBattleConfig::OCCUPY_3).text(ArmyBattleConfig::OCCUPY_4);
}

void ArmyBattleChooseController::showOccupation() {
  // Any former countdown ends before the new loop is tied to the same scope, so two loops do not
  // update one alert.
  occupation_.end();
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &ArmyBattleChooseController::occupationTick).ownedBy(occupation_),
                             std::nullopt, true, occupation_);
  view_.setMouseEnable(false);
  controllerContainer->alertController->showAlert(
      occupationText(), {}, {}, rt::Handler(this, &ArmyBattleChooseController::occupationClosed));
}

void ArmyBattleChooseController::occupationTick() {
  // A left time of 1 still refreshes the text; at 0, or without a field, the countdown is over.
  if (!handled_ || model_.getLeftTime(handled_->occupyEndTime) <= 0) {
    occupation_.end();
    view_.setMouseEnable(true);
    // Goes through the full opening again, so the map is redrawn from newly requested data.
    showWindow();
    return;
  }
  controllerContainer->alertController->updateAlert(occupationText().markup());
}

void ArmyBattleChooseController::occupationClosed() {
  // Stops the loop with the alert, or later ticks would go on calling updateAlert for a closed
  // one.
  occupation_.end();
  view_.setMouseEnable(true);
}

// ---- The join and watch window

void ArmyBattleChooseController::openJoinWindow() {
  if (!handled_) return;
  view_.clearJoinWindow();
  auto& join = view_.joinWindow();
  const rt::Value& corps = handled_->groupList;
  const size_t n = corps.length();
  // With no corps at all, the heads, the text and the state of the buttons are left as they are;
  // only the title and the taps are set.
  if (n > 0) {
    module::publicComponents::HeadItemRendererUI* heads[] = {join.item_1, join.item_2};
    // There are two heads: one corps fills the first and hides the second, and of three corps the
    // third is not shown.
    for (size_t i = 0; i < 2; ++i) {
      if (i < n) showCorps(*heads[i], corps[i]);
      else heads[i]->setVisible(false);
    }
    // A lone corps has no opponent, so the text explains this, naming it twice, and both join and
    // watch are disabled. With two or more the text is empty and both are enabled.
    if (n == 1) {
      const std::string name = corps[0]["corpsName"].toString();
      join.label_content->setText(handled_->openTime + ArmyBattleConfig::JOIN_TEXT_1 + "[" + handled_->name + "]" +
                                  ArmyBattleConfig::JOIN_TEXT_2 + name + ArmyBattleConfig::JOIN_TEXT_3 +
                                  handled_->endTime + ArmyBattleConfig::JOIN_TEXT_4 + name +
                                  ArmyBattleConfig::JOIN_TEXT_5);
    } else {
      join.label_content->setText("");
    }
    join.btn_join->setDisabled(n == 1);
    join.btn_watch->setDisabled(n == 1);
  }
  join.label_title->setText(handled_->name);
  onTap(join.btn_join, alive_, [this] { joinOrWatch(true); });
  onTap(join.btn_watch, alive_, [this] { joinOrWatch(false); });
  onTap(join.btn_close, alive_, [this] { closeJoinWindow(); });
  controllerContainer->mainController->popUp(view_.joinPtr());
  view_.setMouseEnable(false);
}

void ArmyBattleChooseController::joinOrWatch(bool join) {
  // Without a handled field the fight window is asked for id 0.
  const int32_t id = handled_ ? handled_->configId : 0;
  // The id is read and the fight window requested before the join window closes; the flag tells
  // joining from watching.
  controllerContainer->armyBattleFightController->showWindow(id, join);
  closeJoinWindow();
}

void ArmyBattleChooseController::closeJoinWindow() {
  // Taken down before the view clears it, as removePopUp needs the pointer of the window that is
  // up.
  controllerContainer->mainController->removePopUp(view_.joinPtr());
  view_.setMouseEnable(true);
  view_.clearJoinWindow();
}

}  // namespace tarvek
