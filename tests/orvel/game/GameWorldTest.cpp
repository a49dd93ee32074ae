/*
 * Drives GameWorld through an in-memory link and checks the path of a reply from raw bytes to
 * handlers. Arrivals are buffered and cut into frames of a four-byte big-endian length and a body;
 * each body is decoded by a hook and passed to the data stores, then to the observers and the
 * waiting callback of Command. Requests take the reverse way through the encode hook. Much of the
 * testing is about what survives a failure: a bad length closes the link, while a bad body or a
 * throwing handler costs only itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvel/exception/IllegalStateException.h"
#include "orvel/exception/UnsupportedOperationException.h"
#include "orvel/game/GameWorld.h"
#include "runtime/core/Trace.h"
#include "support/MemoryLink.h"
#include "support/TestSupport.h"

using orvel::NetworkEvent;
using orvel::ResponseContent;
using rt::Handler;
using rt::Value;
using testsupport::MemoryLink;

namespace {

using Bytes = std::vector<uint8_t>;

// A codec of plain text: a body "201" or "201,501" is code and errno; "bad" does not decode.
class TextWorld : public orvel::GameWorld {
public:
  // The link is created while the base class is being constructed, and its address is written to
  // the caller's pointer. The world owns the link, so that pointer is good only as long as the
  // world lives.
  explicit TextWorld(MemoryLink*& link) : GameWorld(make(link)) {}
  std::vector<std::string> events;
  std::vector<std::string> replies;  // "code,errno" in dispatch order

protected:
  void receiveConnect(const std::string&) override { events.push_back("connect"); }
  void receiveClose(const std::string&) override { events.push_back("close"); }
  void receiveIoError(const std::string& d) override { events.push_back("io:" + d); }
  void receiveSecurityError(const std::string&) override { events.push_back("security"); }
  // Gives bodies such as "800:model", which can be compared as plain text.
  rt::ByteArray encodeGameData(int code, const Value& args) override {
    return rt::ByteArray::fromString(std::to_string(code) + ":" + args.toString());
  }
  // Adds to replies as soon as a body is decoded, so the list shows which frames were cut even
  // when no store or handler is registered. For "201,7" the comma is at 3, which gives code 201
  // and errno 7.
  orvel::ResponseContentPtr decodeGameData(rt::ByteArray& body) override {
    std::string text = body.toString();
    // Has to come before the parsing, since stoi would throw on this text instead of giving the
    // null result to be tested.
    if (text == "bad") return nullptr;
    size_t comma = text.find(',');
    // Without a comma, substr gets npos as its length and returns the whole text. stoi stops at
    // the first character that is not part of the number, so a body padded with spaces still gives
    // its code.
    int code = std::stoi(text.substr(0, comma));
    int errorNo = comma == std::string::npos ? 0 : std::stoi(text.substr(comma + 1));
    replies.push_back(std::to_string(code) + "," + std::to_string(errorNo));
    return std::make_shared<ResponseContent>(code, errorNo, Value::null());
  }

private:
  static std::unique_ptr<orvel::INetworkServerManager> make(MemoryLink*& out) {
    auto link = std::make_unique<MemoryLink>();
    // The raw pointer has to be taken before ownership passes to the world.
    out = link.get();
    return link;
  }
};

// A test has to set log before the first reply, as it is used unchecked. Code 13 is logged first
// and then throws, so the log shows that the store was reached.
struct ProbeStore : orvel::ISubData {
  ORVEL_CLASS_NAME("tarvek.data::Probe")
  std::vector<std::string>* log = nullptr;
  void handleData(int code, const Value&) override {
    log->push_back("store " + std::to_string(code));
    if (code == 13) throw std::runtime_error("boom");
  }
};

// Writes the highest byte first: 3 becomes 0, 0, 0, 3. The cast to unsigned comes before the shift
// so that a negative length gives its two's complement bytes, -5 becoming FF FF FF FB.
Bytes lengthOnly(int32_t n) {
  Bytes out;
  for (int s : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> s));
  return out;
}
// The length counts the body only, so the frame of "201" has 7 bytes.
Bytes frameOf(const std::string& body) {
  Bytes out = lengthOnly(static_cast<int32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// Takes its left side by value, so chains such as a + b + c leave the named frames unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The link pointer has to be declared before the world: members are initialised in order, and the
// null initialiser would otherwise wipe the address that the world's constructor writes. The
// connect call means that every events list starts with "connect".
struct Fixture {
  MemoryLink* link = nullptr;
  TextWorld world{link};
  Fixture() { link->connect("127.0.0.1", 1); }
};

}  // namespace

TEST(GameWorld, FramesAreCutFromArrivalsInOrder) {
  struct Case {
    const char* name;
    std::vector<Bytes> arrivals;
    std::vector<std::string> dispatched;
    size_t buffered;  // unread bytes left waiting
    bool closed;
  };
  const Bytes a = frameOf("201"), b = frameOf("-2600,3"), c = frameOf("1400");
  // The body of b has 7 characters, so its frame has 11 bytes; 6 of them are the length and two
  // characters, all of which stay buffered. A broken length also discards what follows it, which
  // is why c is not dispatched in those cases.
  const std::vector<Case> cases = {
      {"several frames in one arrival", {a + b + c}, {"201,0", "-2600,3", "1400,0"}, 0, false},
      {"frame and a half", {a + Bytes(b.begin(), b.begin() + 6)}, {"201,0"}, 6, false},
      {"exactly four unread bytes wait", {lengthOnly(3)}, {}, 4, false},
      {"four bytes then the body", {lengthOnly(3), Bytes{'2', '0', '1'}}, {"201,0"}, 0, false},
      {"length one byte at a time", {Bytes{0}, Bytes{0}, Bytes{0}, Bytes{3}, Bytes{'2', '0', '1'}}, {"201,0"}, 0, false},
      {"length at the full limit waits", {lengthOnly(orvel::GameWorld::kMaxFrameLength) + Bytes{1}}, {}, 5, false},
      {"zero length breaks the stream", {a + lengthOnly(0) + c}, {"201,0"}, 0, true},
      {"negative length breaks the stream", {a + lengthOnly(-5) + c}, {"201,0"}, 0, true},
      {"length over the limit", {lengthOnly(orvel::GameWorld::kMaxFrameLength + 1) + c}, {}, 0, true},
      {"undecodable body is skipped", {frameOf("bad") + c}, {"1400,0"}, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    for (const auto& bytes : k.arrivals) f.link->arrive(bytes);
    EXPECT_EQ(f.world.replies, k.dispatched);
    EXPECT_EQ(f.world.bufferedBytes(), k.buffered);
    EXPECT_EQ(f.link->closes, k.closed ? 1 : 0);
    // The world goes on: the next good frame of a new connection is dispatched.
    if (k.closed) f.link->connect("127.0.0.1", 1);
    // With part of a frame waiting, the next bytes would be read as its continuation, so the
    // follow-up frame makes sense only on an empty buffer.
    if (k.buffered) continue;
    f.world.replies.clear();
    f.link->arrive(frameOf("5"));
    EXPECT_EQ(f.world.replies, (std::vector<std::string>{"5,0"}));
  }
}

TEST(GameWorld, FrameSplitAtEveryOffsetIsDispatchedOnceWhole) {
  const Bytes stream = frameOf("201,7") + frameOf("202");
  // The stream has 9 + 7 = 16 bytes, so the cuts run from 1 to 15 and fall inside both lengths,
  // inside both bodies and exactly between the frames.
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    Fixture f;
    f.link->arrive(Bytes(stream.begin(), stream.begin() + cut));
    f.link->arrive(Bytes(stream.begin() + cut, stream.end()));
    EXPECT_EQ(f.world.replies, (std::vector<std::string>{"201,7", "202,0"}));
    EXPECT_EQ(f.world.bufferedBytes(), 0u);
  }
}

TEST(GameWorld, NewConnectionAndCloseDropHalfFrames) {
  for (NetworkEvent between : {NetworkEvent::Connect, NetworkEvent::Close}) {
    Fixture f;
    const Bytes half = frameOf("999");
    // Five bytes are the length and one character of the body. If they were kept, the next frame
    // would be used up as the missing two.
    f.link->arrive(Bytes(half.begin(), half.begin() + 5));
    EXPECT_EQ(f.world.bufferedBytes(), 5u);
    f.link->emit(between);
    EXPECT_EQ(f.world.bufferedBytes(), 0u);
    f.link->arrive(frameOf("201"));
    EXPECT_EQ(f.world.replies, (std::vector<std::string>{"201,0"}));
  }
}

TEST(GameWorld, BufferIsCompactedWhileFramesKeepEndingMidway) {
  Fixture f;
  // A body of 1000 characters makes a frame of 1004 bytes; the padding does not disturb the code
  // 7.
  const Bytes one = frameOf("7" + std::string(999, ' '));
  Bytes stream;
  for (int i = 0; i < 200; ++i) stream = stream + one;
  // Every arrival ends inside a frame, so the buffer is never found empty.
  size_t step = 1500, peak = 0;
  // The stream has 200800 bytes, so the last of the arrivals is cut down to 1300.
  for (size_t at = 0; at < stream.size(); at += step) {
    f.link->arrive(Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + step)));
    peak = std::max(peak, f.world.bufferCapacityUsed());
  }
  EXPECT_EQ(f.world.replies.size(), 200u);
  // The limit is 3 * (1004 + 1500) = 7512 bytes, far below the whole stream, so a buffer that
  // keeps the bytes already read would exceed it.
  EXPECT_LT(peak, 3 * (one.size() + step));
}

TEST(GameWorld, RequestIsTheBodyLengthThenTheBody) {
  Fixture f;
  f.world.sendCommand(800, "model");
  ASSERT_EQ(f.link->written.size(), 1u);
  EXPECT_EQ(f.link->written[0], frameOf("800:model"));

  f.link->connected = false;
  // With the link down nothing is written, and the failure comes back through the I/O error hook
  // instead of an exception.
  f.world.sendCommand(801, Value::null());
  EXPECT_EQ(f.link->written.size(), 1u);
  EXPECT_EQ(f.world.events, (std::vector<std::string>{"connect", "io:not connected"}));
}

TEST(GameWorld, EventsReachTheirHooks) {
  Fixture f;
  f.link->emit(NetworkEvent::Close);
  f.link->emit(NetworkEvent::SecurityError);
  f.link->emit(NetworkEvent::IoError, "x");
  EXPECT_EQ(f.world.events, (std::vector<std::string>{"connect", "close", "security", "io:x"}));
  try {
    // A value outside the enum raises the default IllegalStateException, which passes through emit
    // to the caller.
    f.link->emit(static_cast<NetworkEvent>(99));
    FAIL() << "unknown event accepted";
  } catch (const orvel::IllegalStateException& e) {
    EXPECT_STREQ(e.what(), "不正确的状态异常");
  }
}

TEST(GameWorld, BaseHooksAreUnsupported) {
  auto owned = std::make_unique<MemoryLink>();
  MemoryLink* link = owned.get();
  // A plain GameWorld with none of the hooks overridden, so each operation below ends in a base
  // version that raises.
  orvel::GameWorld world(std::move(owned));
  struct Case {
    const char* name;
    std::function<void()> op;
  };
  const std::vector<Case> cases = {
      {"connect", [&] { link->connect("h", 1); }},
      {"close", [&] { link->emit(NetworkEvent::Close); }},
      {"io error", [&] { link->emit(NetworkEvent::IoError); }},
      {"security error", [&] { link->emit(NetworkEvent::SecurityError); }},
      {"encode", [&] { world.sendCommand(1, Value::null()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      ADD_FAILURE() << "did not raise";
    } catch (const orvel::UnsupportedOperationException& e) {
      EXPECT_STREQ(e.what(), "不支持的操作异常");
    }
  }
  // A decode hook that is missing is logged per frame; the world goes on.
  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  // Unlike the cases above, this error does not reach the caller: it becomes one trace line, and
  // the frame is still consumed.
  link->arrive(frameOf("201"));
  // The sink refers to the local list, so it has to be taken out before the list goes away.
  rt::setTraceSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("不支持的操作异常"), std::string::npos);
  EXPECT_EQ(world.bufferedBytes(), 0u);
}

TEST(GameWorld, StoresThenChannelAndAFailingHandlerDoesNotStrandLaterFrames) {
  Fixture f;
  ProbeStore store;
  std::vector<std::string> log;
  store.log = &log;
  f.world.data()->addSubData(&store);
  f.world.command()->addObserver(12, rt::Handler([&](const Value&, const Value&) { log.push_back("observer 12"); }));
  f.world.command()->call(12, rt::Handler([&](const Value& r, const Value&) {
    log.push_back("callback " + std::to_string(ResponseContent::from(r)->code));
  }));
  rt::setTraceSink([](const std::string&) {});
  // All three frames come in one arrival, so the exception at 13 happens while 14 is still in the
  // buffer. It must not end the loop that cuts the frames.
  f.link->arrive(frameOf("12") + frameOf("13") + frameOf("14"));
  rt::setTraceSink(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"store 12", "observer 12", "callback 12", "store 13", "store 14"}));
}

namespace {
// Throws an int rather than a std::exception, so a catch clause for std::exception alone would let
// it through.
struct Loud : orvel::ISubData {
  ORVEL_CLASS_NAME("tarvek.data::Loud")
  std::vector<std::string>* log = nullptr;
  void handleData(int code, const Value&) override {
    log->push_back("loud store " + std::to_string(code));
    throw 13;
  }
};
struct Party {
  std::string who;
  std::vector<std::string>* log;
  void onReply(const Value& r, const Value&) { log->push_back(who + " " + std::to_string(ResponseContent::from(r)->code)); }
  // Logs before throwing, so the log proves that the handler was called and the trace that it
  // failed.
  void fail(const Value& r, const Value& p) {
    onReply(r, p);
    throw std::runtime_error(who + " broke");
  }
};
}  // namespace

TEST(GameWorld, AThrowingStoreObserverOrCallbackStopsOnlyItself) {
  Fixture f;
  std::vector<std::string> log;
  Loud loud;
  ProbeStore quiet;
  loud.log = quiet.log = &log;
  f.world.data()->addSubData(&loud);
  f.world.data()->addSubData(&quiet);
  Party badObserver{"bad observer", &log}, observer{"observer", &log}, older{"older", &log}, top{"top", &log};
  auto* command = f.world.command();
  command->addObserver(20, Handler(&badObserver, &Party::fail));
  command->addObserver(20, Handler(&observer, &Party::onReply));
  command->call(20, Handler(&older, &Party::onReply));
  // Stacked last, so it takes the first reply and leaves older for the second.
  command->call(20, Handler(&top, &Party::fail));

  testsupport::TraceCapture trace;
  f.link->arrive(frameOf("20"));
  // The second reply shows what remains after the failures: the stores and observers are still
  // registered and fail again, while the callback that threw is used up and older gets its turn.
  f.link->arrive(frameOf("20"));
  EXPECT_EQ(log, (std::vector<std::string>{"loud store 20", "store 20", "bad observer 20", "observer 20", "top 20",
                                           "loud store 20", "store 20", "bad observer 20", "observer 20", "older 20"}));
  EXPECT_TRUE(trace.has("error in store tarvek.data::Loud on reply 20"));
  // The trace names the handler by its class and member type.
  EXPECT_TRUE(trace.has("error in observer void ((anonymous namespace)::Party::*)(rt::Value const&, rt::Value const&) of code 20: bad observer broke"));
  // Only the type of the member is named, and that is the same for every Party handler of this
  // signature, so the exception text is what tells observer and callback apart.
  EXPECT_TRUE(trace.has("error in callback void ((anonymous namespace)::Party::*)(rt::Value const&, rt::Value const&) of code 20: top broke"));
}
