/*
 * Keeps traffic in two stores: arrivals wait in `pending` until a listener reads them, and each
 * buffer sent while connected is kept in `written`.
 */
#include "support/MemoryLink.h"

namespace testsupport {

void MemoryLink::connect(const std::string& h, uint16_t p) {
  host = h;
  port = p;
  connected = true;
  emit(orvel::NetworkEvent::Connect);
}

void MemoryLink::close() {
  ++closes;
  connected = false;
  pending.clear();
}

void MemoryLink::sendBytes(const rt::ByteArray& buffer) {
  if (!connected) {
    emit(orvel::NetworkEvent::IoError, "not connected");
    return;
  }
  written.push_back(buffer.bytes());
}

void MemoryLink::readBytes(rt::ByteArray& buffer) {
  // Appends at the end and then restores the position, so the reader goes on where it stood.
  size_t position = buffer.position();
  buffer.setPosition(buffer.length());
  buffer.writeBytes(pending.data(), pending.size());
  buffer.setPosition(position);
  pending.clear();
}

void MemoryLink::arrive(const std::vector<uint8_t>& bytes) { arrive(bytes.data(), bytes.size()); }

void MemoryLink::arrive(const uint8_t* p, size_t n) {
  pending.insert(pending.end(), p, p + n);
  emit(orvel::NetworkEvent::SocketData);
}

void MemoryLink::emit(orvel::NetworkEvent event, const std::string& detail) {
  // Iterates over a copy, so a listener can add another without disturbing the loop.
  auto copy = listeners;
  for (auto& l : copy) l(event, detail);
}

}  // namespace testsupport
