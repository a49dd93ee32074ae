#pragma once
// The framework's client world: owns the connection, the command channel, the store registry and the
// receive buffer; cuts the byte stream into frames and dispatches each decoded reply.
#include <cstdint>
#include <memory>
#include <string>

#include "orvel/core/implement/Command.h"
#include "orvel/core/implement/Data.h"
#include "orvel/core/implement/ResponseContent.h"
#include "orvel/core/interfaces/ICommandHandler.h"
#include "orvel/core/interfaces/INetworkServerManager.h"
#include "runtime/bytes/ByteArray.h"

namespace orvel {

class GameWorld : public ICommandHandler {
public:
  /// Longest body a frame may announce; anything longer (or 0 and below) breaks the stream.
  static constexpr int32_t kMaxFrameLength = 16 << 20;

  /// Without a connection given, a NetworkServerManager on the current loop.
  explicit GameWorld(std::unique_ptr<INetworkServerManager> networkServerManager = nullptr);
  ~GameWorld() override;
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  void sendConnect(const std::string& host, uint16_t port);
  void sendClose();
  /// Frames one request: its body's length, big-endian, then the body.
  void sendCommand(int code, const rt::Value& args) override;

  Command* command() { return &command_; }
  Data* data() { return &data_; }
  INetworkServerManager& networkServerManager() { return *networkServerManager_; }
  /// Unread bytes waiting for the rest of their frame.
  size_t bufferedBytes() const { return receivedBuffer.bytesAvailable(); }
  size_t bufferCapacityUsed() const { return receivedBuffer.length(); }

protected:
  virtual void receiveConnect(const std::string& detail);
  virtual void receiveClose(const std::string& detail);
  virtual void receiveIoError(const std::string& detail);
  virtual void receiveSecurityError(const std::string& detail);
  virtual rt::ByteArray encodeGameData(int code, const rt::Value& args);
  /// Decodes one body (it may be rewritten in place); null when the body is unusable.
  virtual ResponseContentPtr decodeGameData(rt::ByteArray& body);

private:
  void onNetworkEvent(NetworkEvent event, const std::string& detail);
  void receiveData();
  void dispatch(rt::ByteArray& body);

  std::unique_ptr<INetworkServerManager> networkServerManager_;
  Command command_;
  Data data_;
  rt::ByteArray receivedBuffer;
};

}  // namespace orvel
