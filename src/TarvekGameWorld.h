#pragma once
// The game's world: the wire codec of the game server and the reactions to connection events.
#include <cstdint>
#include <memory>
#include <string>

#include "orvel/game/GameWorld.h"

namespace tarvek {

class AlertController;

class TarvekGameWorld : public orvel::GameWorld {
public:
  /// Largest reply body after inflating; a body that would pass it is dropped.
  static constexpr size_t kMaxInflatedLength = 64u << 20;

  explicit TarvekGameWorld(std::unique_ptr<orvel::INetworkServerManager> networkServerManager = nullptr);

  /// Keeps the six login values (used again by every reconnection) and connects.
  void loginGame(const std::string& platformId, const std::string& serverId, const std::string& userId,
                 const std::string& authCode, const std::string& host, uint16_t port);
  /// The hook that sees every decoded message first.
  void setAlertController(AlertController* alert) { alertController = alert; }

  /// Compressed body bytes received so far.
  uint64_t receivedBodyBytes() const { return receivedTotal; }
  bool allowReConnectToGameServer = false;

protected:
  void receiveConnect(const std::string& detail) override;
  void receiveClose(const std::string& detail) override;
  void receiveIoError(const std::string& detail) override;
  void receiveSecurityError(const std::string& detail) override;
  rt::ByteArray encodeGameData(int code, const rt::Value& args) override;
  orvel::ResponseContentPtr decodeGameData(rt::ByteArray& body) override;

  /// The reply to LOGIN; the login chain continues from here.
  virtual void loginHandler(const rt::Value& reply, const rt::Value& param) {}
  /// Connects and logs in again with the kept values.
  virtual void reConnectionToGameServer() {}

  std::string platformId;
  std::string serverId;
  std::string userId;
  std::string authCode;
  std::string host;
  uint16_t port = 0;

private:
  AlertController* alertController = nullptr;
  uint64_t receivedTotal = 0;
};

}  // namespace tarvek
