/*
 * Sits between the runtime socket and the registered listeners: socket events come in through one
 * handler and go out as NetworkEvents, while connect, close, writes and reads pass straight to the
 * socket. Listeners run synchronously inside emit, so a failed write has been reported by the time
 * sendBytes returns.
 */
#include "orvel/core/implement/NetworkServerManager.h"

#include "runtime/core/Trace.h"

namespace orvel {

NetworkServerManager::NetworkServerManager(rt::Loop& loop) : socket(loop) {
  socket.setListener([this](rt::Socket::Event e, const std::string& d) { onSocketEvent(e, d); });
}

void NetworkServerManager::connect(const std::string& host, uint16_t port) { socket.connect(host, port); }

void NetworkServerManager::close() { socket.close(); }

void NetworkServerManager::sendBytes(const rt::ByteArray& buffer) {
  if (!socket.write(buffer)) emit(NetworkEvent::IoError, "write failed: not connected");
}

void NetworkServerManager::readBytes(rt::ByteArray& buffer) { socket.readAvailable(buffer); }

void NetworkServerManager::emit(NetworkEvent event, const std::string& detail) {
  // Walks a copy, since a listener that adds another could reallocate the vector under the loop;
  // the newcomer first hears the next event.
  auto copy = listeners;
  for (auto& l : copy) l(event, detail);
}

void NetworkServerManager::onSocketEvent(rt::Socket::Event event, const std::string& detail) {
  switch (event) {
    case rt::Socket::Event::Connected: emit(NetworkEvent::Connect, detail); return;
    case rt::Socket::Event::Closed: emit(NetworkEvent::Close, detail); return;
    case rt::Socket::Event::Data: emit(NetworkEvent::SocketData, detail); return;
    case rt::Socket::Event::SecurityError: emit(NetworkEvent::SecurityError, detail); return;
    case rt::Socket::Event::IoError:
      // Only a failed write reaches the world; a refused or broken connection is noticed at the next write.
      rt::trace("game link: socket error: " + detail);
      return;
  }
}

}  // namespace orvel
