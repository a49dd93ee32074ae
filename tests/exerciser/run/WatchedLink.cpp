/*
 * Carries the client's traffic to and from an inner NetworkServerManager, decoding frames for the
 * watcher's callbacks and counting bytes on the way. Events from the inner link enter at onEvent,
 * which updates the connection flags first and then calls the listeners. On SocketData a listener
 * is expected to call readBytes, which moves new bytes into incoming_ and hands over one whole
 * frame when there is one. onEvent then repeats SocketData for whole frames still waiting there.
 */
#include "exerciser/run/WatchedLink.h"

#include "orvel/core/implement/NetworkServerManager.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"

namespace exerciser {

namespace {
// Big-endian: the bytes 00 00 01 2C give 300. The casts come before the shifts so that a first
// byte of 0x80 or more does not land in the sign bit of an int.
uint32_t lengthAt(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
}  // namespace

WatchedLink::WatchedLink(Watcher watcher)
    : watcher_(std::move(watcher)), inner_(std::make_unique<orvel::NetworkServerManager>()) {
  inner_->addListener([this](orvel::NetworkEvent e, const std::string& d) { onEvent(e, d); });
}

WatchedLink::~WatchedLink() = default;

void WatchedLink::connect(const std::string& host, uint16_t port) {
  // Set before the inner call, so an outcome reported during that call is not overwritten
  // afterwards.
  connecting_ = true;
  connected_ = false;
  inner_->connect(host, port);
}

void WatchedLink::close() {
  connecting_ = false;
  // If a listener closes the link while onEvent is still handing out waiting frames, this ends
  // that loop.
  connected_ = false;
  incoming_.clear();
  inner_->close();
}

void WatchedLink::sendBytes(const rt::ByteArray& buffer) {
  // One call is one request frame (the world frames each request by itself).
  if (buffer.length() > 4 && watcher_.sent) {
    // The body after the four length bytes is plain AMF3, while replies are deflated as well. A
    // body that does not decode to an object goes unreported but is still sent below.
    auto decoded = rt::amf3::decode(buffer.data() + 4, buffer.length() - 4);
    if (decoded.ok() && decoded.value.isObject()) watcher_.sent(decoded.value["cmd"].toInt32(), decoded.value["args"]);
  }
  if (connected_) sent_ += buffer.length();
  inner_->sendBytes(buffer);
}

void WatchedLink::readBytes(rt::ByteArray& buffer) {
  rt::ByteArray arrived;
  inner_->readBytes(arrived);
  // Counts bytes as they leave the socket, so frames still waiting in incoming_ are already
  // included.
  read_ += arrived.length();
  incoming_.insert(incoming_.end(), arrived.data(), arrived.data() + arrived.length());
  // One frame per read, so a reply's handling is watched on its own however the bytes came in.
  size_t take = incoming_.size();
  // With frames of 12 and 18 bytes waiting, this call hands over 12 and the next one 18.
  if (auto n = frameLength(); n && *n <= incoming_.size()) take = *n;
  buffer.bytes().insert(buffer.bytes().end(), incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(take));
  // Copied before the erase, because the watcher's decoding needs the frame after incoming_ has
  // dropped it.
  std::vector<uint8_t> frame(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(take));
  incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(take));
  if (take >= 4 && watcher_.replies) {
    std::vector<int> codes;
    // A frame that does not inflate or decode leaves codes empty and the watcher uncalled. The
    // caller's buffer already has the bytes either way.
    if (auto inflated = rt::zlib::inflate(frame.data() + 4, frame.size() - 4, 64u << 20, nullptr)) {
      auto decoded = rt::amf3::decode(inflated->data(), inflated->size());
      if (decoded.ok() && decoded.value.isObject()) codes.push_back(decoded.value["cmd"].toInt32());
    }
    if (!codes.empty()) watcher_.replies(codes);
  }
}

std::optional<size_t> WatchedLink::frameLength() const {
  if (incoming_.size() < 4) return std::nullopt;
  uint32_t n = lengthAt(incoming_.data());
  // A length the world refuses: it drops the stream, so everything goes to it at once.
  if (n == 0 || n > (16u << 20)) return incoming_.size();
  // The four length bytes do not count themselves, so a length of 300 means a frame of 304.
  return size_t(n) + 4;
}

void WatchedLink::onEvent(orvel::NetworkEvent event, const std::string& detail) {
  switch (event) {
    case orvel::NetworkEvent::Connect:
      connecting_ = false;
      connected_ = true;
      // Bytes left from an earlier connection would otherwise be taken for the start of the new
      // stream's first frame.
      incoming_.clear();
      if (watcher_.connected) watcher_.connected();
      break;
    case orvel::NetworkEvent::Close:
    case orvel::NetworkEvent::IoError:
    case orvel::NetworkEvent::SecurityError:
      connecting_ = false;
      connected_ = false;
      incoming_.clear();
      break;
    case orvel::NetworkEvent::SocketData: break;
  }
  // A copy, so a listener that adds another during the call does not disturb the iteration; the
  // new one hears from the next event on.
  auto listeners = listeners_;
  for (auto& l : listeners) l(event, detail);
  if (event != orvel::NetworkEvent::SocketData) return;
  if (watcher_.dispatched) watcher_.dispatched();
  // The frames behind the one read go to the world in turn, in the same tick.
  while (connected_) {
    auto n = frameLength();
    if (!n || *n > incoming_.size()) break;
    for (auto& l : listeners) l(event, detail);
    if (watcher_.dispatched) watcher_.dispatched();
  }
}

}  // namespace exerciser
