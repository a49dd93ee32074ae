#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/bytes/ByteArray.h"

namespace orvel {

/// The five events of the game-server connection.
enum class NetworkEvent { Connect, Close, IoError, SecurityError, SocketData };

/// The game-server socket as the world sees it: connect, close, whole-buffer writes, reads of what arrived.
class INetworkServerManager {
public:
  using Listener = std::function<void(NetworkEvent, const std::string& detail)>;

  virtual ~INetworkServerManager() = default;
  virtual void connect(const std::string& host, uint16_t port) = 0;
  virtual void close() = 0;
  /// A failed write is not raised: it is reported as an IoError event.
  virtual void sendBytes(const rt::ByteArray& buffer) = 0;
  /// Appends every byte that has arrived and not been read to the end of buffer.
  virtual void readBytes(rt::ByteArray& buffer) = 0;
  virtual void addListener(Listener listener) = 0;
};

}  // namespace orvel
