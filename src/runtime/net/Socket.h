#pragma once
// An asynchronous TCP client socket on the loop; its events reach the listener in the loop's tick order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/bytes/ByteArray.h"
#include "runtime/core/Loop.h"

namespace rt {

/// One object serves any number of connections in turn. It must be destroyed before its loop.
class Socket {
public:
  enum class Event { Connected, Closed, Data, IoError, SecurityError };
  using Listener = std::function<void(Event, const std::string& detail)>;

  explicit Socket(Loop& loop = Loop::current());
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  void setListener(Listener l);

  /// Resolves host without blocking the loop, then connects; a previous connection is closed first (no event).
  /// Connected follows on success; IoError when the name does not resolve or the connection is refused.
  void connect(const std::string& host, uint16_t port);
  bool connected() const;

  /// Queues the bytes; they leave in order even when the kernel takes them in parts.
  /// When not connected: returns false and raises IoError before returning.
  bool write(const uint8_t* p, size_t n);
  bool write(const ByteArray& b) { return write(b.data(), b.length()); }

  /// Appends every arrived, unread byte to the end of out (its position untouched); returns the count.
  size_t readAvailable(ByteArray& out);
  /// Arrived bytes not read yet.
  size_t bytesAvailable() const;

  /// Closes the connection or stops a pending connect; raises no Closed event. Unread bytes are dropped.
  void close();

private:
  struct State;
  std::shared_ptr<State> s_;
};

}  // namespace rt
