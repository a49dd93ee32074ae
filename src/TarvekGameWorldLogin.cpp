// The world's connection and login chain: each step goes on only when the previous reply has errno 0.
#include "TarvekGameWorld.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {
orvel::ResponseContent* replyOf(const rt::Value& reply) { return orvel::ResponseContent::from(reply); }
}  // namespace

// ---- Connection

void TarvekGameWorld::loginGame(const std::string& platformId_, const std::string& serverId_,
                                const std::string& userId_, const std::string& authCode_, const std::string& host_,
                                uint16_t port_) {
  rt::addSecret(authCode_);
  rt::addSecret(userId_);
  platformId = platformId_;
  serverId = serverId_;
  userId = userId_;
  authCode = authCode_;
  host = host_;
  port = port_;
  loginStarted_ = true;
  loginDoneAction = rt::Handler(this, &TarvekGameWorld::startupFetch);
  connect();
}

void TarvekGameWorld::connect() {
  // The socket is closed first, so a half-open earlier connection never races the new one.
  sendClose();
  clearTimer(connectTimer_);
  connectTimer_ = after(kConnectLimitMs, &TarvekGameWorld::connectTimedOut);
  sendConnect(host, port);
}

void TarvekGameWorld::connectTimedOut() {
  connectTimer_ = 0;
  rt::trace("连接游戏服务器超时");
  sendClose();
  if (!allowReConnectToGameServer) {
    offerLoginRetry();
    return;
  }
  // A reconnection gives up here; the overlay closes at its own limit and the next failed write tries again.
  reconnecting_ = false;
}

void TarvekGameWorld::receiveConnect(const std::string&) {
  clearTimer(connectTimer_);
  reconnecting_ = false;
  rt::Value args = rt::Value::object(
      {{"platformId", platformId}, {"serverId", serverId}, {"name", userId}, {"authCode", authCode}});
  command()->call(GameCommand::LOGIN, rt::Handler(this, &TarvekGameWorld::loginHandler), args);
  rt::trace("连接成功");
}

void TarvekGameWorld::receiveClose(const std::string&) {
  rt::trace("关闭连接");
  // Before start-up has finished no later write would reconnect: the player is offered the retry instead.
  if (loginStarted_ && !allowReConnectToGameServer) offerLoginRetry();
}

void TarvekGameWorld::receiveIoError(const std::string&) {
  if (allowReConnectToGameServer) reConnectionToGameServer();
  else if (loginStarted_) offerLoginRetry();
  rt::trace("io错误");
}

void TarvekGameWorld::receiveSecurityError(const std::string&) { rt::trace("安全错误"); }

// ---- The login chain

bool TarvekGameWorld::chainGoesOn(const rt::Value& reply) {
  auto* rc = replyOf(reply);
  if (rc && rc->errno_ == 0) return true;
  // The alert hook has shown the error's text; before start-up has finished the player must have a way on.
  if (!allowReConnectToGameServer) offerLoginRetry();
  return false;
}

void TarvekGameWorld::offerLoginRetry() {
  hideBusy();
  // A close, the failed writes after it and a time-out can all come for one loss: one alert answers them.
  if (retryOffered_ || !alertController) return;
  retryOffered_ = true;
  alertController->showAlert(kLoginRetryText, rt::Handler(this, &TarvekGameWorld::retryLogin));
}

void TarvekGameWorld::retryLogin() {
  retryOffered_ = false;
  rt::trace("重新连接游戏服务器");
  connect();
}

void TarvekGameWorld::loginHandler(const rt::Value& reply, const rt::Value&) {
  if (!chainGoesOn(reply)) return;
  command()->call(GameCommand::CHARLENGTH_CONFIG_INFO, rt::Handler(this, &TarvekGameWorld::charLengthHandler));
}

void TarvekGameWorld::charLengthHandler(const rt::Value& reply, const rt::Value&) {
  if (!chainGoesOn(reply)) return;
  command()->call(GameCommand::OBTAIN_ROLE_LIST, rt::Handler(this, &TarvekGameWorld::roleListHandler));
}

void TarvekGameWorld::roleListHandler(const rt::Value& reply, const rt::Value&) {
  if (!chainGoesOn(reply)) return;
  const rt::Value& roles = replyOf(reply)->content;
  if (roles.length() == 0) {
    controllerContainer->playerController->getRoleName(rt::Handler(this, &TarvekGameWorld::onRoleName));
    return;
  }
  // Several roles are never offered: the first is chosen, as it came.
  command()->call(GameCommand::CHOOSE_ROLE, rt::Handler(this, &TarvekGameWorld::chooseRoleHandler), roles.at(0));
}

void TarvekGameWorld::onRoleName(const std::string& roleName, int sex, const std::string& inviteCode) {
  showBusy();
  command()->call(GameCommand::CREATE_ROLE, rt::Handler(this, &TarvekGameWorld::createRoleHandler),
                  rt::Value::object({{"roleName", roleName}, {"sex", sex}, {"inviteCode", inviteCode}}));
}

void TarvekGameWorld::createRoleHandler(const rt::Value& reply, const rt::Value&) {
  auto* rc = replyOf(reply);
  if (!rc || rc->errno_ != 0) {
    // The role-creation screen stays open; confirming it again sends the new values.
    hideBusy();
    return;
  }
  command()->call(GameCommand::OBTAIN_ROLE_LIST, rt::Handler(this, &TarvekGameWorld::roleListHandler));
}

void TarvekGameWorld::chooseRoleHandler(const rt::Value& reply, const rt::Value&) {
  if (!chainGoesOn(reply)) return;
  showBusy();
  command()->call(GameCommand::START_GAME, rt::Handler(this, &TarvekGameWorld::startGameHandler));
}

void TarvekGameWorld::startGameHandler(const rt::Value& reply, const rt::Value&) {
  if (!chainGoesOn(reply)) return;
  loginDoneAction.execute();
}

}  // namespace tarvek
