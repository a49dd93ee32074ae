#pragma once
#include <vector>

#include "orvel/core/interfaces/INetworkServerManager.h"
#include "runtime/net/Socket.h"

namespace orvel {

/// The game-server socket: passes its events on and turns a failed write into an IoError event.
/// The socket's own I/O errors (refused or broken connections) are only traced.
class NetworkServerManager : public INetworkServerManager {
public:
  explicit NetworkServerManager(rt::Loop& loop = rt::Loop::current());

  void connect(const std::string& host, uint16_t port) override;
  void close() override;
  void sendBytes(const rt::ByteArray& buffer) override;
  void readBytes(rt::ByteArray& buffer) override;
  void addListener(Listener listener) override { listeners.push_back(std::move(listener)); }

private:
  void emit(NetworkEvent event, const std::string& detail);
  void onSocketEvent(rt::Socket::Event event, const std::string& detail);

  std::vector<Listener> listeners;
  rt::Socket socket;
};

}  // namespace orvel
