/*
 * Tests rt::Socket against a real TCP listener on the loopback address. Peer and the socket share
 * one Loop, so both sides advance only while a test runs it, and a test can hold data or a close
 * in flight by not running it. The fixture's listener records events in order, and tests wait for
 * a count of them or for a state of the peer. Covered are the order of data and close,
 * reconnecting with the same object, failed writes and connects, and destruction with work still
 * pending.
 */
#include <gtest/gtest.h>

#include <array>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/net/Socket.h"

using asio::ip::tcp;
using Event = rt::Socket::Event;

namespace {

// A listener on 127.0.0.1 (ephemeral port) on the same loop; keeps what each accepted connection received.
class Peer {
public:
  struct Conn {
    explicit Conn(asio::io_context& io) : sock(io) {}
    tcp::socket sock;
    std::string received;
    bool eof = false;
    // An asynchronous read writes in here, so the Conn must outlive it; the handlers hold a shared
    // pointer for that.
    std::array<char, 65536> buf{};
  };

  // Port 0 lets the system choose a free port, which port() then reports.
  explicit Peer(rt::Loop& loop)
      : io_(loop.io()), acceptor_(loop.io(), tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    accept();
  }
  ~Peer() {
    asio::error_code ignored;
    // This cancels the waiting accept. Its handler gets an error and returns before it uses the
    // Peer.
    acceptor_.close(ignored);
    for (auto& c : conns) c->sock.close(ignored);
  }

  uint16_t port() const { return acceptor_.local_endpoint().port(); }

  // Blocks until all of the text is handed over, and the loop stands still meanwhile, so it suits
  // short texts.
  void send(size_t i, const std::string& text) { asio::write(conns.at(i)->sock, asio::buffer(text)); }
  void hangUp(size_t i) { conns.at(i)->sock.close(); }

  std::vector<std::shared_ptr<Conn>> conns;

private:
  void accept() {
    auto c = std::make_shared<Conn>(io_);
    acceptor_.async_accept(c->sock, [this, c](const asio::error_code& ec) {
      if (ec) return;
      conns.push_back(c);
      read(c);
      // One call accepts one connection, so the next accept has to be started here for later
      // connects.
      accept();
    });
  }
  // Static, so that a read depends on its Conn alone and not on the Peer.
  static void read(const std::shared_ptr<Conn>& c) {
    c->sock.async_read_some(asio::buffer(c->buf), [c](const asio::error_code& ec, size_t n) {
      // Added before the error check, so bytes that come along with an error are kept. Only an
      // orderly close by the other side sets eof.
      c->received.append(c->buf.data(), n);
      if (ec) {
        c->eof = ec == asio::error::eof;
        return;
      }
      read(c);
    });
  }

  asio::io_context& io_;
  tcp::acceptor acceptor_;
};

struct Recorded {
  Event event;
  std::string detail;
};

class SocketTest : public ::testing::Test {
protected:
  SocketTest() : peer(loop), sock(loop) {
    sock.setListener([this](Event e, const std::string& d) { events.push_back({e, d}); });
  }

  // Counts everything recorded since the last clear, so waiting for a repeated event needs a
  // higher count.
  bool waitFor(Event e, size_t count = 1) {
    return loop.runUntil([&] { return seen(e) >= count; }, 5000);
  }
  size_t seen(Event e) const {
    size_t n = 0;
    for (const auto& r : events) n += r.event == e;
    return n;
  }
  void connectNow() {
    // Earlier Connected events are still in the list, and without this number the wait would end
    // at once.
    size_t before = seen(Event::Connected);
    sock.connect("127.0.0.1", peer.port());
    ASSERT_TRUE(waitFor(Event::Connected, before + 1));
    ASSERT_TRUE(sock.connected());
  }
  bool write(const std::string& s) { return sock.write(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

  // Declared before peer and sock, which are built on it, so it is created first and destroyed
  // after them.
  rt::Loop loop;
  Peer peer;
  rt::Socket sock;
  std::vector<Recorded> events;
};

}  // namespace

TEST_F(SocketTest, ConnectWriteAndReadOverLoopback) {
  sock.connect("127.0.0.1", peer.port());
  EXPECT_FALSE(sock.connected());
  EXPECT_TRUE(events.empty()) << "connect reports later, never inside the call";
  ASSERT_TRUE(waitFor(Event::Connected));
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == 1; }));

  // Several megabytes: the kernel takes them in parts, and they must leave whole and in order.
  std::string big(3 << 20, '\0');
  // The pattern repeats every 23 bytes, which divides no power of two, so a lost or swapped block
  // of such a size would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  EXPECT_TRUE(write("head:"));
  EXPECT_TRUE(write(big));
  EXPECT_TRUE(write(":tail"));
  std::string expected = "head:" + big + ":tail";
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns[0]->received.size() >= expected.size(); }));
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(peer.conns[0]->received == expected);

  peer.send(0, "world");
  ASSERT_TRUE(waitFor(Event::Data));
  rt::ByteArray out = rt::ByteArray::fromString("pre");
  // A position in the middle shows that new bytes go to the end of the array and that the position
  // stays where it was.
  out.setPosition(1);
  EXPECT_EQ(sock.readAvailable(out), 5u);
  EXPECT_EQ(out.toString(), "preworld");
  EXPECT_EQ(out.position(), 1u);
  EXPECT_EQ(sock.readAvailable(out), 0u);
  EXPECT_EQ(events.front().event, Event::Connected);
}

TEST_F(SocketTest, WriteWhileNotConnectedFailsAtOnceWithIoError) {
  struct Step {
    const char* name;
    std::function<void()> before;
  };
  // The steps share one socket and run in order, so the third begins while the connect of the
  // second may still be pending.
  const Step steps[] = {
      {"never connected", [] {}},
      {"connect still pending", [&] { sock.connect("127.0.0.1", peer.port()); }},
      {"after our own close",
       [&] {
         connectNow();
         sock.close();
       }},
  };
  for (const auto& s : steps) {
    s.before();
    // Drops what the preparation raised, leaving the write's own event as the single one.
    events.clear();
    EXPECT_FALSE(write("x")) << s.name;
    ASSERT_EQ(events.size(), 1u) << s.name << ": the error is raised inside the call";
    EXPECT_EQ(events[0].event, Event::IoError) << s.name;
  }
  connectNow();
  EXPECT_TRUE(write("x"));
}

TEST_F(SocketTest, PeerClosingRaisesClosedAfterTheDataBeforeIt) {
  connectNow();
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == 1; }));
  peer.send(0, "bye");
  peer.hangUp(0);
  ASSERT_TRUE(waitFor(Event::Closed));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].event, Event::Data);
  EXPECT_EQ(events[2].event, Event::Closed);
  EXPECT_FALSE(sock.connected());
  // Bytes that came before the close can still be read.
  rt::ByteArray out;
  EXPECT_EQ(sock.readAvailable(out), 3u);
  EXPECT_EQ(out.toString(), "bye");

  events.clear();
  EXPECT_FALSE(write("late"));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, Event::IoError);
}

TEST_F(SocketTest, SameObjectConnectsAgainAndHearsNothingOfTheOldConnection) {
  connectNow();
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == 1; }));
  // Data of the first connection is on its way when the socket connects again: it must never surface.
  peer.send(0, "old");
  // The loop does not run between the send and this call, so the old bytes have not been delivered
  // yet.
  sock.connect("127.0.0.1", peer.port());
  ASSERT_TRUE(waitFor(Event::Connected, 2));
  // The peer seeing eof on its first connection proves that reconnecting closed the old one.
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == 2 && peer.conns[0]->eof; }));
  peer.send(1, "new");
  ASSERT_TRUE(waitFor(Event::Data));
  rt::ByteArray out;
  sock.readAvailable(out);
  EXPECT_EQ(out.toString(), "new");
  EXPECT_EQ(seen(Event::Closed), 0u) << "closing our old connection raises nothing";

  // After the peer closed, a third connection works as well.
  peer.hangUp(1);
  ASSERT_TRUE(waitFor(Event::Closed));
  connectNow();
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == 3; }));
  EXPECT_TRUE(write("again"));
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns[2]->received == "again"; }));
}

TEST_F(SocketTest, RefusedConnectionRaisesIoErrorAndTheSocketStaysUsable) {
  uint16_t closedPort;
  {
    // Borrows a free port and gives it back at the end of the block, so nothing listens there when
    // the socket connects.
    tcp::acceptor probe(loop.io(), tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    closedPort = probe.local_endpoint().port();
  }
  sock.connect("127.0.0.1", closedPort);
  ASSERT_TRUE(waitFor(Event::IoError));
  EXPECT_NE(events[0].detail.find("127.0.0.1:" + std::to_string(closedPort)), std::string::npos)
      << events[0].detail;
  EXPECT_FALSE(sock.connected());
  connectNow();
}

TEST_F(SocketTest, OurCloseDropsPendingEvents) {
  connectNow();
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == 1; }));
  peer.send(0, "unread");
  peer.hangUp(0);
  // Let the data and the close arrive, but close before their events are delivered.
  loop.io().run_for(std::chrono::milliseconds(50));
  // If run_for ran out of work, the context counts as stopped and later runs would return at once
  // without this.
  loop.io().restart();
  sock.close();
  // Cleared after the close, so whatever is recorded from here on was delivered too late.
  events.clear();
  for (int i = 0; i < 20; ++i) loop.tick();
  EXPECT_TRUE(events.empty());
  rt::ByteArray out;
  // Closing also discards bytes that had arrived unread.
  EXPECT_EQ(sock.readAvailable(out), 0u);
}

TEST(SocketLifetime, DestroyedWithOperationsPendingOrInsideItsListener) {
  rt::Loop loop;
  Peer peer(loop);
  int calls = 0;
  {
    rt::Socket s(loop);
    s.setListener([&](Event, const std::string&) { ++calls; });
    s.connect("127.0.0.1", peer.port());
  }
  // The result is ignored, since the abandoned connect may or may not reach the peer. That is why
  // the next part counts from before and not from a fixed number.
  loop.runUntil([&] { return peer.conns.size() == 1; }, 300);
  EXPECT_EQ(calls, 0);

  size_t before = peer.conns.size();
  auto owned = std::make_unique<rt::Socket>(loop);
  owned->setListener([&](Event e, const std::string&) {
    ++calls;
    // Destroys the socket from inside its own callback; the hang-up that follows must not be
    // reported any more.
    if (e == Event::Data) owned.reset();
  });
  owned->connect("127.0.0.1", peer.port());
  ASSERT_TRUE(loop.runUntil([&] { return peer.conns.size() == before + 1 && owned && owned->connected(); }));
  size_t last = before;
  peer.send(last, "x");
  peer.hangUp(last);
  ASSERT_TRUE(loop.runUntil([&] { return !owned; }));
  for (int i = 0; i < 5; ++i) loop.tick();
  EXPECT_EQ(calls, 2) << "connected and data; nothing after the destruction";

  // A loop that ends with a socket's operations still queued.
  {
    rt::Loop inner;
    Peer innerPeer(inner);
    rt::Socket s(inner);
    s.connect("127.0.0.1", innerPeer.port());
    // One tick only, so operations can still be queued when the block ends. The socket goes first,
    // then the peer, then the loop.
    inner.tick();
  }
}
