// The entry-server client against the fake entry server on loopback: the raw query, the reply routes and
// every way a reply can fail.
#include <gtest/gtest.h>

#include "platform/PlatformInterfaceManager.h"
#include "platform/UserServerProxy.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "support/FakeEntryServer.h"
#include "support/TestSupport.h"
#include "util/SoftwareUtil.h"
#include "util/WebRequestUtil.h"

using tarvek::PlatformInterfaceManager;
using tarvek::UserServerProxy;
using testsupport::FakeEntryServer;

namespace {

// The loop is declared before the server because the server is built on a reference to it. The
// constructor body runs after both exist, so the server's address is known when the platform
// context is set up.
class EntryClient : public ::testing::Test {
protected:
  EntryClient() {
    PlatformInterfaceManager::init("zemra", nullptr, server.entryUrl());
    server.addServer("7", "一区;龙城;火爆;FF0000", "127.0.0.1", 9000);
  }

  /// Sends through op and runs until one of the callbacks ran.
  template <class Op>
  void send(Op op) {
    // Both results are emptied first, so what a test checks after a send belongs to that send
    // alone. That is why a test can send three times and expect one reply each time.
    replies.clear();
    errors = 0;
    op(rt::Handler([this](const rt::Value& r) { replies.push_back(r); }), rt::Handler([this] { ++errors; }));
    ASSERT_TRUE(loop.runUntil([this] { return !replies.empty() || errors > 0; }, 20000));
  }

  rt::Loop loop;
  FakeEntryServer server{loop};
  std::vector<rt::Value> replies;
  int errors = 0;
};

TEST_F(EntryClient, OrderQueryKeepsKeyOrderAndEveryValueUnchanged) {
  PlatformInterfaceManager::authCode = "a-1/?x";
  PlatformInterfaceManager::serverId = "7";
  // The name holds characters that would split, end or alter a query if they went out raw: a
  // space, &, +, #, =, a quote and a backslash.
  PlatformInterfaceManager::roleName = "赵 云&+#=\"\\";
  send([](auto ok, auto err) { UserServerProxy::createOrder("1001", ok, err); });
  ASSERT_EQ(server.requests().size(), 1u);
  const auto& req = server.requests()[0];
  EXPECT_EQ(req.keys(), (std::vector<std::string>{"version", "platform", "command", "params"}));
  EXPECT_EQ(req.get("version"), tarvek::SoftwareUtil::getSoftwareVer());
  EXPECT_EQ(req.get("platform"), "zemra");
  EXPECT_EQ(req.get("command"), "placeOrder");
  // Each value is percent-encoded whole: nothing of it is left raw in the address.
  const std::string rawQuery = req.target.substr(req.target.find('?') + 1);
  // The & and = signs are left out of this set because the query needs them raw between its own
  // pairs. That those inside the name survived is shown by the parsed params below.
  EXPECT_EQ(rawQuery.find_first_of("+# \"\\/?"), std::string::npos) << rawQuery;
  ASSERT_TRUE(req.params.isObject());
  // The comparison is on the serialized text and not on single members, so a changed key order
  // fails as well as a changed value.
  EXPECT_EQ(rt::toJson(req.params),
            R"({"authCode":"a-1/?x","serverId":"7","roleName":"赵 云&+#=\"\\","goodsConfigId":"1001"})");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]["data"].toString(), "order-1");
}

TEST_F(EntryClient, EachCommandSendsItsParams) {
  // The account is known by its session id and has entered server 7 before. The login turns
  // "sid-1" into "auth-1", and the server list asked for with that code then reports 7 among the
  // entered servers.
  server.addAccount("sid-1", {"u1", "auth-1", {"7"}});
  send([](auto ok, auto err) { UserServerProxy::login("zemra", rt::Value::object({{"sid", "sid-1"}}), ok, err); });
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]["data"]["uid"].toString(), "u1");
  EXPECT_EQ(replies[0]["data"]["authCode"].toString(), "auth-1");

  send([](auto ok, auto err) { UserServerProxy::getServerInfos("auth-1", "zemra", ok, err); });
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]["data"]["servers"].length(), 1u);
  EXPECT_EQ(replies[0]["data"]["enters"][0]["serverId"].toString(), "7");

  send([](auto ok, auto err) { UserServerProxy::userLoginGameServer("auth-1", "zemra", "7", ok, err); });
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]["data"].toString(), FakeEntryServer::gameAuthCode("auth-1", "7"));

  // send() clears the replies but not the server's log, so the three requests are still there in
  // order. The platform id does not appear in the params; it travels as a query value of its own.
  std::vector<std::string> sent;
  for (const auto& r : server.requests()) sent.push_back(r.command + " " + rt::toJson(r.params));
  EXPECT_EQ(sent, (std::vector<std::string>{R"(login {"sid":"sid-1"})", R"(getServerInfos {"authCode":"auth-1"})",
                                            R"(enterGame {"authCode":"auth-1","serverId":"7"})"}));
}

TEST_F(EntryClient, NonZeroErrorGoesToTheReplyCallback) {
  // A well-formed reply that carries an error code still counts as a reply: it reaches the first
  // handler and the caller has to look at "error". The second handler is for requests that gave no
  // usable reply.
  send([](auto ok, auto err) { UserServerProxy::getServerInfos("no-such-code", "zemra", ok, err); });
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(errors, 0);
  EXPECT_NE(replies[0]["error"].toInt32(), 0);
}

TEST_F(EntryClient, EmptyEntersIsAValidReply) {
  send([](auto ok, auto err) { UserServerProxy::getServerInfos("a-newcomer", "zemra", ok, err); });
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0]["data"]["enters"].length(), 0u);
}

TEST_F(EntryClient, BrokenRepliesGoToTheErrorCallbackAndTraceNoSecret) {
  struct Case {
    const char* name;
    FakeEntryServer::Failure failure;
  };
  const Case cases[] = {
      {"HTTP 500 with an HTML page", FakeEntryServer::Failure::Http500},
      {"not JSON", FakeEntryServer::Failure::NotJson},
      {"no error member", FakeEntryServer::Failure::NoError},
      {"data of the wrong shape", FakeEntryServer::Failure::WrongData},
      {"connection closed", FakeEntryServer::Failure::Close},
      {"a 2 MiB reply", FakeEntryServer::Failure::Oversized},
      {"10,000 nested arrays", FakeEntryServer::Failure::DeeplyNested},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture is made anew for each case, so a line found below was traced while that one
    // failure was handled.
    testsupport::TraceCapture trace;
    server.fail("getServerInfos", c.failure);
    send([](auto ok, auto err) { UserServerProxy::getServerInfos("auth-S3cret", "zemra", ok, err); });
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(replies.empty());
    for (const auto& line : trace.lines) {
      // Three marks are searched for: a piece of the auth code, the name of the query value that
      // carries it, and the script name in the address. A trace that printed the request's address
      // would hit at least one of them.
      EXPECT_EQ(line.find("S3cret"), std::string::npos) << line;
      EXPECT_EQ(line.find("params"), std::string::npos) << line;
      EXPECT_EQ(line.find("entry.php"), std::string::npos) << line;
    }
  }
}

TEST_F(EntryClient, StalledRequestFailsAfterTwentySeconds) {
  server.fail("login", FakeEntryServer::Failure::Stall);
  // Sent directly and not through send(), which would wait for a callback, while this test has to
  // look at the time before one comes.
  UserServerProxy::login("zemra", rt::Value::object({{"sid", "s"}}), rt::Handler([this](const rt::Value& r) { replies.push_back(r); }),
                         rt::Handler([this] { ++errors; }));
  ASSERT_TRUE(loop.runUntil([this] { return server.requests().size() == 1; }, 20000));
  // The clock stops 100 short of the limit, where nothing may have failed yet, and the next 200
  // carry it 100 past the limit, where exactly one error is due.
  loop.advance(tarvek::WebRequestUtil::kTimeoutMs - 100);
  EXPECT_EQ(errors, 0);
  loop.advance(200);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(replies.empty());
  // The abandoned request answers nothing later.
  loop.advance(30000);
  EXPECT_EQ(errors, 1);
}

TEST_F(EntryClient, ANewRequestAbandonsTheOneUnderWay) {
  server.fail("login", FakeEntryServer::Failure::Stall);
  int firstCalls = 0;
  // Both handlers raise the same counter, so a reply and an error of the replaced login would show
  // alike.
  UserServerProxy::login("zemra", rt::Value::object({{"sid", "s"}}), rt::Handler([&](const rt::Value&) { ++firstCalls; }),
                         rt::Handler([&] { ++firstCalls; }));
  send([](auto ok, auto err) { UserServerProxy::getServerInfos("a-x", "zemra", ok, err); });
  EXPECT_EQ(replies.size(), 1u);
  // Runs past the twenty-second limit, so a timeout still armed for the stalled login would fire
  // here and raise firstCalls.
  loop.advance(25000);
  EXPECT_EQ(firstCalls, 0);
}

TEST(PercentEncode, EveryByteButTheUnreservedIsEncoded) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Encoding works byte by byte: the Chinese character is three bytes in UTF-8 and becomes three
  // groups, %E8%B5%B5. A space becomes %20 and not a plus sign, and a percent sign is itself
  // encoded, so encoding a text twice changes it twice.
  const Case cases[] = {
      {"aZ09-._~", "aZ09-._~"},
      {"a b+c&d=e#f?g/h", "a%20b%2Bc%26d%3De%23f%3Fg%2Fh"},
      {"{\"k\":1}", "%7B%22k%22%3A1%7D"},
      {"赵", "%E8%B5%B5"},
      {"%", "%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvek::WebRequestUtil::percentEncode(c.in), c.out) << c.in;
}

TEST(SoftwareVersion, ReadOnceAndKept) {
  // Static so that the reader, a lambda without captures, can reach it. It is set back to 0 below
  // because a static keeps its value when the test is run again in the same process.
  static int reads = 0;
  reads = 0;
  tarvek::SoftwareUtil::setPackageVersionReader([] {
    ++reads;
    return std::string("2.3.4");
  });
  EXPECT_EQ(tarvek::SoftwareUtil::getSoftwareVer(), "2.3.4");
  EXPECT_EQ(tarvek::SoftwareUtil::getSoftwareVer(), "2.3.4");
  EXPECT_EQ(reads, 1);
}

}  // namespace

// The context is held in static fields, which outlive a test. Without the reset, a role or auth
// code set by one test would still be there for the next one.
TEST(PlatformContext, TheServicesResetEmptiesEveryField) {
  PlatformInterfaceManager::init("zemra", nullptr, "http://127.0.0.1:1/e");
  PlatformInterfaceManager::authCode = "a";
  PlatformInterfaceManager::roleId = "u";
  PlatformInterfaceManager::roleLevel = 9;
  rt::resetServices();
  EXPECT_EQ(PlatformInterfaceManager::platformId, "");
  EXPECT_EQ(PlatformInterfaceManager::userServerGateWay, "");
  EXPECT_EQ(PlatformInterfaceManager::authCode, "");
  EXPECT_EQ(PlatformInterfaceManager::roleId, "");
  EXPECT_EQ(PlatformInterfaceManager::roleLevel, 0);
}
