/*
 * Runs the friend pages: taps start request chains, and once the replies are in, the pages are
 * drawn from what the model reads out of the stores. The hub, the list and the fetched entry to
 * the search page begin an opening and draw only while it still holds; later requests of the
 * search, request and info pages are bound to the life of their own window. _friendPageIndex
 * carries the list's position from one drawing to the next. showInfoWindow has to set infoName_
 * before the fight, chat and release handlers can use it.
 */
#include "module/friend/FriendController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "data/StoreTables.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/friend/CommunicationUI.h"
#include "layouts/module/friend/FriendApplyUI.h"
#include "layouts/module/friend/FriendFindUI.h"
#include "layouts/module/friend/FriendInfoUI.h"
#include "layouts/module/friend/FriendUI.h"
#include "module/alert/AlertController.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/fight/FightController.h"
#include "module/friend/FriendConfig.h"
#include "module/menu/MenuController.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "ulvar/core/components/FrameClip.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using module::friend_::CommunicationUI;
using module::friend_::FriendApplyUI;
using module::friend_::FriendFindUI;
using module::friend_::FriendInfoUI;
using module::friend_::FriendUI;

namespace {

// Builds the request body {"names": [...]}. A command for one friend uses the same shape with a
// list of one name.
rt::Value namesArg(const std::vector<std::string>& names) {
  rt::Value list = rt::Value::array();
  for (const auto& n : names) list.push(n);
  return rt::Value::object({{"names", list}});
}

// The counts of the search and request pages, as on the friend list.
template <class UI>
void showCounts(UI& ui, const FriendModel& model) {
  ui.label_friend_num->setText(std::to_string(model.getFiendsNum()));
  ui.label_friend_max->setText("/" + std::to_string(model.getMaxFiendsNum()));
}

}  // namespace

FriendController::FriendController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                   ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // Handlers are attached in the built callbacks because the buttons are reached through the ui
  // passed in there.
  view_.chooseWindow().onBuilt([this](CommunicationUI& ui) {
    ui.btn_friends->setClickHandler(rt::Handler(this, &FriendController::friendsTapped));
    ui.btn_army_group->setClickHandler(rt::Handler(this, &FriendController::armyGroupTapped));
  });
  view_.window().onBuilt([this](FriendUI& ui) {
    // The view installs its row handlers here, before drawFriendWindow gives the list its first
    // rows.
    view_.wireRows(ui);
    ui.btn_search->setClickHandler(rt::Handler(this, &FriendController::showFindWindow));
    ui.btn_notice->setClickHandler(rt::Handler(this, &FriendController::showApplyWindow));
    ui.btn_invite->setDisabled(true);
  });
  view_.findWindow().onBuilt([this](FriendFindUI& ui) {
    view_.wireRows(ui);
    ui.btn_search->setClickHandler(rt::Handler(this, &FriendController::searchTapped));
    ui.btn_apply->setClickHandler(rt::Handler(this, &FriendController::applyTapped));
    // Refresh goes to update, which ignores whatever stands in the search input.
    ui.btn_refresh->setClickHandler(rt::Handler(this, &FriendController::update));
  });
  view_.applyWindow().onBuilt([this](FriendApplyUI& ui) {
    view_.wireRows(ui);
    // Agreeing and refusing share one path and differ only in the command code.
    ui.btn_agree->setClickHandler(rt::Handler([this] { answerRequests(GameCommand::FRIEND_ADD); }));
    ui.btn_delete->setClickHandler(rt::Handler([this] { answerRequests(GameCommand::FRIEND_REFUSE_REQUEST); }));
  });
  view_.infoWindow().onBuilt([this](FriendInfoUI& ui) {
    ui.btn_fight->setClickHandler(rt::Handler(this, &FriendController::fightTapped));
    ui.btn_chat->setClickHandler(rt::Handler(this, &FriendController::chatTapped));
    ui.btn_release->setClickHandler(rt::Handler(this, &FriendController::releaseTapped));
  });
  // The view decides which part of a row was tapped; these callbacks do the work that needs
  // requests or other pages.
  view_.setGiveHandler([this](const FriendItemVo& vo) { give(vo); });
  view_.setGetHandler([this](const FriendItemVo& vo) { get(vo); });
  view_.setItemClickHandler([this](const FriendItemVo& vo) { showInfoWindow(vo); });
}

// ---- The hub

void FriendController::showWindow() {
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .load("TYPE_COMMUNICATION")
      .run([this] {
        // Asked again after the load, because the player may have gone elsewhere while it ran.
        if (opening_.holds(controllerContainer->mainController)) pushHub();
      });
}

// Requires the hub's layout to be loaded, so it runs at the end of showWindow's chain. The re-show
// function is showWindow itself, which makes a return to the hub pass through the load and read
// the glows afresh.
void FriendController::pushHub() {
  CommunicationUI& ui = view_.chooseWindow().show();
  auto* unlock = controllerContainer->unlockController;
  // Without an unlock controller both glows are off.
  showGlow(ui.frame_army_system, unlock && unlock->getClickStateEnableClick(UnlockType::BTN_SOCIAL_ARMY_SYSTEM));
  showGlow(ui.frame_friend, unlock && unlock->getClickStateEnableClick(UnlockType::BTN_SOCIAL_FRIEND));
  view_.chooseWindow().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &FriendController::showWindow));
}

// Takes a plain component and does nothing when it is null or not a FrameClip. Switching on
// restarts the clip at frame 0; switching off also stops it, so that a hidden glow does not keep
// playing.
void FriendController::showGlow(ulvar::Component* glow, bool on) {
  auto* clip = dynamic_cast<ulvar::FrameClip*>(glow);
  if (!clip) return;
  clip->setVisible(on);
  if (on) clip->gotoAndPlay(0);
  else clip->stop();
}

void FriendController::armyGroupTapped() {
  auto* unlock = controllerContainer->unlockController;
  // A locked feature ends the tap here, before its glow is cleared, so the glow stays as it was.
  if (!unlock || !unlock->clickCheckUnlock(UnlockType::ARMY_SYSTEM, UnlockType::BTN_SOCIAL_ARMY_SYSTEM)) return;
  if (auto* ui = view_.chooseWindow().ui()) showGlow(ui->frame_army_system, false);
  controllerContainer->armyGroupController->showWindow();
}

void FriendController::friendsTapped() {
  auto* unlock = controllerContainer->unlockController;
  if (!unlock || !unlock->clickCheckUnlock(UnlockType::FRIEND, UnlockType::BTN_SOCIAL_FRIEND)) return;
  if (auto* ui = view_.chooseWindow().ui()) showGlow(ui->frame_friend, false);
  // Entering from the hub starts the list at its top. The list's own re-show function skips this
  // line and so keeps the saved position.
  _friendPageIndex = 0;
  showFriendWindow();
}

// ---- The friend list

void FriendController::showFriendWindow() {
  // A failed configuration does not stop the list: the caps received last apply.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .then(GameCommand::FRIEND_CONFIG_INFO, rt::Value::null(), {}, false)
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) fetchFriendState();
      });
}

// Continues the opening its caller has begun: it uses opening_.life() and does not call begin.
// showFriendWindow and gift both begin one before they come here.
void FriendController::fetchFriendState() {
  RequestChain(command, controllerContainer->loaderController, opening_.life())
      .then(GameCommand::FRIEND_GET_INFO)
      .run([this] {
        if (!opening_.holds(controllerContainer->mainController)) return;
        // Read only now, after the friend state request, so that the names include what its reply
        // brought.
        const auto names = model_.getFriendsNameList();
        // With no friends and no requesters there is nobody to ask role rows for, so the list is
        // drawn at once.
        if (names.empty()) return drawFriendWindow();
        // A failed role fetch draws from the rows held: a name without one shows its name alone.
        RequestChain(command, controllerContainer->loaderController, opening_.life())
            .then(GameCommand::ROLE_GET_INFO_TENDTO_ARENA, namesArg(names), {}, false)
            .run([this] {
              if (opening_.holds(controllerContainer->mainController)) drawFriendWindow();
            });
      });
}

// Draws from the stores alone and sends nothing, so the friend state and role rows have to be
// fetched before it.
void FriendController::drawFriendWindow() {
  FriendUI& ui = view_.window().show();
  const rt::Value rows = model_.getFriendList();
  ui.list_friends->setArray(rows);
  // The arrow appears from five rows on: 4 rows hide it, 5 show it.
  ui.box_arrow->setVisible(static_cast<int>(rows.length()) >= 5);
  // Set after the array, because the position refers to the rows just handed over.
  ui.list_friends->setPageIndex(_friendPageIndex);
  ui.label_friend_num->setText(std::to_string(model_.getFiendsNum()));
  ui.label_friend_max->setText("/" + std::to_string(model_.getMaxFiendsNum()));
  ui.image_new_apply->setVisible(model_.hasNewApply());
  // Returning to this page runs showFriendWindow, which fetches the configuration and state again
  // instead of showing the old rows.
  view_.window().push(controllerContainer->mainController, "PANEL",
                      rt::Handler(this, &FriendController::showFriendWindow));
}

// Keeps the earlier position when the list is not on screen. Without the check, friendListLine
// could answer 0 for a window without a ui and overwrite it.
void FriendController::saveFriendLine() {
  if (view_.window().isShown()) _friendPageIndex = view_.friendListLine();
}

// Like get, this works out the cap check and the finished alert text first and leaves the choice
// between them to gift.
void FriendController::give(const FriendItemVo& vo) {
  gift(GameCommand::FRIEND_DONATE_PHYSICAL_STRENGTH, vo.name, model_.getIsAbleDonate(),
       std::string(FriendConfig::DONATE_MAX_ALERT_1) + std::to_string(model_.getMaxDonateCount()) +
           FriendConfig::DONATE_MAX_ALERT_2);
}

void FriendController::get(const FriendItemVo& vo) {
  gift(GameCommand::FRIEND_RECEIVE_PHYSICAL_STRENGTH, vo.name, model_.getIsAbleReceive(),
       std::string(FriendConfig::GET_MAX_ALERT_1) + std::to_string(model_.getMaxReceivedCount()) +
           FriendConfig::GET_MAX_ALERT_2);
}

void FriendController::gift(int code, const std::string& name, bool belowCap, const std::string& capAlert) {
  // Returns before a new opening begins, so a tap at the cap sends nothing and leaves the shown
  // list alone.
  if (!belowCap) return controllerContainer->alertController->showAlert(capAlert);
  // The position is saved before the request because the drawing at the end of the chain applies
  // it.
  saveFriendLine();
  // Whatever the reply, the list is fetched and drawn again at the same line.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .then(code, namesArg({name}), {}, false)
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) fetchFriendState();
      });
}

// ---- Search and requests

void FriendController::showFriendFindWindow() {
  // Failed configuration or state: the page opens with what was received last.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .load("TYPE_COMMUNICATION")
      .then(GameCommand::FRIEND_CONFIG_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::FRIEND_GET_INFO, rt::Value::null(), {}, false)
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) showFindWindow();
      });
}

// Opened directly from the friend list, it shows the counts already held. Its re-show function is
// the longer showFriendFindWindow, which fetches configuration and state first.
void FriendController::showFindWindow() {
  FriendFindUI& ui = view_.findWindow().show();
  showCounts(ui, model_);
  view_.findWindow().push(controllerContainer->mainController, "PANEL",
                          rt::Handler(this, &FriendController::showFriendFindWindow));
  // The rows come last: the window is shown and pushed first, then a search without a name fills
  // it.
  update();
}

void FriendController::update() { search(rt::Value::null()); }

// Sends the text exactly as typed, even when empty; only update sends null as the name.
void FriendController::searchTapped() {
  if (FriendFindUI* ui = view_.findWindow().ui()) search(rt::Value(ui->input_search->text()));
}

// Works in two steps, because the search leaves only names in the store: the first request finds
// them, the second fetches the role rows that getSearchList needs for level, rank and win rate.
// Both are bound to the search window's life.
void FriendController::search(const rt::Value& name) {
  RequestChain(command, controllerContainer->loaderController, view_.findWindow().life())
      .then(GameCommand::FRIEND_SEARCH, rt::Value::object({{"name", name}}))
      .run([this] {
        const auto names = model_.getSearchNameList();
        // No match still goes through showSearchRows, so an empty array replaces the rows of the
        // previous search.
        if (names.empty()) return showSearchRows();
        RequestChain(command, controllerContainer->loaderController, view_.findWindow().life())
            .then(GameCommand::ROLE_GET_INFO_TENDTO_ARENA, namesArg(names))
            .run([this] { showSearchRows(); });
      });
}

// Does nothing while the search window has no ui to draw into.
void FriendController::showSearchRows() {
  if (FriendFindUI* ui = view_.findWindow().ui()) ui->list_friends->setArray(model_.getSearchList());
}

void FriendController::applyTapped() { applyFriends(view_.getSearchSelectionNames()); }

// Bound to the controller's lifetime, not to a page's: the method is public and may be called from
// other screens, and the success alert does not depend on the search page.
void FriendController::applyFriends(const std::vector<std::string>& names) {
  if (names.empty()) return;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::FRIEND_SEND_REQUEST, namesArg(names))
      .run([this] { controllerContainer->alertController->showWindow(GameError::FRIEND_APPLY_SUCCESS); });
}

// Sends no request of its own. The rows rely on the requesters' role rows, which fetchFriendState
// asks for together with those of the friends.
void FriendController::showApplyWindow() {
  FriendApplyUI& ui = view_.applyWindow().show();
  showCounts(ui, model_);
  const rt::Value rows = model_.getFriendRequestList();
  ui.list_friends->setArray(rows);
  // The flag follows the rows shown: 2 open requests keep it set, 0 clear it. drawFriendWindow
  // reads it to show or hide the new-request image.
  model_.setHasNewApply(rows.length() > 0);
  view_.applyWindow().push(controllerContainer->mainController, "PANEL",
                           rt::Handler(this, &FriendController::showApplyWindow));
}

// Answers the selected requests with one command, then fetches the friend state so that the
// answered names leave the page. With nothing selected it sends nothing.
void FriendController::answerRequests(int code) {
  const auto names = view_.getApplySelectionNames();
  if (names.empty()) return;
  // Taken once and shared by both chains, so the refetch belongs to the page on which the names
  // were chosen.
  const rt::LifetimeRef page = view_.applyWindow().life();
  RequestChain(command, controllerContainer->loaderController, page)
      .then(code, namesArg(names))
      .run([this, page] {
        // The redraw follows even when this fetch fails, and then uses the requests still held.
        RequestChain(command, controllerContainer->loaderController, page)
            .then(GameCommand::FRIEND_GET_INFO, rt::Value::null(), {}, false)
            .run([this] { showApplyWindow(); });
      });
}

// ---- A friend's page

void FriendController::showInfoWindow(const FriendItemVo& vo) {
  // Done while the list is still on screen; later its position could not be read.
  saveFriendLine();
  // The buttons on the info page pass on no row, so the name is kept here for them.
  infoName_ = vo.name;
  // Fills the page before it is pushed. No request is needed, since the row already holds all the
  // page shows.
  view_.setInfoVo(vo);
  view_.infoWindow().push(controllerContainer->mainController, "PANEL");
}

// Hands the reply's content to fightReplied, which decides whether a battle starts. The request is
// bound to the info page's life.
void FriendController::fightTapped() {
  RequestChain(command, controllerContainer->loaderController, view_.infoWindow().life())
      .then(GameCommand::FRIEND_FIGHT, rt::Value::object({{"name", infoName_}}),
            [this](const rt::Value& content) { fightReplied(content); })
      .run();
}

void FriendController::fightReplied(const rt::Value& content) {
  // Only a reply naming its fight starts one; the overlay is already off.
  const std::string fightId = content.isObject() ? store::textOf(content["fightId"]) : std::string();
  // Content that is not an object ends here too, since it was turned into an empty id above.
  if (fightId.empty()) {
    rt::trace("friend: the fight reply names no fight; no battle starts");
    return;
  }
  controllerContainer->fightController->showView(FriendConfig::FIGHT_TYPE, fightId);
}

void FriendController::chatTapped() {
  controllerContainer->menuController->showPrivateChat(infoName_);
  controllerContainer->mainController->goToTop();
}

// Only the first handler sends the removal. The second is empty, so the other answer leaves the
// friendship and the page unchanged.
void FriendController::releaseTapped() {
  controllerContainer->alertController->showAlert(std::string(FriendConfig::REMOVE_ALERT),
                                                  rt::Handler(this, &FriendController::releaseConfirmed),
                                                  rt::Handler([] {}));
}

// Does not edit the list itself: going back leads to the friend list, whose re-show function
// fetches the friends again.
void FriendController::releaseConfirmed() {
  RequestChain(command, controllerContainer->loaderController, view_.infoWindow().life())
      .then(GameCommand::FRIEND_REMOVE, namesArg({infoName_}))
      .run([this] { controllerContainer->mainController->goBack(); });
}

}  // namespace tarvek
