#pragma once
// The game server connection as the exerciser sees it: a real socket underneath, with every request and reply
// named as it passes, and byte counts for telling when nothing is on the wire.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvel/core/interfaces/INetworkServerManager.h"
#include "runtime/core/Value.h"

namespace exerciser {

class WatchedLink : public orvel::INetworkServerManager {
public:
  struct Watcher {
    /// A request frame leaves.
    std::function<void(int code, const rt::Value& args)> sent;
    /// A reply frame read, before the world dispatches it.
    std::function<void(const std::vector<int>& codes)> replies;
    /// The world's handling of those replies is over.
    std::function<void()> dispatched;
    /// A new connection is made.
    std::function<void()> connected;
  };

  explicit WatchedLink(Watcher watcher);
  ~WatchedLink() override;

  void connect(const std::string& host, uint16_t port) override;
  void close() override;
  void sendBytes(const rt::ByteArray& buffer) override;
  void readBytes(rt::ByteArray& buffer) override;
  void addListener(Listener listener) override { listeners_.push_back(std::move(listener)); }

  /// A connect is under way (its outcome not reported yet).
  bool connecting() const { return connecting_; }
  uint64_t bytesSent() const { return sent_; }
  uint64_t bytesRead() const { return read_; }

private:
  void onEvent(orvel::NetworkEvent event, const std::string& detail);
  /// The bytes of the next whole frame waiting, if its length has come.
  std::optional<size_t> frameLength() const;

  Watcher watcher_;
  std::unique_ptr<orvel::INetworkServerManager> inner_;
  std::vector<Listener> listeners_;
  std::vector<uint8_t> incoming_;
  bool connecting_ = false;
  bool connected_ = false;
  uint64_t sent_ = 0;
  uint64_t read_ = 0;
};

}  // namespace exerciser
