#include "runtime/net/Socket.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <array>
#include <csignal>
#include <mutex>
#include <vector>

#include "runtime/core/Trace.h"

namespace rt {

using asio::ip::tcp;

// Completion handlers only record what happened and post the event: user code always runs from the loop's tick.
// Handlers keep the state alive (their buffers live in it) and carry the generation of their connection, so a
// completion of an earlier connection does nothing. Posted events hold the state weakly and carry the epoch,
// which only our own close, a new connect or the destruction moves on: the listener never hears of an old
// connection, yet a peer's close still arrives after the data that came before it.
struct Socket::State : std::enable_shared_from_this<Socket::State> {
  enum class Phase { Idle, Resolving, Connecting, Open };

  explicit State(Loop& l) : loop(l), resolver(l.io()), sock(l.io()) {}

  Loop& loop;
  tcp::resolver resolver;
  tcp::socket sock;
  Listener listener;
  Phase phase = Phase::Idle;
  uint64_t generation = 0;  // of the asio connection
  uint64_t epoch = 0;       // of what the listener may still hear
  bool gone = false;        // the Socket object was destroyed
  std::string peer;         // host:port, for the event texts

  std::vector<uint8_t> unread;
  std::array<uint8_t, 64 * 1024> chunk{};
  bool dataPosted = false;

  std::vector<uint8_t> sending;  // in flight
  std::vector<uint8_t> queued;   // written while a send was in flight
  bool writing = false;

  void emitNow(Event e, const std::string& detail) {
    if (gone || !listener) return;
    auto keep = shared_from_this();  // the listener may destroy the Socket
    Listener l = listener;
    l(e, detail);
  }

  void post(Event e, std::string detail) {
    std::weak_ptr<State> weak = weak_from_this();
    uint64_t at = epoch;
    loop.post([weak, at, e, detail = std::move(detail)] {
      auto s = weak.lock();
      if (!s || s->gone || s->epoch != at) return;
      if (e == Event::Data) {
        s->dataPosted = false;
        if (s->unread.empty()) return;  // already read in an earlier event
      }
      s->emitNow(e, detail);
    });
  }

  // Stops the connection. Our own close also forgets its unread bytes and its pending events.
  void shut(bool ours) {
    ++generation;
    asio::error_code ignored;
    resolver.cancel();
    if (sock.is_open()) {
      sock.shutdown(tcp::socket::shutdown_both, ignored);
      sock.close(ignored);
    }
    phase = Phase::Idle;
    sending.clear();
    queued.clear();
    writing = false;
    if (ours) {
      ++epoch;
      unread.clear();
      dataPosted = false;
    }
  }

  // The connection ended by itself (peer close, reset, failed write); unread bytes stay for the reader.
  void lost(Event e, const std::string& detail) {
    shut(false);
    post(e, detail);
  }

  void startConnect(const std::string& host, uint16_t port) {
    phase = Phase::Resolving;
    peer = host + ":" + std::to_string(port);
    auto self = shared_from_this();
    uint64_t gen = generation;
    resolver.async_resolve(host, std::to_string(port),
                           [self, gen](const asio::error_code& ec, tcp::resolver::results_type results) {
                             if (self->generation != gen || ec == asio::error::operation_aborted) return;
                             if (ec) {
                               self->phase = Phase::Idle;
                               self->post(Event::IoError, "cannot resolve " + self->peer + ": " + ec.message());
                               return;
                             }
                             self->phase = Phase::Connecting;
                             self->connectTo(results, gen);
                           });
  }

  void connectTo(const tcp::resolver::results_type& results, uint64_t gen) {
    auto self = shared_from_this();
    asio::async_connect(sock, results, [self, gen](const asio::error_code& ec, const tcp::endpoint&) {
      if (self->generation != gen || ec == asio::error::operation_aborted) return;
      if (ec) {
        asio::error_code ignored;
        self->sock.close(ignored);
        self->phase = Phase::Idle;
        self->post(Event::IoError, "cannot connect to " + self->peer + ": " + ec.message());
        return;
      }
      asio::error_code ignored;
      self->sock.set_option(tcp::no_delay(true), ignored);
      self->phase = Phase::Open;
      self->post(Event::Connected, self->peer);
      self->readMore(gen);
    });
  }

  void readMore(uint64_t gen) {
    auto self = shared_from_this();
    sock.async_read_some(asio::buffer(chunk), [self, gen](const asio::error_code& ec, size_t n) {
      if (self->generation != gen || ec == asio::error::operation_aborted) return;
      if (n > 0) {
        self->unread.insert(self->unread.end(), self->chunk.begin(), self->chunk.begin() + n);
        if (!self->dataPosted) {
          self->dataPosted = true;
          self->post(Event::Data, {});
        }
      }
      if (ec == asio::error::eof) {
        self->lost(Event::Closed, self->peer);
        return;
      }
      if (ec) {
        self->lost(Event::IoError, "connection to " + self->peer + " lost: " + ec.message());
        return;
      }
      self->readMore(gen);
    });
  }

  void sendMore(uint64_t gen) {
    if (writing || queued.empty()) return;
    writing = true;
    sending.swap(queued);
    queued.clear();
    auto self = shared_from_this();
    asio::async_write(sock, asio::buffer(sending), [self, gen](const asio::error_code& ec, size_t) {
      if (self->generation != gen || ec == asio::error::operation_aborted) return;
      self->writing = false;
      self->sending.clear();
      if (ec) {
        self->lost(Event::IoError, "write to " + self->peer + " failed: " + ec.message());
        return;
      }
      self->sendMore(gen);
    });
  }
};

Socket::Socket(Loop& loop) : s_(std::make_shared<State>(loop)) {
  static std::once_flag once;
  // A write to a connection the peer dropped must fail, not end the process.
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

Socket::~Socket() {
  s_->gone = true;
  s_->listener = nullptr;
  s_->shut(true);
}

void Socket::setListener(Listener l) { s_->listener = std::move(l); }

void Socket::connect(const std::string& host, uint16_t port) {
  s_->shut(true);
  s_->startConnect(host, port);
}

bool Socket::connected() const { return s_->phase == State::Phase::Open; }

bool Socket::write(const uint8_t* p, size_t n) {
  if (s_->phase != State::Phase::Open) {
    s_->emitNow(Event::IoError, "write while not connected");
    return false;
  }
  s_->queued.insert(s_->queued.end(), p, p + n);
  s_->sendMore(s_->generation);
  return true;
}

size_t Socket::readAvailable(ByteArray& out) {
  size_t n = s_->unread.size();
  if (n == 0) return 0;
  auto& bytes = out.bytes();
  bytes.insert(bytes.end(), s_->unread.begin(), s_->unread.end());
  s_->unread.clear();
  return n;
}

size_t Socket::bytesAvailable() const { return s_->unread.size(); }

void Socket::close() { s_->shut(true); }

}  // namespace rt
