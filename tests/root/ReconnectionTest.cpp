// Reconnection after a failed write, once start-up has finished.
#include <gtest/gtest.h>

#include "core/GameCommand.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerController.h"
#include "module/util/ObserverController.h"
#include "root/WorldFixture.h"
#include "runtime/core/Json.h"
#include "support/MemoryLink.h"
#include "support/TestSupport.h"

using rt::Value;
using tarvek::GameCommand;
using tarvek::TarvekGameWorld;

namespace {

class Reconnection : public worldtest::World {
protected:
  /// Start-up done, then the server drops the connection and the client has seen the close.
  void droppedAfterStartUp() {
    startUp();
    ASSERT_TRUE(waitFor([&] { return recordRequests(801, "guide") == 1 && server->idle(); }));
    server->closeConnectionNow();
    ASSERT_TRUE(waitFor([&] { return traced("关闭连接") == 1; }));
    // After start-up a close is only traced: the next write reconnects.
    ASSERT_TRUE(alerts().queue().empty());
  }
  /// Moves the clock on in steps, letting the link run between them, until pred holds (20 s at most).
  bool overTime(const std::function<bool()>& pred) {
    for (int i = 0; i < 200 && !pred(); ++i) {
      loop.advance(100);
      loop.runUntil(pred, 20);
    }
    return pred();
  }
  void failedWrite(int code = GameCommand::MAILBOX_GET_INFO) {
    world->command()->call(code, rt::Handler([this](const Value&, const Value&) { ++lateAnswers; }));
  }
  int lateAnswers = 0;
};

const std::vector<int> kChain = {11, 3700, 12, 14, 15};

}  // namespace

TEST_F(Reconnection, FailedWriteReconnects100msLaterWithTheKeptValuesAndNoSecondFetch) {
  droppedAfterStartUp();
  size_t before = server->requests().size();
  const Value firstLogin = server->requestsOf(GameCommand::LOGIN).at(0).args;

  failedWrite();
  EXPECT_EQ(traced("io错误"), 1u);
  EXPECT_TRUE(busy());
  EXPECT_TRUE(world->reconnecting());
  loop.advance(TarvekGameWorld::kReconnectDelayMs - 1);
  EXPECT_EQ(traced("开始断线重连"), 0u);
  loop.advance(1);
  EXPECT_EQ(traced("开始断线重连"), 1u);

  ASSERT_TRUE(waitFor([&] { return !busy(); }));
  EXPECT_EQ(server->connections(), 2u);
  EXPECT_EQ(codesOn(2), kChain);
  EXPECT_EQ(rt::toJson(server->requestsOf(GameCommand::LOGIN).at(1).args), rt::toJson(firstLogin));
  // Neither the fetch nor the failed request goes out again.
  EXPECT_EQ(server->requests().size(), before + kChain.size());
  EXPECT_EQ(traced("start"), 1u);
  EXPECT_FALSE(world->reconnecting());
  loop.runUntil([] { return false; }, 30);
  EXPECT_EQ(lateAnswers, 0);
  EXPECT_EQ(server->requests().size(), before + kChain.size());
}

TEST_F(Reconnection, BurstOfFailedWritesStartsOneReconnection) {
  droppedAfterStartUp();
  for (int i = 0; i < 5; ++i) failedWrite();
  loop.advance(TarvekGameWorld::kReconnectDelayMs);
  // A write failing while connecting again starts nothing either.
  failedWrite();
  EXPECT_EQ(traced("io错误"), 6u);
  ASSERT_TRUE(waitFor([&] { return !busy(); }));
  loop.runUntil([] { return false; }, 30);
  EXPECT_EQ(traced("开始断线重连"), 1u);
  EXPECT_EQ(server->connections(), 2u);
  EXPECT_EQ(codesOn(2), kChain);

  // Once connected again, the next drop reconnects again: there is no limit.
  server->closeConnectionNow();
  ASSERT_TRUE(waitFor([&] { return traced("关闭连接") == 2; }));
  failedWrite();
  ASSERT_TRUE(waitFor([&] { return server->connections() == 3 && codesOn(3).size() == kChain.size() && !busy(); }));
  EXPECT_EQ(traced("开始断线重连"), 2u);
}

TEST_F(Reconnection, ASlowReconnectionClosesTheNetworkAlertItsOverlayRaised) {
  droppedAfterStartUp();
  // The login chain takes longer than the overlay's limit: the overlay gives up with its alert meanwhile.
  testsupport::FakeGameServer::Reply slow;
  slow.content = testsupport::loadJsonFixture("3700.json");
  slow.delayMs = 9000;
  server->answer(GameCommand::CHARLENGTH_CONFIG_INFO, slow);
  alerts().showAlert("其他");  // an alert of another kind stays
  failedWrite();
  ASSERT_TRUE(overTime([&] { return alertQueued(tarvek::LoaderController::kNetworkAlert); }));
  EXPECT_LT(codesOn(2).size(), kChain.size());
  ASSERT_TRUE(overTime([&] { return codesOn(2).size() == kChain.size() && server->idle() && !busy(); }));
  loop.runUntil([] { return false; }, 30);
  EXPECT_FALSE(alertQueued(tarvek::LoaderController::kNetworkAlert));
  EXPECT_TRUE(alertQueued("其他"));
  EXPECT_FALSE(busy());
  EXPECT_EQ(traced("开始断线重连"), 1u);
}

TEST_F(Reconnection, ObserversStayRegisteredOnceAcrossAReconnection) {
  droppedAfterStartUp();
  failedWrite();
  ASSERT_TRUE(waitFor([&] { return server->connections() == 2 && !busy(); }));
  for (int code : {-2306, -2408, -2600, 1400, -3101, -2411, -3020, -3021, -1120, -2802})
    EXPECT_EQ(world->command()->observerTable().at(code).size(), 1u) << code;
  EXPECT_TRUE(controllers().observerController->hasRegisted());
}

TEST_F(Reconnection, EmptyRoleListAfterAReconnectionOpensRoleCreationAgain) {
  droppedAfterStartUp();
  fake->setRoles(worldtest::kUserId, Value::array());
  failedWrite();
  auto& player = *controllers().playerController;
  ASSERT_TRUE(waitFor([&] { return player.roleNameRequests() == 1; }));
  player.roleNameCallback().executeWith({"张飞", 1, ""});
  ASSERT_TRUE(waitFor([&] { return codesOn(2).size() == 7 && !busy(); }));
  EXPECT_EQ(codesOn(2), (std::vector<int>{11, 3700, 12, 13, 12, 14, 15}));
}

TEST_F(Reconnection, FailedWriteBeforeStartUpHasFinishedStartsNone) {
  login();
  ASSERT_TRUE(waitFor([&] { return world->fetchRequestsSent() == 57; }));
  server->closeConnectionNow();
  ASSERT_TRUE(waitFor([&] { return traced("关闭连接") == 1; }));
  failedWrite();
  loop.advance(TarvekGameWorld::kReconnectDelayMs * 2);
  EXPECT_EQ(traced("io错误"), 1u);
  EXPECT_EQ(traced("开始断线重连"), 0u);
  EXPECT_EQ(server->connections(), 1u);
}

// Without a socket: the reconnection closes the connection before it connects again.
TEST(ReconnectionLink, SocketIsClosedBeforeConnectingAgain) {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::setTraceSink([](const std::string&) {});
  auto owned = std::make_unique<testsupport::MemoryLink>();
  testsupport::MemoryLink* link = owned.get();
  TarvekGameWorld world(nullptr, std::move(owned));
  world.loginGame("zemra", "s1", "uid-1234", "code-1234", "127.0.0.1", 4321);
  ASSERT_TRUE(link->connected);
  world.allowReConnectToGameServer = true;
  int closes = link->closes;
  link->emit(orvel::NetworkEvent::IoError);
  link->emit(orvel::NetworkEvent::IoError);
  loop.advance(TarvekGameWorld::kReconnectDelayMs);
  EXPECT_EQ(link->closes, closes + 1);
  EXPECT_TRUE(link->connected);
  EXPECT_EQ(link->port, 4321);
  rt::setTraceSink(nullptr);
}
