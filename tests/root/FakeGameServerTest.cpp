// The fake game server's own promises, which the loopback tests of later features stand on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TarvekGameWorld.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/TestSupport.h"

using orvel::ResponseContent;
using rt::Value;
using testsupport::FakeGameServer;

namespace {
struct Client {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  FakeGameServer server{loop};
  tarvek::TarvekGameWorld world;
  std::vector<std::string> replies;  // "code errno content"

  Client() {
    rt::setTraceSink([](const std::string&) {});
    world.loginGame("zemra", "s1", "fake-user-01", "fake-auth-code-01", FakeGameServer::host(), server.port());
    loop.runUntil([&] { return server.requests().size() == 1; });
  }
  ~Client() { rt::setTraceSink(nullptr); }
  void send(int code, Value args = Value::null()) {
    world.command()->call(code, rt::Handler([this](const Value& r, const Value&) {
      auto* rc = ResponseContent::from(r);
      replies.push_back(std::to_string(rc->code) + " " + std::to_string(rc->errno_) + " " + rt::toJson(rc->content));
    }), args);
  }
};
}  // namespace

TEST(FakeGameServer, AnswersFromFixturesByCodeAndArgument) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(testing::TempDir()) / "fake-game-server-fixtures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"201.json", R"([{"id":7,"name":"赵云"}])"},
      {"800-model.json", R"({"type":"model"})"},
      {"800-story.json", R"({"type":"story"})"},
      {"-2600.json", R"({"level":3})"},
      {"1202.json", R"({"errno":2902,"content":null})"},
      {"notes.json", "{}"},  // not a code: ignored
  };
  for (const auto& [name, text] : files) std::ofstream(dir / name) << text;

  Client c;
  EXPECT_EQ(c.server.loadFixtures(dir.string()), 5u);
  c.send(201);
  c.send(800, "model");
  c.send(800, "story");
  c.send(800, "helpupdate");  // no fixture for this argument: no answer
  c.send(9999);
  c.send(-2600);
  c.send(1202);
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 5; }));
  EXPECT_EQ(c.replies, (std::vector<std::string>{R"(201 0 [{"id":7,"name":"赵云"}])", R"(800 0 {"type":"model"})",
                                                 R"(800 0 {"type":"story"})", R"(-2600 0 {"level":3})",
                                                 "1202 2902 null"}));
  ASSERT_EQ(c.server.requests().size(), 8u);
  EXPECT_EQ(c.server.requests()[2].args, Value("model"));
  EXPECT_EQ(c.server.requests()[5].code, 9999);
  fs::remove_all(dir);
}

TEST(FakeGameServer, DelaysDropsAndFunctionsOfTheRequest) {
  Client c;
  FakeGameServer::Reply slow;
  slow.content = "slow";
  slow.delayMs = 200;
  c.server.answer(1, slow);
  FakeGameServer::Reply dropped;
  dropped.drop = true;
  c.server.answer(2, dropped);
  c.server.answer(3, FakeGameServer::Responder([](const FakeGameServer::Request& r) {
    FakeGameServer::Reply echo;
    echo.content = r.args;
    echo.errorNo = 505;
    return std::optional<FakeGameServer::Reply>(echo);
  }));
  double sent = c.loop.now();
  c.send(1);
  c.send(2);
  c.send(3, Value::object({{"n", 1}}));
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 2; }));
  // A delayed reply holds back the ones behind it, as a slow server would.
  EXPECT_GE(c.loop.now() - sent, 200);
  EXPECT_EQ(c.replies, (std::vector<std::string>{R"(1 0 "slow")", R"(3 505 {"n":1})"}));
  EXPECT_EQ(c.server.requestsOf(2).size(), 1u);
}
