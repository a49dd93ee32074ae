/*
 * Turns the connection's byte stream into replies, and requests into frames. Arriving bytes gather
 * in receivedBuffer, whose position marks the first unparsed byte between events; each complete
 * frame is decoded by a subclass hook, then offered to the stores and the command channel.
 * Requests pass through the encoding hook to the connection.
 */
#include "orvel/game/GameWorld.h"

#include "orvel/core/implement/NetworkServerManager.h"
#include "orvel/exception/IllegalStateException.h"
#include "orvel/exception/UnsupportedOperationException.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Trace.h"

namespace orvel {

GameWorld::GameWorld(std::unique_ptr<INetworkServerManager> networkServerManager)
    : networkServerManager_(networkServerManager ? std::move(networkServerManager)
                                                 : std::make_unique<NetworkServerManager>()),
      command_(this) {
  networkServerManager_->addListener([this](NetworkEvent e, const std::string& d) { onNetworkEvent(e, d); });
}

GameWorld::~GameWorld() = default;

void GameWorld::onNetworkEvent(NetworkEvent event, const std::string& detail) {
  switch (event) {
    case NetworkEvent::Connect:
      // A half frame of an earlier stream must never prefix the new one.
      receivedBuffer.clear();
      receiveConnect(detail);
      return;
    case NetworkEvent::Close:
      receivedBuffer.clear();
      receiveClose(detail);
      return;
    case NetworkEvent::IoError: receiveIoError(detail); return;
    case NetworkEvent::SecurityError: receiveSecurityError(detail); return;
    case NetworkEvent::SocketData: receiveData(); return;
  }
  throw IllegalStateException();
}

// A subclass must override each hook its traffic reaches: these defaults throw when called, not
// when the world is built.
void GameWorld::receiveConnect(const std::string&) { throw UnsupportedOperationException(); }
void GameWorld::receiveClose(const std::string&) { throw UnsupportedOperationException(); }
void GameWorld::receiveIoError(const std::string&) { throw UnsupportedOperationException(); }
void GameWorld::receiveSecurityError(const std::string&) { throw UnsupportedOperationException(); }
rt::ByteArray GameWorld::encodeGameData(int, const rt::Value&) { throw UnsupportedOperationException(); }
ResponseContentPtr GameWorld::decodeGameData(rt::ByteArray&) { throw UnsupportedOperationException(); }

void GameWorld::sendConnect(const std::string& host, uint16_t port) { networkServerManager_->connect(host, port); }

void GameWorld::sendClose() { networkServerManager_->close(); }

void GameWorld::sendCommand(int code, const rt::Value& args) {
  rt::ByteArray body = encodeGameData(code, args);
  rt::ByteArray frame;
  // A 10-byte body leaves as 14 bytes, prefix and body in one write.
  frame.writeInt(static_cast<int32_t>(body.length()));
  frame.writeBytes(body);
  networkServerManager_->sendBytes(frame);
}

void GameWorld::receiveData() {
  // Reclaims parsed bytes before more are read in: with unread bytes left, position 70 of 100
  // compacts the buffer, position 50 leaves it alone.
  if (receivedBuffer.bytesAvailable() == 0) {
    receivedBuffer.clear();
  } else if (receivedBuffer.position() > receivedBuffer.length() / 2) {
    // A session that keeps ending mid-frame would otherwise grow the buffer without bound.
    receivedBuffer.compact();
  }
  // Taken after compacting, which may move the position, and restored because the read must not
  // change where parsing resumes.
  size_t position = receivedBuffer.position();
  networkServerManager_->readBytes(receivedBuffer);
  receivedBuffer.setPosition(position);

  while (receivedBuffer.bytesAvailable() > 4) {
    int32_t length = receivedBuffer.readInt();
    // Must come before the casts below: a negative length would turn into a huge size_t and wait
    // for bytes forever.
    if (length <= 0 || length > kMaxFrameLength) {
      rt::trace("game link: frame length " + std::to_string(length) + " at byte " +
                std::to_string(receivedBuffer.position() - 4) + " breaks the stream; dropping " +
                std::to_string(receivedBuffer.bytesAvailable() + 4) + " buffered bytes and closing");
      receivedBuffer.clear();
      networkServerManager_->close();
      return;
    }
    // The rest has yet to arrive: with 10 bytes buffered for a 20-byte body, 6 follow the prefix,
    // so the position steps back 4 and the next data event reads the length again.
    if (receivedBuffer.bytesAvailable() < static_cast<size_t>(length)) {
      receivedBuffer.setPosition(receivedBuffer.position() - 4);
      break;
    }
    rt::ByteArray body(receivedBuffer.readRaw(static_cast<size_t>(length)), static_cast<size_t>(length));
    dispatch(body);
  }
}

void GameWorld::dispatch(rt::ByteArray& body) {
  ResponseContentPtr rc;
  // A body that fails to decode must not strand the frames behind it in the buffer.
  rt::guarded("game link: decoding a reply body", [&] { rc = decodeGameData(body); });
  // Also null after a throw; only this frame is dropped.
  if (!rc) return;
  // Each store, observer and callback is a handler boundary of its own.
  rt::Value reply(rc);
  // Stores go first, so observers and callbacks run after the stores have handled the same reply.
  data_.handleData(rc->code, reply);
  command_.handleData(rc->code, reply);
}

}  // namespace orvel
