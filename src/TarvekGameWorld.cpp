#include "TarvekGameWorld.h"

#include "GlobalData.h"
#include "container/ControllerContainer.h"
#include "container/ResourceContainer.h"
#include "container/WindowContainer.h"
#include "core/GameCommand.h"
#include "module/alert/AlertController.h"
#include "module/guide/GuideController.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerController.h"
#include "module/sound/SoundController.h"
#include "module/story/StoryController.h"
#include "module/systemSet/SystemSetController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/ObserverController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Container.h"

namespace tarvek {

namespace {
orvel::ResponseContent* replyOf(const rt::Value& reply) { return orvel::ResponseContent::from(reply); }
}  // namespace

const std::vector<TarvekGameWorld::FetchRequest>& TarvekGameWorld::startupRequests() {
  using G = GameCommand;
  static const std::vector<FetchRequest> requests = {
      {G::CARD_CONFIG_INFO, nullptr},
      {G::TROOP_CONFIG_INFO, nullptr},
      {G::RUNE_CONFIG_INFO, nullptr},
      {G::SHOP_CONFIG_INFO, nullptr},
      {G::FANE_CONFIG_INFO, nullptr},
      {G::HERO_CONFIG_INFO, nullptr},
      {G::TOWER_CONFIG_INFO, nullptr},
      {G::SKILL_CONFIG_INFO, nullptr},
      {G::CARD_REFRESH_CONFIG_INFO, nullptr},
      {G::CARD_EVOLVE_CONFIG_INFO, nullptr},
      {G::MAP_DUNGEON_BATTLE_CONFIG_INFO, nullptr},
      {G::MAP_DUNGEON_CONFIG_INFO, nullptr},
      {G::TOWER_LAYER_CONFIG_INFO, nullptr},
      {G::CARD_STRENGTHEN_SELL_CONFIG_INFO, nullptr},
      {G::BEAUTY_CONFIG_INFO, nullptr},
      {G::ARENA_CONFIG_INFO, nullptr},
      {G::CURRENCY_EXCHANGE_CONFIG_INFO, nullptr},
      {G::SIGN_CONFIG_INFO, nullptr},
      {G::ROBBER_GLOBAL_CONFIG_INFO, nullptr},
      {G::ROBBER_CONFIG_INFO, nullptr},
      {G::ROCKY_CONFIG_INFO, nullptr},
      {G::FANE_EXCHANGE_CONFIG_INFO, nullptr},
      {G::ROCKY_GLOBAL_CONFIG_INFO, nullptr},
      {G::HERO_LEVEL_REWARD_CONFIG_INFO, nullptr},
      {G::RECHARGE_REWARD_CONFIG_INFO, nullptr},
      {G::BEAUTY_TRAIN_CONFIG_INFO, nullptr},
      {G::FREEDOM_LEARN_CONFIG_INFO, nullptr},
      {G::CROPS_CONFIG_INFO, nullptr},
      {G::CROPS_SCIENCE_CONFIG_INFO, nullptr},
      {G::CROPS_TRIBUTE_CONFIG_INFO, nullptr},
      {G::FREEDOM_LEARN_INTEGRALEXCHANGE_CONFIG_INFO, nullptr},
      {G::SYSTEM_NOTICE_CONFIG_INFO, nullptr},
      {G::ACHIEVEMENT_CONFIG_INFO, nullptr},
      {G::TERRITORY_GLOBAL_CONFIG_INFO, nullptr},
      {G::TERRITORY_CONFIG_INFO, nullptr},
      {G::TURNTABLE_CONFIG_INFO, nullptr},
      {G::RECHARGE_CONFIG_INFO, nullptr},
      {G::LEVEL_OPEN_CONFIG_INFO, nullptr},
      {G::CLIENT_CONFIG_INFO, "model"},
      {G::CLIENT_CONFIG_INFO, "story"},
      {G::CLIENT_CONFIG_INFO, "helpupdate"},
      {G::MAILBOX_CONFIG_INFO, nullptr},
      {G::SIGN_GET_INFO, nullptr},
      {G::TROOP_GET_INFO, nullptr},
      {G::HERO_GET_INFO, nullptr},
      {G::CLOCK_GET_TIME, nullptr},
      {G::GIFT_CONFIG_INFO, nullptr},
      {G::VIP_CONFIG_INFO, nullptr},
      {G::BROCADEBOX_CONFIG_INFO, nullptr},
      {G::FIGHTTIP_CONFIG_INFO, nullptr},
      {G::FIGHTTIP_GROUP_CONFIG_INFO, nullptr},
      {G::FIGHTTIP_RULE_CONFIG_INFO, nullptr},
      {G::FRIENDINVITE_CONFIG_INFO, nullptr},
      {G::CLOCK_GET_SERVER_OPEN_TIME, nullptr},
      {G::MONTHCARD_CONFIG_INFO, nullptr},
      {G::TOWER_GLOBAL_CONFIG_INFO, nullptr},
      {G::MAP_DUNGEON_GLOBAL_CONFIG_INFO, nullptr},
  };
  return requests;
}

TarvekGameWorld::TarvekGameWorld(rt::Container* root,
                                 std::unique_ptr<orvel::INetworkServerManager> networkServerManager)
    : orvel::GameWorld(std::move(networkServerManager)),
      windowContainer_(std::make_shared<WindowContainer>()),
      resourceContainer_(std::make_unique<ResourceContainer>()) {
  controllerContainer_ =
      std::make_unique<ControllerContainer>(command(), data(), windowContainer_.get(), resourceContainer_.get());
  controllerContainer = controllerContainer_.get();
  alertController = controllerContainer->alertController;
  stores_.registerInto(*data());
  if (root) root->addChild(windowContainer_);
}

TarvekGameWorld::~TarvekGameWorld() {
  clearTimer(reconnectTimer_);
  clearTimer(connectTimer_);
  // The container clears the renderer manager and the model facade; the platform context is cleared here.
  if (PlatformInterfaceManager::controllerContainer == controllerContainer)
    PlatformInterfaceManager::controllerContainer = nullptr;
}

// ---- Timers and the busy overlay

void TarvekGameWorld::clearTimer(rt::TimerId& id) {
  if (id && rt::Loop::hasCurrent()) rt::Loop::current().clearTimer(id);
  id = 0;
}

rt::TimerId TarvekGameWorld::after(double ms, void (TarvekGameWorld::*fn)()) {
  rt::LifetimeRef alive = alive_;
  return rt::Loop::current().setTimeout(ms, [this, alive, fn] {
    if (!alive.expired()) (this->*fn)();
  });
}

void TarvekGameWorld::showBusy() { controllerContainer->loaderController->show(); }

void TarvekGameWorld::hideBusy() { controllerContainer->loaderController->hide(); }

// ---- Preload and sign-in

void TarvekGameWorld::loadNecessaryAssets(const rt::Handler& done) {
  preloadHandler = done;
  controllerContainer->loaderController->loadUrl(GlobalData::preLoadFileLoaderUrl,
                                                 rt::Handler(this, &TarvekGameWorld::loaderPackageLoaded));
}

void TarvekGameWorld::loaderPackageLoaded(const rt::Value&) {
  std::vector<std::string> group = LoadType::getResURlByType(LoadType::TYPE_DEFAULT);
  controllerContainer->loaderController->loadUrlList(group, rt::Handler(this, &TarvekGameWorld::defaultGroupLoaded));
}

void TarvekGameWorld::defaultGroupLoaded() { preloadHandler.execute(); }

void TarvekGameWorld::getUserIdAndServerInfoByPlatformId(const rt::Handler& callback) {
  controllerContainer->playerController->getUserIdAndServerInfoByPlatformId(callback);
}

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

// ---- The start-up fetch

void TarvekGameWorld::startupFetch() {
  fetchStarted_ = true;
  // A login run again before start-up has finished picks up where this one stopped.
  loginDoneAction = rt::Handler(this, &TarvekGameWorld::resumeStartUp);
  startupDoneAction = rt::Handler(this, &TarvekGameWorld::startReConnectionToGameServer);
  showBusy();
  fetchSent_ = 0;
  fetchCounted_ = 0;
  fetchFailed_ = 0;
  fetchOutstanding_ = startupRequests();
  rt::Handler handler(this, &TarvekGameWorld::fetchHandler);
  for (const auto& r : startupRequests()) {
    command()->call(r.code, handler, r.args);
    ++fetchSent_;
  }
  rt::trace("start");
}

void TarvekGameWorld::fetchHandler(const rt::Value& reply, const rt::Value&) {
  auto* rc = replyOf(reply);
  if (!rc) return;
  if (rc->errno_ != 0) {
    ++fetchFailed_;
    offerFetchRetryWhenAllAnswered();
    return;
  }
  // The three client-record requests share a code; each reply names its own type.
  auto matches = [&](const FetchRequest& r, bool byType) {
    return r.code == rc->code && (!byType || r.args.str() == rc->content["type"].toString());
  };
  auto it = std::find_if(fetchOutstanding_.begin(), fetchOutstanding_.end(),
                         [&](const FetchRequest& r) { return matches(r, r.args.isString()); });
  if (it == fetchOutstanding_.end())
    it = std::find_if(fetchOutstanding_.begin(), fetchOutstanding_.end(),
                      [&](const FetchRequest& r) { return matches(r, false); });
  if (it != fetchOutstanding_.end()) fetchOutstanding_.erase(it);

  if (rc->code == GameCommand::HERO_GET_INFO && !roleReported_) reportRole(rc->content);
  ++fetchCounted_;
  if (fetchCounted_ == fetchSent_) {
    if (!postStartStarted_) startPostStartChain();
    return;
  }
  offerFetchRetryWhenAllAnswered();
}

void TarvekGameWorld::reportRole(const rt::Value& hero) {
  roleReported_ = true;
  PlatformInterfaceManager::roleName = hero["name"].toString();
  PlatformInterfaceManager::roleLevel = hero["level"].toInt32();
  if (auto& platform = PlatformInterfaceManager::platformInterface)
    platform->intoGame(PlatformInterfaceManager::roleId, PlatformInterfaceManager::roleName,
                       PlatformInterfaceManager::roleLevel, PlatformInterfaceManager::serverId,
                       PlatformInterfaceManager::serverName);
}

void TarvekGameWorld::offerFetchRetryWhenAllAnswered() {
  // Offered once every reply is in, so the requests still outstanding are exactly the failed ones.
  if (fetchFailed_ == 0 || fetchCounted_ + fetchFailed_ < fetchSent_) return;
  hideBusy();
  if (retryOffered_ || !alertController) return;
  retryOffered_ = true;
  alertController->showAlert(kFetchRetryText, rt::Handler(this, &TarvekGameWorld::retryFetch));
}

void TarvekGameWorld::retryFetch() {
  retryOffered_ = false;
  resendFetch();
}

void TarvekGameWorld::resendFetch() {
  fetchFailed_ = 0;
  showBusy();
  rt::Handler handler(this, &TarvekGameWorld::fetchHandler);
  for (const auto& r : std::vector<FetchRequest>(fetchOutstanding_)) command()->call(r.code, handler, r.args);
}

void TarvekGameWorld::resumeStartUp() {
  if (allowReConnectToGameServer) {
    hideBusy();
    return;
  }
  if (!postStartStarted_) {
    // Only what has not been answered with success yet goes out again.
    resendFetch();
    return;
  }
  // The step whose reply was lost asks again; loading the sounds needs no server and goes on by itself.
  if (waitingStep_) (this->*waitingStep_)();
}

// ---- The post-start chain: each step starts when the previous one calls back

void TarvekGameWorld::startPostStartChain() {
  postStartStarted_ = true;
  waitingStep_ = nullptr;
  controllerContainer->soundController->load(rt::Handler(this, &TarvekGameWorld::initUnlock));
}

void TarvekGameWorld::initUnlock() {
  waitingStep_ = &TarvekGameWorld::initUnlock;
  controllerContainer->unlockController->init(rt::Handler(this, &TarvekGameWorld::initSystemSet));
}

void TarvekGameWorld::initSystemSet() {
  waitingStep_ = &TarvekGameWorld::initSystemSet;
  controllerContainer->systemSetController->init(rt::Handler(this, &TarvekGameWorld::initStory));
}

void TarvekGameWorld::initStory() {
  waitingStep_ = &TarvekGameWorld::initStory;
  controllerContainer->storyController->init(rt::Handler(this, &TarvekGameWorld::finishStartUp));
}

void TarvekGameWorld::finishStartUp() {
  waitingStep_ = nullptr;
  controllerContainer->guideContriller->judgeLoginGuide();
  hideBusy();
  controllerContainer->observerController->registerObservers();
  startupDoneAction.execute();
}

// ---- Reconnection

void TarvekGameWorld::reConnectionToGameServer() {
  if (reconnecting_) return;
  reconnecting_ = true;
  showBusy();
  clearTimer(reconnectTimer_);
  reconnectTimer_ = after(kReconnectDelayMs, &TarvekGameWorld::reconnectTimerFired);
}

void TarvekGameWorld::reconnectTimerFired() {
  reconnectTimer_ = 0;
  rt::trace("开始断线重连");
  loginDoneAction = rt::Handler(this, &TarvekGameWorld::reconnectLoginDone);
  connect();
}

void TarvekGameWorld::reconnectLoginDone() { hideBusy(); }

// ---- The codec

rt::ByteArray TarvekGameWorld::encodeGameData(int code, const rt::Value& args) {
  rt::Value request = rt::Value::object({{"cmd", code}, {"args", args.isNullish() ? rt::Value::null() : args}});
  return rt::amf3::encode(request);
}

orvel::ResponseContentPtr TarvekGameWorld::decodeGameData(rt::ByteArray& body) {
  size_t length = body.length();
  receivedTotal += length;
  std::string error;
  auto inflated = rt::zlib::inflate(body.data(), length, kMaxInflatedLength, &error);
  if (!inflated) {
    rt::trace("game link: reply body of " + std::to_string(length) + " bytes skipped, it does not inflate: " + error);
    return nullptr;
  }
  body = rt::ByteArray(std::move(*inflated));
  auto decoded = rt::amf3::decode(body.data(), body.length());
  if (!decoded.ok() || !decoded.value.isObject()) {
    rt::trace("game link: reply body of " + std::to_string(length) + " bytes skipped, " +
              (decoded.ok() ? std::string("it is not an object") : "it does not decode: " + decoded.error));
    return nullptr;
  }
  const rt::Value& v = decoded.value;
  int32_t code = v["cmd"].toInt32();
  int32_t errorNo = v["errno"].toInt32();
  rt::trace(std::to_string(code) + " " + std::to_string(receivedTotal) + " " + std::to_string(length));
  if (alertController) alertController->showWindow(errorNo);
  return std::make_shared<orvel::ResponseContent>(code, errorNo, v["content"]);
}

}  // namespace tarvek
