/*
 * Checks how a game world turns bytes from its connection into dispatched replies, and commands
 * into request frames. A frame is a four-byte big-endian length and a body; reply bodies are
 * deflated AMF3, request bodies plain AMF3. The Link tests run a world and a fake server over
 * loopback on one shared loop, where frames can be cut, joined, damaged or lost with the
 * connection. The Codec tests hand the same frames to a world through an in-memory link and need
 * no loop. Both observe the dispatch through recording hooks, and a last test covers the static
 * instances a world leaves behind.
 */
#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TarvekGameWorld.h"
#include "common/SubData.h"
#include "core/GameCommand.h"
#include "container/ControllerContainer.h"
#include "module/alert/AlertController.h"
#include "module/publicComponents/RendererManager.h"
#include "platform/PlatformInterfaceManager.h"
#include "util/ModelManager.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"
#include "support/TestSupport.h"

using orvel::NetworkEvent;
using orvel::ResponseContent;
using rt::Value;
using testsupport::FakeGameServer;
using testsupport::MemoryLink;
using Bytes = std::vector<uint8_t>;

namespace {

// Replaces the two reactions that would lead on into the game: a login reply is kept and a
// reconnection only counted, so a test sees that it was asked for without a new connection
// starting.
class ProbeWorld : public tarvek::TarvekGameWorld {
public:
  using TarvekGameWorld::TarvekGameWorld;
  std::vector<Value> loginReplies;  // the replies themselves: their content dies with them
  int reconnections = 0;

protected:
  void loginHandler(const Value& reply, const Value&) override { loginReplies.push_back(reply); }
  void reConnectionToGameServer() override { ++reconnections; }
};

// Stands in for the alert window and notes each error number it is given, 0 included. The log has
// to be set before a reply arrives, as it is not checked for null.
struct RecordingAlert : tarvek::AlertController {
  std::vector<std::string>* log = nullptr;
  void showWindow(int errorNo) override { log->push_back("alert " + std::to_string(errorNo)); }
};

// Keeps the content of each reply handed to it. The log is optional, for tests that care only
// about the kept values.
struct StoreA : tarvek::SubData {
  ORVEL_CLASS_NAME("tarvek.data::StoreA")
  std::vector<std::string>* log = nullptr;
  std::vector<Value> kept;
  void _handleData(ResponseContent& rc) override {
    // The name is looked up on the actual object, so this one handler logs StoreB's name for a
    // StoreB.
    if (log) log->push_back(std::string("store ") + qualifiedClassName());
    kept.push_back(rc.content);
  }
};
// Differs from StoreA only in its class name, so that two stores can be registered side by side
// and told apart in the log.
struct StoreB : StoreA {
  ORVEL_CLASS_NAME("tarvek.data::StoreB")
};

// Bytes is a standard vector, so argument-dependent lookup does not search this namespace; the
// operator is found because the tests using it stand later in this same file.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes deflated(const Bytes& raw) { return rt::zlib::deflate(raw.data(), raw.size()); }
Bytes amf(const Value& v) { return rt::amf3::encode(v).bytes(); }
// Writes a bare big-endian length with no body. The value is made unsigned before the shifts, so
// -1 becomes FF FF FF FF and 16777217 becomes 01 00 00 01.
Bytes lengthOnly(int32_t n) {
  Bytes out;
  for (int s : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> s));
  return out;
}

// Captures the trace for the life of a test.
struct TraceCapture {
  std::vector<std::string> lines;
  TraceCapture() {
    // The sink holds this object's address, so the object must not be copied or moved while it is
    // installed.
    rt::setTraceSink([this](const std::string& l) { lines.push_back(l); });
  }
  // Clears the sink without restoring an earlier one, so two captures must not be nested.
  ~TraceCapture() { rt::setTraceSink(nullptr); }
  bool has(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

const char* kAuthCode = "auth-5ecret-77";
const char* kUserId = "uid-9911000";

// The world against the fake server over loopback.
class Link : public ::testing::Test {
protected:
  // Connects the recorders: arrivals and closes count events as the client sees them, and seen
  // collects the content of each 201.
  void SetUp() override {
    alert.log = &log;
    world.setAlertController(&alert);
    world.networkServerManager().addListener([this](NetworkEvent e, const std::string&) {
      if (e == NetworkEvent::SocketData) ++arrivals;
      if (e == NetworkEvent::Close) ++closes;
    });
    world.command()->addObserver(201, rt::Handler([this](const Value& r, const Value&) {
      auto* rc = ResponseContent::from(r);
      // Turned into text at once, because the content does not outlive the reply.
      seen.push_back(rt::toJson(rc->content));
    }));
  }

  // Connects and waits until the server holds one more LOGIN than before; the running count allows
  // a second login after a lost connection. A failed wait leaves only this helper, not the calling
  // test.
  void login() {
    world.loginGame("zemra", "s1", kUserId, kAuthCode, FakeGameServer::host(), server.port());
    size_t want = ++logins;
    ASSERT_TRUE(waitFor([&] { return server.requestsOf(tarvek::GameCommand::LOGIN).size() == want; }));
  }
  bool waitFor(const std::function<bool()>& pred) { return loop.runUntil(pred, 5000); }
  // Each later piece of a split waits until the client has seen the previous one arrive.
  void pieceByPiece() {
    gateMark = arrivals;
    server.setPieceGate([this] {
      // Opens once per arrival. With the mark at 7 and 7 arrivals the next piece waits; the eighth
      // arrival opens the gate and moves the mark to 8, which closes it again.
      if (arrivals == gateMark) return false;
      gateMark = arrivals;
      return true;
    });
  }

  // Declared first, so the sink is in place before the world is built and is removed only after
  // the world is gone.
  TraceCapture trace;
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  FakeGameServer server{loop};
  ProbeWorld world;
  RecordingAlert alert;
  std::vector<std::string> log;
  std::vector<std::string> seen;  // content of every 201, as JSON
  size_t arrivals = 0, closes = 0, logins = 0, gateMark = 0;
};

const char* kContent = R"({"cards":[{"id":7,"name":"赵云","level":3},{"id":9,"name":"关羽"}],"count":2})";

}  // namespace

TEST_F(Link, ConnectSendsLoginWithTheKeptValuesAndTracesNoSecret) {
  login();
  auto req = server.requestsOf(tarvek::GameCommand::LOGIN).at(0);
  // Compared as text, so the order of the members counts as well as their values.
  EXPECT_EQ(rt::toJson(req.args),
            std::string(R"({"platformId":"zemra","serverId":"s1","name":")") + kUserId + R"(","authCode":")" + kAuthCode + "\"}");
  ASSERT_TRUE(waitFor([&] { return trace.has("连接成功"); }));

  // The reply carries the code back, so the search below covers the trace of incoming replies as
  // well as that of the request.
  server.push(tarvek::GameCommand::LOGIN, Value::object({{"authCode", kAuthCode}}));
  ASSERT_TRUE(waitFor([&] { return world.loginReplies.size() == 1; }));
  EXPECT_EQ(ResponseContent::from(world.loginReplies[0])->errno_, 0);
  for (const auto& l : trace.lines) {
    EXPECT_EQ(l.find(kAuthCode), std::string::npos) << l;
    EXPECT_EQ(l.find(kUserId), std::string::npos) << l;
  }
}

TEST_F(Link, ReplySplitAtEveryOffsetIsDispatchedOnceAndWhole) {
  login();
  pieceByPiece();
  const Value content = testsupport::json(kContent);
  const size_t size = FakeGameServer::replyFrame(201, content).size();
  std::vector<std::vector<size_t>> splits;
  // Cuts run from 1 to size - 1; a cut at 0 or at size would leave an empty piece and split
  // nothing.
  for (size_t cut = 1; cut < size; ++cut) splits.push_back({cut});
  splits.push_back({1, 2, 3, 4, 5});  // every byte of the length apart, then the first body byte
  std::vector<size_t> bytewise;
  for (size_t cut = 1; cut < size; ++cut) bytewise.push_back(cut);
  splits.push_back(bytewise);

  for (const auto& cuts : splits) {
    SCOPED_TRACE(testing::Message() << "first cut " << cuts[0] << ", pieces " << cuts.size() + 1);
    size_t before = arrivals;
    // The last piece of the previous round arrived after the gate's last opening, so the mark lags
    // by one. Without this line the second piece of the new round would go out at once and could
    // merge with the first.
    gateMark = arrivals;
    seen.clear();
    server.splitNextFrame(cuts);
    server.push(201, content);
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && server.idle(); }));
    loop.runUntil([] { return false; }, 5);  // a second dispatch would show here
    EXPECT_EQ(seen, (std::vector<std::string>{rt::toJson(content)}));
    // One arrival per piece shows that the socket joined none of them, so the client really met
    // each cut.
    EXPECT_EQ(arrivals - before, cuts.size() + 1);
    EXPECT_EQ(world.bufferedBytes(), 0u);
  }
}

// One arrival holds three whole frames, so the client has to go on taking frames from its buffer
// until none is left, not just one per event.
TEST_F(Link, SeveralFramesInOneArrivalAreDispatchedInOrder) {
  login();
  size_t before = arrivals;
  server.joinNextFrames(3);
  for (int i = 1; i <= 3; ++i) server.push(201, Value::object({{"n", i}}));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 3; }));
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":3})"}));
  EXPECT_EQ(arrivals - before, 1u);
}

TEST_F(Link, ExactlyFourUnreadBytesWaitForTheBody) {
  login();
  bool release = false;
  // Holds back the second piece until the test sets release, which freezes the client between the
  // length and the body.
  server.setPieceGate([&] { return release; });
  size_t before = arrivals;
  server.sendRaw(FakeGameServer::replyFrame(201, Value::object({{"n", 4}})), {4});
  ASSERT_TRUE(waitFor([&] { return arrivals > before; }));
  loop.runUntil([] { return false; }, 5);
  // The length is complete but the body is missing: the four bytes stay counted as buffered and
  // nothing is dispatched.
  EXPECT_EQ(world.bufferedBytes(), 4u);
  EXPECT_TRUE(seen.empty());
  release = true;
  ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0], R"({"n":4})");
  EXPECT_EQ(world.bufferedBytes(), 0u);
}

TEST_F(Link, DispatchRunsAlertThenEveryStoreThenObserversThenTheCallback) {
  StoreA a;
  StoreB b;
  a.log = b.log = &log;
  world.data()->addSubData(&a);
  world.data()->addSubData(&b);
  for (const char* who : {"observer 1", "observer 2"})
    world.command()->addObserver(1202, rt::Handler([this, who](const Value&, const Value&) { log.push_back(who); }));
  login();
  log.clear();
  // An error skips the stores but not the rest. For 501 the log reads alert 501, observer 1,
  // observer 2, callback 501 mine; for 0 the two stores stand between the alert and the observers.
  for (int errorNo : {0, 501}) {
    SCOPED_TRACE(errorNo);
    log.clear();
    server.answer(1202, Value::object({{"mailId", 5}}), errorNo);
    world.command()->call(1202, rt::Handler([this](const Value& r, const Value& p) {
      log.push_back("callback " + std::to_string(ResponseContent::from(r)->errno_) + " " + p.toString());
    }), Value::object({{"mailId", 5}}), "mine");
    // The callback runs last, so an entry that begins with it means the dispatch is complete.
    ASSERT_TRUE(waitFor([&] { return !log.empty() && log.back().rfind("callback", 0) == 0; }));
    std::vector<std::string> expected = {"alert " + std::to_string(errorNo)};
    if (errorNo == 0) {
      // The order among stores is the registry's own; both come before any observer.
      ASSERT_GE(log.size(), 3u);
      EXPECT_EQ((std::set<std::string>{log[1], log[2]}),
                (std::set<std::string>{"store tarvek.data::StoreA", "store tarvek.data::StoreB"}));
      // The set above has fixed which two stores ran; their actual order is then copied, so the
      // full comparison judges only their place among the other steps.
      expected.push_back(log[1]);
      expected.push_back(log[2]);
    }
    expected.insert(expected.end(), {"observer 1", "observer 2", "callback " + std::to_string(errorNo) + " mine"});
    EXPECT_EQ(log, expected);
  }
}

TEST_F(Link, ReplyWithoutErrnoIsASuccess) {
  StoreA store;
  world.data()->addSubData(&store);
  login();
  FakeGameServer::Reply reply;
  reply.content = Value::object({{"level", 12}});
  reply.withErrno = false;
  server.answer(tarvek::GameCommand::HERO_GET_INFO, reply);
  // Starts at -1, a value the reply does not give, so that a callback reporting 0 differs from
  // none at all.
  int errorNo = -1;
  world.command()->call(tarvek::GameCommand::HERO_GET_INFO,
                        rt::Handler([&](const Value& r, const Value&) { errorNo = ResponseContent::from(r)->errno_; }));
  ASSERT_TRUE(waitFor([&] { return errorNo != -1; }));
  EXPECT_EQ(errorNo, 0);
  // Stores are handed successes only, so a kept entry proves that the missing number was read as
  // 0.
  ASSERT_EQ(store.kept.size(), 1u);
  EXPECT_EQ(store.kept[0]["level"], Value(12));
  EXPECT_EQ(log, (std::vector<std::string>{"alert 0"}));
}

// Covers a link that was never opened and one the server closed. The write must fail at once with
// a single trace line, and it leads to a reconnection only where that is allowed.
TEST_F(Link, WriteWhileClosedRaisesTheIoErrorAndSendsNothing) {
  struct Case {
    const char* name;
    bool connectFirst;
    bool allowReconnection;
  };
  for (const auto& c : std::vector<Case>{{"never connected", false, false},
                                         {"closed by the server", true, false},
                                         {"closed, reconnection allowed", true, true}}) {
    SCOPED_TRACE(c.name);
    if (c.connectFirst) {
      login();
      server.closeConnection();
      // The close reaches the client only when the loop runs, so the count can still be taken
      // after the server's call.
      size_t closed = closes;
      ASSERT_TRUE(waitFor([&] { return closes > closed; }));
      EXPECT_TRUE(trace.has("关闭连接"));
    }
    // Switched after the close and with the counter reset, so a counted reconnection comes from
    // the write and not from the lost connection.
    world.allowReConnectToGameServer = c.allowReconnection;
    world.reconnections = 0;
    trace.lines.clear();
    size_t requests = server.requests().size();
    bool answered = false;
    world.command()->call(201, rt::Handler([&](const Value&, const Value&) { answered = true; }));
    // Checked before the loop runs again: the error is raised within the call itself.
    EXPECT_EQ(std::count(trace.lines.begin(), trace.lines.end(), "io错误"), 1);
    EXPECT_EQ(world.reconnections, c.allowReconnection ? 1 : 0);
    // Runs the loop a little longer, so that a request sent late would still reach the server and
    // show.
    loop.runUntil([] { return false; }, 20);
    EXPECT_EQ(server.requests().size(), requests);
    EXPECT_FALSE(answered);
    // The callback stays stacked for a later reply of its code.
    EXPECT_EQ(world.command()->callbackTable().at(201).size(), 1u);
    // The next case expects exactly one stacked callback, so this one has to go.
    world.command()->clearCallback();
  }
}

TEST_F(Link, RefusedConnectionIsOnlyTraced) {
  uint16_t deadPort;
  {
    // Port 0 lets the system pick a free port. The acceptor closes at the end of the block, which
    // leaves a port number nobody listens on.
    asio::ip::tcp::acceptor probe(loop.io(), {asio::ip::make_address("127.0.0.1"), 0});
    deadPort = probe.local_endpoint().port();
  }
  // Allowed on purpose, so that the zero count below says something: a refused connection does not
  // ask for another try.
  world.allowReConnectToGameServer = true;
  world.sendConnect(FakeGameServer::host(), deadPort);
  ASSERT_TRUE(waitFor([&] { return trace.has("socket error"); }));
  loop.runUntil([] { return false; }, 20);
  EXPECT_FALSE(trace.has("io错误"));
  EXPECT_FALSE(trace.has("连接成功"));
  EXPECT_EQ(world.reconnections, 0);
}

TEST_F(Link, HalfFrameOfAClosedConnectionIsNotGluedToTheNext) {
  login();
  Bytes frame = FakeGameServer::replyFrame(201, Value::object({{"old", true}}));
  // Nine bytes are the four of the length and five of the body. If they survived the close, the
  // next connection's first bytes would be taken as the rest of the old body.
  server.sendRaw(Bytes(frame.begin(), frame.begin() + 9));
  server.closeConnection();
  ASSERT_TRUE(waitFor([&] { return closes == 1; }));
  login();
  server.push(201, Value::object({{"new", true}}));
  ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"new":true})"}));
}

// A bad length loses the place where the next frame starts, so the connection has to go. A bad
// body behind a good length costs only its own frame, and the one after it is still read.
TEST_F(Link, MalformedFrameLeavesTheClientRunning) {
  struct Case {
    const char* name;
    Bytes bad;
    bool breaksStream;  // the link closes and the rest of the arrival is dropped
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"zero length", lengthOnly(0), true, "frame length 0"},
      {"negative length", lengthOnly(-1), true, "frame length -1"},
      {"length over 16 MiB", lengthOnly((16 << 20) + 1), true, "frame length 16777217"},
      {"body not zlib", FakeGameServer::frame({1, 2, 3, 4, 5}), false, "does not inflate"},
      {"inflates to no AMF value", FakeGameServer::frame(deflated({0x0A, 0x0B})), false, "does not decode"},
      {"inflates to a number", FakeGameServer::frame(deflated(amf(Value(201)))), false, "not an object"},
      {"truncated deflate stream",
       [] {
         Bytes b = FakeGameServer::replyBody(201, Value::object({{"x", 1}}), 0);
         // Takes off the four checksum bytes that end a zlib stream and two bytes before them. The
         // frame is built afterwards, so its length fits the shortened body and only the inflating
         // fails.
         b.resize(b.size() - 6);
         return FakeGameServer::frame(b);
       }(),
       false, "does not inflate"},
  };
  login();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    trace.lines.clear();
    size_t closedBefore = closes;
    // Bad and good frame go out together, so the good one shows whether the client went on reading
    // or dropped the rest.
    server.sendRaw(c.bad + FakeGameServer::replyFrame(201, Value::object({{"after", c.name}})));
    ASSERT_TRUE(waitFor([&] { return trace.has(c.logged); })) << ::testing::PrintToString(trace.lines);
    if (c.breaksStream) {
      // The client dropped the connection; its next connection works.
      ASSERT_TRUE(waitFor([&] { return !server.clientConnected(); }));
      EXPECT_EQ(closes, closedBefore);  // our own close raises no event
      login();
      // The first good frame was dropped with its connection, so it is sent again; seen then holds
      // exactly one entry in both kinds of case.
      server.push(201, Value::object({{"after", c.name}}));
    }
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{rt::toJson(Value::object({{"after", c.name}}))}));
    // Holds only if each entry is alert 0: a malformed frame is traced but raises no alert of its
    // own.
    EXPECT_EQ(std::count(log.begin(), log.end(), "alert 0"), static_cast<long>(log.size()));
  }
}

// The codec without a socket.
class Codec : public ::testing::Test {
protected:
  Codec() : world(nullptr, make()) {
    // Opens the link so that commands are written; whatever the world wrote on connecting is then
    // dropped, and tests count from zero.
    link->connect("127.0.0.1", 1);
    link->written.clear();
  }
  // Passes ownership to the world and keeps a plain pointer, which is valid as long as the world
  // lives.
  std::unique_ptr<orvel::INetworkServerManager> make() {
    auto l = std::make_unique<MemoryLink>();
    link = l.get();
    return l;
  }
  // Tests install sinks that refer to their own locals. A failed assertion can leave one behind,
  // and it has to be gone before the world is destroyed and may trace again.
  void TearDown() override { rt::setTraceSink(nullptr); }

  // Has to stay declared before world. make() sets it while world is being built; in the other
  // order this initialiser would run afterwards and put null over the pointer.
  MemoryLink* link = nullptr;
  ProbeWorld world;
};

TEST_F(Codec, RequestIsAnAmfObjectOfCmdAndArgs) {
  struct Case {
    const char* name;
    Value args;
    const char* expected;  // JSON of args as the server decodes it
  };
  const std::vector<Case> cases = {
      {"no argument", Value::null(), "null"},
      {"undefined argument", Value(), "null"},
      {"record type", "model", R"("model")"},
      {"object", Value::object({{"roleName", "张飞"}, {"sex", 1}}), R"({"roleName":"张飞","sex":1})"},
      {"array", Value::array({1, "a"}), R"([1,"a"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link->written.clear();
    world.sendCommand(801, c.args);
    ASSERT_EQ(link->written.size(), 1u);
    const Bytes& frame = link->written[0];
    ASSERT_GE(frame.size(), 4u);
    // The first byte is widened before its shift, as a value of 128 or more moved up by 24 would
    // not fit a signed int.
    uint32_t n = (uint32_t(frame[0]) << 24) | (frame[1] << 16) | (frame[2] << 8) | frame[3];
    EXPECT_EQ(n, frame.size() - 4);
    // Decoded straight after the length with no inflating, since requests, unlike replies, travel
    // uncompressed.
    auto decoded = rt::amf3::decode(frame.data() + 4, frame.size() - 4);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // The one value fills the body to its last byte: nothing trails it.
    EXPECT_EQ(decoded.consumed, n);
    EXPECT_EQ(decoded.value["cmd"], Value(801));
    EXPECT_EQ(rt::toJson(decoded.value["args"]), c.expected);
  }
  // A request through the channel without an argument also carries null.
  link->written.clear();
  world.command()->call(tarvek::GameCommand::OBTAIN_ROLE_LIST);
  auto decoded = rt::amf3::decode(link->written.at(0).data() + 4, link->written[0].size() - 4);
  EXPECT_TRUE(decoded.value["args"].isNull());
}

TEST_F(Codec, ReplyBodiesDecodeOrAreSkipped) {
  auto object = [](std::initializer_list<std::pair<std::string, Value>> m) { return amf(Value::object(m)); };
  struct Case {
    const char* name;
    Bytes body;  // compressed
    const char* expected;  // "code errno content-json", or nullptr when skipped
  };
  // One byte over 64 MiB. Zeros deflate to a tiny fraction of that, so the frame passes the 16 MiB
  // length limit and it is the cap on the inflated size that stops it.
  Bytes zeros((64u << 20) + 1, 0);
  const std::vector<Case> cases = {
      {"whole reply", deflated(object({{"cmd", 201}, {"errno", 0}, {"content", Value::object({{"a", 1}})}})),
       R"(201 0 {"a":1})"},
      {"members in any order", deflated(object({{"content", "x"}, {"errno", 501}, {"cmd", -2600}})), R"(-2600 501 "x")"},
      {"no errno is a success", deflated(object({{"cmd", 12}, {"content", Value::array()}})), "12 0 []"},
      {"numbers as doubles", deflated(object({{"cmd", 201.0}, {"errno", 11.0}})), "201 11 null"},
      {"bytes after the value are ignored", deflated(object({{"cmd", 30}}) + Bytes{0xFF, 0x00, 0x13}), "30 0 null"},
      {"not zlib", Bytes{0x78, 0x9C, 0x00}, nullptr},
      {"inflates past the cap", deflated(zeros), nullptr},
      {"inflates to a string", deflated(amf("201")), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    // The handlers of the previous case refer to its own got, which no longer exists, so they are
    // removed before anything can arrive.
    world.command()->clearObserver();
    // Code 0 is watched as well, so that a bad body dispatched under an empty code would not go
    // unnoticed.
    for (int code : {201, -2600, 12, 30, 0})
      world.command()->addObserver(code, rt::Handler([&](const Value& r, const Value&) {
        auto* rc = ResponseContent::from(r);
        got.push_back(std::to_string(rc->code) + " " + std::to_string(rc->errno_) + " " + rt::toJson(rc->content));
      }));
    std::vector<std::string> lines;
    rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // The memory link delivers within the call, so the results can be read on return and the sink
    // taken off at once.
    link->arrive(FakeGameServer::frame(c.body));
    rt::setTraceSink(nullptr);
    if (c.expected) {
      EXPECT_EQ(got, (std::vector<std::string>{c.expected}));
    } else {
      EXPECT_TRUE(got.empty());
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("skipped"), std::string::npos) << lines[0];
    }
  }
}

TEST_F(Codec, TraceLineIsCodeRunningTotalAndBodyLength) {
  RecordingAlert alert;
  std::vector<std::string> log;
  alert.log = &log;
  world.setAlertController(&alert);
  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  Bytes first = FakeGameServer::replyBody(201, Value::object({{"a", 1}}), 0);
  Bytes second = FakeGameServer::replyBody(-2600, Value::null(), 503);
  link->arrive(FakeGameServer::frame(first) + FakeGameServer::frame(second));
  size_t a = first.size(), b = second.size();
  // The total counts bodies without their four length bytes. With bodies of 20 and 30 bytes the
  // lines would read 201 20 20 and then -2600 50 30.
  EXPECT_EQ(lines, (std::vector<std::string>{"201 " + std::to_string(a) + " " + std::to_string(a),
                                             "-2600 " + std::to_string(a + b) + " " + std::to_string(b)}));
  EXPECT_EQ(world.receivedBodyBytes(), a + b);
  // The hook sees every reply, 0 included.
  EXPECT_EQ(log, (std::vector<std::string>{"alert 0", "alert 503"}));
}

TEST_F(Codec, ConnectionEventsAreTraced) {
  struct Case {
    NetworkEvent event;
    const char* line;
  };
  for (const auto& c : std::vector<Case>{{NetworkEvent::Close, "关闭连接"},
                                         {NetworkEvent::SecurityError, "安全错误"},
                                         {NetworkEvent::IoError, "io错误"}}) {
    std::vector<std::string> lines;
    rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    link->emit(c.event);
    rt::setTraceSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
  }
  // None of the three events asks for a reconnection when nobody has allowed one.
  EXPECT_EQ(world.reconnections, 0);
}

// Nothing static may point into a world that is gone; a newer world's instances stay.
TEST(WorldLifetime, DestroyedWorldClearsTheStaticInstancesStillPointingAtIt) {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  using tarvek::ModelManager;
  using tarvek::PlatformInterfaceManager;
  using tarvek::RendererManager;
  auto older = std::make_unique<tarvek::TarvekGameWorld>(nullptr, std::make_unique<MemoryLink>());
  // The world made last takes over the static instances, so from here on they point into newer.
  auto newer = std::make_unique<tarvek::TarvekGameWorld>(nullptr, std::make_unique<MemoryLink>());
  // Set by hand, as the app does when it makes its world, so that all three statics refer to
  // newer.
  PlatformInterfaceManager::controllerContainer = newer->controllerContainer;
  ASSERT_EQ(RendererManager::getInstance(), newer->controllerContainer->renderController);
  ASSERT_EQ(ModelManager::getInstance(), newer->data());
  // The dying world has to compare before it clears. Clearing without a look would take the
  // instances away from the world still in use.
  older.reset();
  EXPECT_EQ(RendererManager::getInstance(), newer->controllerContainer->renderController);
  EXPECT_EQ(ModelManager::getInstance(), newer->data());
  EXPECT_EQ(PlatformInterfaceManager::controllerContainer, newer->controllerContainer);
  // Now the statics do point into the world being destroyed, so each has to end up null instead of
  // dangling.
  newer.reset();
  EXPECT_EQ(RendererManager::getInstance(), nullptr);
  EXPECT_EQ(ModelManager::getInstance(), nullptr);
  EXPECT_EQ(PlatformInterfaceManager::controllerContainer, nullptr);
}
