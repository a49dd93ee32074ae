// The login screen: platform login, the server list, the picker and entering a server.
#include <cctype>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "layouts/module/player/LoginUI.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerConfig.h"
#include "module/player/PlayerController.h"
#include "platform/PlatformInterfaceManager.h"
#include "platform/UserServerProxy.h"
#include "util/SoftwareUtil.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"

namespace tarvek {

namespace {

// Can be null, so callers test it before use.
PlatformInterface* platform() { return PlatformInterfaceManager::platformInterface.get(); }

// Compares ids as text, so the number 7 matches the string "7". A missing or null id matches
// nothing, not even another missing one.
bool sameId(const rt::Value& a, const rt::Value& b) {
  if (!(a.isString() || a.isNumber()) || !(b.isString() || b.isNumber())) return false;
  return a.toString() == b.toString();
}

/// A host that can stand in an address: letters, digits and the punctuation of names and IPv4/IPv6 forms.
bool validHost(const rt::Value& host) {
  // 253 characters is the longest a DNS name can be in text form.
  if (!host.isString() || host.str().empty() || host.str().size() > 253) return false;
  // The bytes are read as unsigned because isalnum is undefined for negative values, which a plain
  // char can give for non-ASCII text.
  for (unsigned char c : host.str())
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '_')) return false;
  return true;
}

// Takes numbers only, so the string "8080" is refused.
bool validPort(const rt::Value& port) {
  if (!port.isNumber()) return false;
  const double p = port.toNumber();
  // The range is tested first, which keeps the cast to int defined. 8080 passes; 80.5 is cut to 80
  // and no longer equals itself; 0, 65536 and NaN fail the range.
  return p >= 1 && p <= 65535 && p == static_cast<double>(static_cast<int>(p));
}

}  // namespace

// ---- Opening

void PlayerController::getUserIdAndServerInfoByPlatformId(const rt::Handler& callback) {
  // Kept until enterGameReply runs it, after the platform login, the server list and the entry
  // request have all succeeded.
  signInCallback_ = callback;
  auto urls = LoadType::getResURlByType(LoadType::TYPE_PLAYER);
  controllerContainer->loaderController->loadUrlList(urls,
                                                     rt::Handler(this, &PlayerController::loginGroupLoaded).ownedBy(alive_));
}

void PlayerController::loginGroupLoaded() {
  controllerContainer->loaderController->hide();
  if (!view_.canBuildLogin()) return;
  auto& ui = view_.loginUI();
  // The field serves as a button that opens the picker, so typing and selecting are turned off.
  ui.input_name->setEditable(false);
  ui.input_name->setSelectable(false);
  if (platform()) platform()->setLogoutCallback(rt::Handler(this, &PlayerController::logoutHandler));
  ui.input_name->addEventListener(rt::MouseEvent::CLICK, this, &PlayerController::serverFieldTapped);
  ui.btn_account_center->setClickHandler(ulvar::Handler(this, &PlayerController::accountTapped));
  ui.btn_start->setClickHandler(ulvar::Handler(this, &PlayerController::startTapped));
  ui.label_version->setText(std::string(PlayerConfig::kVersionPrefix) + SoftwareUtil::getSoftwareVer());
  viewState_ = PlayerConfig::VIEW_STATE_NOT_LOGIN;
  // Rendered before the window is added, so it first appears with the account button and server
  // field already hidden.
  render();
  view_.addLogin();
  if (rt::Stage* stage = windowContainer ? windowContainer->stage() : nullptr) view_.drawBackdrop(*stage);
  startPlatformLogin();
}

// ---- Platform login

void PlayerController::startPlatformLogin() {
  // The platform runs one login at a time: a second start while one is open would replace its answer.
  if (platformLoginPending_ || !platform()) return;
  // Set before the call, so an answer given inside login() can clear it and is not overwritten
  // afterwards.
  platformLoginPending_ = true;
  view_.setLoginInput(false);
  platform()->login(rt::Handler(this, &PlayerController::platformLoginDone).ownedBy(alive_));
}

void PlayerController::platformLoginDone(const rt::Value& uid, const rt::Value& authCode) {
  platformLoginPending_ = false;
  // setLoginInput would build a login window if there were none, hence the test.
  if (view_.hasLoginUI()) view_.setLoginInput(true);
  // No uid means no login took place: the screen stays in state 1, where a tap on start tries
  // again.
  if (uid.isNullish()) return;
  uid_ = uid.toString();
  authCode_ = authCode.toString();
  rt::addSecret(authCode_);
  PlatformInterfaceManager::authCode = authCode_;
  controllerContainer->loaderController->show();
  requestServerList();
  playServerconnectFrame();
}

// ---- Server list

void PlayerController::requestServerList() {
  // Uses the stored auth code, so a retry from the alert asks for the list again without a new
  // platform login.
  UserServerProxy::getServerInfos(authCode_, PlatformInterfaceManager::platformId,
                                  rt::Handler(this, &PlayerController::serverListReply).ownedBy(alive_),
                                  rt::Handler(this, &PlayerController::serverListFailed).ownedBy(alive_));
}

void PlayerController::serverListReply(const rt::Value& reply) {
  const rt::Value& listed = reply["data"];
  const rt::Value& servers = listed["servers"];
  if (reply["error"].toInt32() != 0 || !servers.isArray() || servers.length() == 0) {
    // An empty list leaves nothing to show or enter: it is a failure like any other.
    if (reply["error"].toInt32() == 0) rt::trace("login: the server list is empty");
    serverListFailed();
    return;
  }
  stopServerconnectFrame();
  servers_.clear();
  // Servers sent as A, B, C are kept as C, B, A. Every position in this class counts in this
  // reversed order.
  for (size_t i = servers.length(); i-- > 0;) servers_.push_back(servers.at(i));
  // Positions belong to the list they were found in: both are found again in the new one.
  lastLoginPosition_ = -1;
  const rt::Value& enters = listed["enters"];
  if (enters.length() > 0) {
    // Only the first entry is looked at. If its server is not in the list, the position stays -1.
    const rt::Value last = enters.at(0)["serverId"];
    for (size_t i = 0; i < servers_.size() && lastLoginPosition_ < 0; ++i)
      if (sameId(servers_[i]["id"], last)) lastLoginPosition_ = static_cast<int>(i);
  }
  // Found again by id: with A, B kept as B, A, a picked A is at 1; once C is sent after them the
  // order is C, B, A and A is at 2. If the id is gone, positionToEnter falls back to the last
  // login.
  pickedPosition_ = -1;
  if (!pickedServerId_.empty())
    for (size_t i = 0; i < servers_.size() && pickedPosition_ < 0; ++i)
      if (servers_[i]["id"].toString() == pickedServerId_) pickedPosition_ = static_cast<int>(i);
  if (platform()) {
    rt::Stage* stage = windowContainer ? windowContainer->stage() : nullptr;
    platform()->showFloatButton(stage ? stage->fullScreenWidth() : 0, stage ? stage->fullScreenHeight() : 0);
  }
  // The overlay goes first, since whenInputBack holds the next step until the container takes
  // input.
  controllerContainer->loaderController->hide();
  whenInputBack(&PlayerController::showServerList);
}

void PlayerController::showServerList() {
  // State 2 starts here and not at the reply, so the server field appears only when it can be
  // tapped.
  viewState_ = PlayerConfig::VIEW_STATE_HAS_LOGIN;
  render();
}

// Handles a failed request as well as a reply with an error or no servers. A retry that fails
// comes back here, so the alert returns until a list arrives.
void PlayerController::serverListFailed() {
  // The overlay and the clip stay until a list arrives; closing the alert asks again.
  if (auto* alerts = controllerContainer->alertController)
    alerts->showAlert(PlayerConfig::kServerListFailed, {}, {},
                      rt::Handler(this, &PlayerController::requestServerList).ownedBy(alive_));
}

// ---- Rendering and the picker

int PlayerController::positionToEnter() const {
  if (servers_.empty()) return -1;
  const int n = static_cast<int>(servers_.size());
  // Both positions are checked against the present list. With five servers, nothing picked and a
  // last login at 2, the answer is 2.
  if (pickedPosition_ >= 0 && pickedPosition_ < n) return pickedPosition_;
  if (lastLoginPosition_ >= 0 && lastLoginPosition_ < n) return lastLoginPosition_;
  return 0;
}

// Keeps the order of servers_, so a position reported by the picker can index servers_ directly.
std::vector<ServerInfoVO> PlayerController::serverInfos() const {
  std::vector<ServerInfoVO> out;
  for (const auto& entry : servers_) out.push_back(ServerInfoVO::fromEntry(entry));
  return out;
}

void PlayerController::render() {
  std::string markup;
  const int at = positionToEnter();
  if (viewState_ == PlayerConfig::VIEW_STATE_HAS_LOGIN && at >= 0) {
    // Reached only in state 2 with a server to show; otherwise the markup stays empty and the view
    // leaves the field's text alone.
    const ServerInfoVO vo = ServerInfoVO::fromEntry(servers_[at]);
    markup = ServerInfoVO::fontText(vo.name + "    " + vo.aliasName + "    " + PlayerConfig::kSwitchHint,
                                    PlayerConfig::kHighlight);
  }
  view_.render(viewState_, markup, platform() && platform()->ownUserCenterFunc());
}

void PlayerController::serverFieldTapped() {
  if (servers_.empty()) return;
  // The picker is given the last login, not the current pick, and -1 when there is none.
  view_.serverSelect().showView(serverInfos(), lastLoginPosition_, rt::Handler(this, &PlayerController::serverPicked));
}

void PlayerController::serverPicked(int position) {
  if (position < 0 || position >= static_cast<int>(servers_.size())) return;
  pickedPosition_ = position;
  // The id is kept beside the position because the next list may put this server elsewhere.
  pickedServerId_ = servers_[position]["id"].toString();
  render();
}

void PlayerController::accountTapped() {
  if (platform()) platform()->changeUser();
}

// ---- Entering a server

void PlayerController::startTapped() {
  // Before a server list is shown, the start button serves as a retry of the platform login.
  if (viewState_ != PlayerConfig::VIEW_STATE_HAS_LOGIN) {
    startPlatformLogin();
    return;
  }
  const int at = positionToEnter();
  // requestPending_ lets one entry request run at a time; the reply or the failure clears it.
  if (at < 0 || requestPending_) return;
  const rt::Value server = servers_[at];
  // Host and port come from the entry server: an address that cannot be connected to is refused here.
  if (!validHost(server["host"]) || !validPort(server["port"])) {
    rt::trace("login: the server entry has no usable host or port");
    if (auto* alerts = controllerContainer->alertController) alerts->showAlert(PlayerConfig::kEnterGameFailed);
    return;
  }
  // Set before the request goes out, as enterGameReply reads the server from here and not from the
  // list, which may have changed.
  entering_ = server;
  requestPending_ = true;
  controllerContainer->loaderController->show();
  UserServerProxy::userLoginGameServer(authCode_, PlatformInterfaceManager::platformId, server["id"].toString(),
                                       rt::Handler(this, &PlayerController::enterGameReply).ownedBy(alive_),
                                       rt::Handler(this, &PlayerController::enterGameFailed).ownedBy(alive_));
}

void PlayerController::enterGameReply(const rt::Value& reply) {
  const rt::Value& gameAuthCode = reply["data"];
  // A reply without an error still fails when its data is not a string, as there is then no code
  // to enter with.
  if (reply["error"].toInt32() != 0 || !gameAuthCode.isString()) {
    enterGameFailed();
    return;
  }
  requestPending_ = false;
  controllerContainer->loaderController->hide();
  cleanView();
  const rt::Value server = entering_;
  // These shared fields are filled before the callback runs, so whatever it starts can read them.
  // The user id serves as role id, and the server name is the alias.
  PlatformInterfaceManager::roleId = uid_;
  PlatformInterfaceManager::serverId = server["id"].toString();
  PlatformInterfaceManager::serverName = ServerInfoVO::fromEntry(server).aliasName;
  // The conversion loses nothing: startTapped let through only whole ports from 1 to 65535.
  signInCallback_.executeWith({uid_, server["host"], server["port"].toInt32(), gameAuthCode});
}

// The login window and state 2 stay, so with the pending flag cleared the player can tap start
// again.
void PlayerController::enterGameFailed() {
  requestPending_ = false;
  if (auto* alerts = controllerContainer->alertController) alerts->showAlert(PlayerConfig::kEnterGameFailed);
  controllerContainer->loaderController->hide();
}

// ---- Logout

void PlayerController::logoutHandler() {
  // Once a server is entered, cleanView has dropped the login window, so a logout from then on
  // ends the app.
  if (!view_.loginOnScreen()) {
    rt::Device::exit(0);
    return;
  }
  // servers_ keeps the old list, but in state 1 startTapped logs in again and does not enter one
  // of them.
  viewState_ = PlayerConfig::VIEW_STATE_NOT_LOGIN;
  render();
  if (platform()) platform()->hideFloatButton();
  // A logout during the platform login leaves that login to answer; a new one would take its place.
  startPlatformLogin();
}

}  // namespace tarvek
