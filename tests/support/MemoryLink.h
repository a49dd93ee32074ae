#pragma once
// A connection without a socket: the test hands bytes in as arrivals and reads what the world wrote.
#include <string>
#include <vector>

#include "orvel/core/interfaces/INetworkServerManager.h"

namespace testsupport {

class MemoryLink : public orvel::INetworkServerManager {
public:
  void connect(const std::string& host, uint16_t port) override;
  void close() override;
  void sendBytes(const rt::ByteArray& buffer) override;
  void readBytes(rt::ByteArray& buffer) override;
  void addListener(Listener listener) override { listeners.push_back(std::move(listener)); }

  /// Bytes arriving from the server: kept until read, then the data event.
  void arrive(const std::vector<uint8_t>& bytes);
  void arrive(const uint8_t* p, size_t n);
  /// Any event, as the socket would pass it on.
  void emit(orvel::NetworkEvent event, const std::string& detail = "");

  bool connected = false;
  std::string host;
  uint16_t port = 0;
  int closes = 0;
  std::vector<std::vector<uint8_t>> written;

private:
  std::vector<Listener> listeners;
  std::vector<uint8_t> pending;
};

}  // namespace testsupport
