#pragma once
// The game's world: the wire codec of the game server, the containers and stores, the login chain, the
// start-up fetch with the post-start chain, and reconnection after a failed write. TarvekGameWorld.cpp holds
// the wiring; each seam has a file of its own (Codec, Login, StartUp, Reconnection).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Stores.h"
#include "orvel/game/GameWorld.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace rt {
class Container;
}

namespace tarvek {

class AlertController;
class WindowContainer;
class ResourceContainer;
class ControllerContainer;

class TarvekGameWorld : public orvel::GameWorld {
public:
  /// Largest reply body after inflating; a body that would pass it is dropped.
  static constexpr size_t kMaxInflatedLength = 64u << 20;
  static constexpr double kReconnectDelayMs = 100;
  /// A connection not made by then counts as a server that cannot be reached.
  static constexpr double kConnectLimitMs = 7000;
  static constexpr const char* kLoginRetryText = "连接游戏服务器失败,是否重试?";
  static constexpr const char* kFetchRetryText = "获取游戏数据失败,是否重试?";

  /// One request of the start-up fetch.
  struct FetchRequest {
    int code;
    rt::Value args;
  };
  /// The 57 requests of the start-up fetch, in sending order.
  static const std::vector<FetchRequest>& startupRequests();

  /// Builds the containers (and with them every controller), registers the stores and adds the window
  /// container to root (when given). Without a connection given, one on the current loop.
  explicit TarvekGameWorld(rt::Container* root = nullptr,
                           std::unique_ptr<orvel::INetworkServerManager> networkServerManager = nullptr);
  ~TarvekGameWorld() override;

  /// Loads the package "loader", then the default resource group, then runs done.
  void loadNecessaryAssets(const rt::Handler& done);
  /// Hands the sign-in to the sign-in module: callback(account id, host, port, auth code) on success.
  void getUserIdAndServerInfoByPlatformId(const rt::Handler& callback);
  /// Keeps the six login values (used again by every reconnection) and connects.
  void loginGame(const std::string& platformId, const std::string& serverId, const std::string& userId,
                 const std::string& authCode, const std::string& host, uint16_t port);
  /// From now on a failed write starts a reconnection.
  void startReConnectionToGameServer() { allowReConnectToGameServer = true; }

  /// The hook that sees every decoded message first (the alert controller unless replaced).
  void setAlertController(AlertController* alert) { alertController = alert; }

  WindowContainer& windowContainer() { return *windowContainer_; }
  ResourceContainer& resourceContainer() { return *resourceContainer_; }
  ControllerContainer* controllerContainer = nullptr;
  Stores& stores() { return stores_; }

  /// Compressed body bytes received so far.
  uint64_t receivedBodyBytes() const { return receivedTotal; }
  int fetchRequestsSent() const { return fetchSent_; }
  int fetchRepliesCounted() const { return fetchCounted_; }
  /// From the failed write until the new connection is made (or given up).
  bool reconnecting() const { return reconnecting_; }
  bool allowReConnectToGameServer = false;

protected:
  void receiveConnect(const std::string& detail) override;
  void receiveClose(const std::string& detail) override;
  void receiveIoError(const std::string& detail) override;
  void receiveSecurityError(const std::string& detail) override;
  rt::ByteArray encodeGameData(int code, const rt::Value& args) override;
  orvel::ResponseContentPtr decodeGameData(rt::ByteArray& body) override;

  /// The reply to LOGIN; the login chain continues from here.
  virtual void loginHandler(const rt::Value& reply, const rt::Value& param);
  /// Starts a reconnection: busy overlay, then connecting again with the kept values 100 ms later.
  /// One at a time: a failed write while one is under way starts no second one.
  virtual void reConnectionToGameServer();

  std::string platformId;
  std::string serverId;
  std::string userId;
  std::string authCode;
  std::string host;
  uint16_t port = 0;

private:
  // The login chain, one step per reply.
  void charLengthHandler(const rt::Value& reply, const rt::Value& param);
  void roleListHandler(const rt::Value& reply, const rt::Value& param);
  void onRoleName(const std::string& roleName, int sex, const std::string& inviteCode);
  void createRoleHandler(const rt::Value& reply, const rt::Value& param);
  void chooseRoleHandler(const rt::Value& reply, const rt::Value& param);
  void startGameHandler(const rt::Value& reply, const rt::Value& param);
  /// False when the chain stops at this reply (and offers a retry on the first login).
  bool chainGoesOn(const rt::Value& reply);
  void offerLoginRetry();
  void retryLogin();
  void connect();
  void connectTimedOut();

  // The start-up fetch and the post-start chain.
  void startupFetch();
  void fetchHandler(const rt::Value& reply, const rt::Value& param);
  void reportRole(const rt::Value& hero);
  void offerFetchRetryWhenAllAnswered();
  void retryFetch();
  void resendFetch();
  /// The login-done action of a login run again before start-up has finished.
  void resumeStartUp();
  void startPostStartChain();
  void initUnlock();
  void initSystemSet();
  void initStory();
  void finishStartUp();

  // Reconnection and preload.
  void reconnectTimerFired();
  void reconnectLoginDone();
  void loaderPackageLoaded(const rt::Value& content);
  void defaultGroupLoaded();

  /// The world's own steps share one wait on the overlay: raised once, released once.
  void showBusy();
  void hideBusy();
  void clearTimer(rt::TimerId& id);
  rt::TimerId after(double ms, void (TarvekGameWorld::*fn)());

  std::shared_ptr<WindowContainer> windowContainer_;
  std::unique_ptr<ResourceContainer> resourceContainer_;
  std::unique_ptr<ControllerContainer> controllerContainer_;
  Stores stores_;
  AlertController* alertController = nullptr;
  uint64_t receivedTotal = 0;

  rt::Handler loginDoneAction;
  rt::Handler startupDoneAction;
  rt::Handler preloadHandler;
  int fetchSent_ = 0;
  int fetchCounted_ = 0;
  int fetchFailed_ = 0;
  std::vector<FetchRequest> fetchOutstanding_;
  bool fetchStarted_ = false;
  bool postStartStarted_ = false;
  bool roleReported_ = false;
  bool loginStarted_ = false;
  /// A retry alert is queued and not yet answered.
  bool retryOffered_ = false;
  /// The post-start step waiting for the server, run again when a lost connection was restored.
  void (TarvekGameWorld::*waitingStep_)() = nullptr;
  bool reconnecting_ = false;
  rt::TimerId reconnectTimer_ = 0;
  rt::TimerId connectTimer_ = 0;
  uint64_t busyWait_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
