// The login chain, the start-up fetch, the role report and the post-start chain against the fixture world.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "core/GameCommand.h"
#include "core/GameError.h"
#include "module/guide/GuideController.h"
#include "module/main/MainController.h"
#include "module/player/PlayerController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/UpdateController.h"
#include "root/WorldFixture.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/PackageBuilder.h"
#include "runtime/core/Json.h"
#include "support/TestSupport.h"

using rt::Value;
using tarvek::GameCommand;
using tarvek::TarvekGameWorld;
using testsupport::FixtureWorld;
using worldtest::kAuthCode;
using worldtest::kUserId;

namespace {

using StartUp = worldtest::World;

// The order is the order on the wire for an account that already has a role: 11, 3700, 12, 14, 15.
// CREATE_ROLE (13) is left out because it goes out just for an empty role list, so the test of
// that case writes its own sequence.
const std::vector<int> kChain = {GameCommand::LOGIN, GameCommand::CHARLENGTH_CONFIG_INFO, GameCommand::OBTAIN_ROLE_LIST,
                                 GameCommand::CHOOSE_ROLE, GameCommand::START_GAME};

// The start-up fetch in the order it is listed for the game: the code, then the record type of the three
// client-record requests (every other argument is null). Written out here, never read from the world's table.
const std::vector<std::string> kFetch = {
    "200",  "400",  "300",  "1000", "600",  "900",  "1500", "1600", "220",  "210",  "710",  "700",
    "1501", "202",  "1700", "1800", "501",  "2100", "2301", "2300", "2400", "610",  "2401", "910",
    "2010", "1710", "2700", "2900", "2940", "2930", "2710", "3100", "3200", "3010", "3000", "3400",
    "2000", "2200", "800 model", "800 story", "800 helpupdate", "1200", "2101", "401", "901", "30",
    "2803", "3600", "3500", "3800", "3801", "3802", "3900", "32",   "4000", "1507", "716"};

// Gives one code per entry of kFetch, in the same order and with repeats kept: 57 numbers, of
// which 55 differ, because 800 stands there three times.
std::vector<int> fetchCodes() {
  std::vector<int> out;
  // std::stoi stops at the first character that is not a digit, so "800 story" becomes 800 and the
  // record type is dropped.
  for (const auto& r : kFetch) out.push_back(std::stoi(r));
  return out;
}

/// A request as kFetch writes it.
std::string describe(const testsupport::FakeGameServer::Request& r) {
  // Just a string argument is written out. A null and an object both leave the bare code, so a
  // test that cares about the difference has to look at the argument itself.
  return std::to_string(r.code) + (r.args.isString() ? " " + r.args.str() : "");
}

}  // namespace

// With several roles the client picks the first without asking, and hands the entry back whole as
// the CHOOSE_ROLE argument.
TEST_F(StartUp, RoleListOfSeveralSendsTheFirstEntryAsItCame) {
  // The mixed array and the nested null are there to be lost: a client that rebuilt the role from
  // a few fields such as roleId and name would fail the JSON comparison below.
  const Value first = testsupport::json(R"({"roleId":77,"name":"关羽","level":9,"tags":[1,"x"],"extra":{"a":null}})");
  fake->setRoles(kUserId, Value::array({first, testsupport::json(R"({"roleId":78,"name":"张飞"})")}));
  startUp();
  auto chosen = server->requestsOf(GameCommand::CHOOSE_ROLE);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(rt::toJson(chosen[0].args), rt::toJson(first));
  std::vector<int> codes = codesOn(1);
  // Checked before the slice, since begin() + 5 on a shorter list would run past its end.
  ASSERT_GE(codes.size(), kChain.size());
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 5), kChain);
  // The arguments are compared as JSON text, so the order of the four keys counts as well as their
  // values.
  auto loginArgs = server->requestsOf(GameCommand::LOGIN).at(0).args;
  EXPECT_EQ(rt::toJson(loginArgs), std::string(R"({"platformId":"zemra","serverId":"s1","name":")") + kUserId +
                                       R"(","authCode":")" + kAuthCode + "\"}");
  EXPECT_TRUE(server->requestsOf(GameCommand::CREATE_ROLE).empty());
}

// The chain halts after the empty list until the role name callback runs. Then CREATE_ROLE goes
// out, the list is asked for a second time, and the chain goes on from that new list.
TEST_F(StartUp, EmptyRoleListCreatesARoleAndAsksForTheListAgain) {
  fake->setRoles(kUserId, Value::array());
  login();
  auto& player = *controllers().playerController;
  ASSERT_TRUE(waitFor([&] { return player.roleNameRequests() == 1; }));
  EXPECT_EQ(codesOn(1), (std::vector<int>{11, 3700, 12}));
  // The overlay has to be gone while the game waits for the player to type a name.
  EXPECT_FALSE(busy());

  // A refused name: the overlay closes and the screen stays; confirming again sends the new values.
  server->fail(GameCommand::CREATE_ROLE, tarvek::GameError::ERROR_PLAYER_ROLE_ALREADY_EXIST, 1);
  player.roleNameCallback().executeWith({"关羽", 1, ""});
  EXPECT_TRUE(busy());
  // The request count alone would be reached before the refusal has come back. Waiting for the
  // overlay to close as well makes sure the reply was handled.
  ASSERT_TRUE(waitFor([&] { return server->requestsOf(GameCommand::CREATE_ROLE).size() == 1 && !busy(); }));
  // The error hook tells the reason; the world adds no alert of its own.
  ASSERT_EQ(alerts().queue().size(), 1u);
  EXPECT_EQ(alerts().queue()[0].text, "角色已存在");

  player.roleNameCallback().executeWith({"张飞", 2, "INV-3"});
  // The tests of this suite take this flag as the sign that the fetch is complete. It also decides
  // whether a failed write may start a reconnection.
  ASSERT_TRUE(waitFor([&] { return world->allowReConnectToGameServer; }));
  auto created = server->requestsOf(GameCommand::CREATE_ROLE);
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(rt::toJson(created[1].args), R"({"roleName":"张飞","sex":2,"inviteCode":"INV-3"})");
  std::vector<int> codes = codesOn(1);
  // Read as 11, 3700, 12 with the empty list, 13 refused, 13 accepted, 12 again, then 14 and 15.
  // The fetch follows, so the list is cut at eight.
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 8), (std::vector<int>{11, 3700, 12, 13, 13, 12, 14, 15}));
  // This name can only come from the second role list, as the first one was empty.
  EXPECT_EQ(server->requestsOf(GameCommand::CHOOSE_ROLE).at(0).args["name"], Value("张飞"));
  // Still one: the refusal left the first request for a name open instead of making another.
  EXPECT_EQ(player.roleNameRequests(), 1);
}

TEST_F(StartUp, FetchWritesThe57RequestsInOrderBeforeAnyReplyIsHandled) {
  // -1 means that no reply has been seen. The observer overwrites it once, so later replies with
  // the same code leave the first reading alone.
  int sentWhenFirstReplyCame = -1;
  // CARD_CONFIG_INFO (200) is the first request of the fetch and so the earliest reply to expect.
  // A client that waited for each answer before sending on would show a count far below 57 here.
  world->command()->addObserver(GameCommand::CARD_CONFIG_INFO, rt::Handler([&](const Value&, const Value&) {
    if (sentWhenFirstReplyCame < 0) sentWhenFirstReplyCame = world->fetchRequestsSent();
  }));
  startUp();
  EXPECT_EQ(sentWhenFirstReplyCame, 57);
  const auto& reqs = server->requests();
  // The fetch begins right behind START_GAME, so its place is found from there and does not depend
  // on the length of the login chain.
  auto start = std::find_if(reqs.begin(), reqs.end(), [](const auto& r) { return r.code == GameCommand::START_GAME; });
  ASSERT_NE(start, reqs.end());
  // 58 is START_GAME itself plus the 57 requests. The loop runs from start + 1 up to, but not
  // including, start + 58.
  ASSERT_GE(reqs.end() - start, 58);
  std::vector<std::string> sent;
  for (auto it = start + 1; it != start + 58; ++it) {
    sent.push_back(describe(*it));
    // describe() would hide an argument that is neither null nor a string, so such an argument is
    // ruled out here.
    if (!it->args.isString()) {
      EXPECT_TRUE(it->args.isNull()) << it->code;
    }
  }
  EXPECT_EQ(sent, kFetch);
  EXPECT_EQ(traced("start"), 1u);
}

// Counting replies, rather than looking for the last request's reply, is what starts the
// post-start chain. Each observer notes its code and how long the sound log was at that moment,
// which shows whether the chain had begun too early.
TEST_F(StartUp, PostStartChainStartsOnceOnThe57thSuccessWhateverTheReplyOrder) {
  // The server holds back two replies and sends them last, the first request's reply at the very end.
  for (int code : {GameCommand::CARD_CONFIG_INFO, GameCommand::HERO_GET_INFO})
    server->answer(code, testsupport::FakeGameServer::Responder([](const auto&) { return std::nullopt; }));
  std::vector<int> order;
  std::vector<size_t> soundLinesSeen;
  const std::vector<int> codes = fetchCodes();
  // The set drops the repeated 800. With one observer per kFetch entry, each of the three 800
  // replies would be noted three times and the total would be 63 instead of 57.
  for (int code : std::set<int>(codes.begin(), codes.end()))
    world->command()->addObserver(code, rt::Handler([&, code](const Value&, const Value&) {
      order.push_back(code);
      soundLinesSeen.push_back(sounds->log().size());
    }));
  login();
  // 57 requests less the two held back. Waiting for exactly this count makes the two pushed
  // replies the 56th and the 57th.
  ASSERT_TRUE(waitFor([&] { return world->fetchRepliesCounted() == 55; }));
  server->push(GameCommand::HERO_GET_INFO, testsupport::loadJsonFixture("901.json"));
  server->push(GameCommand::CARD_CONFIG_INFO, testsupport::loadJsonFixture("200.json"));
  ASSERT_TRUE(waitFor([&] { return world->allowReConnectToGameServer; }));
  ASSERT_EQ(order.size(), 57u);
  // Guards the test itself: if the replies had come in request order, the test would say nothing
  // about other orders.
  EXPECT_NE(order, fetchCodes());
  EXPECT_EQ(order.back(), 200);
  // No sound was loaded, so the chain had not started, while any reply of the batch was still being handled.
  EXPECT_EQ(std::count(soundLinesSeen.begin(), soundLinesSeen.end(), 0u), 57);
  EXPECT_EQ(world->fetchRepliesCounted(), 57);
  // One log entry for each of the five sounds, so the chain ran once and not once per late reply.
  EXPECT_EQ(sounds->log().size(), 5u);
  // The guide record is the last one the chain reads, so once its request is out the other three
  // reads have been sent too.
  ASSERT_TRUE(waitFor([&] { return recordRequests(801, "guide") == 1; }));
  for (const char* type : {"unlock", "systemSet", "storyConfig"}) EXPECT_GE(recordRequests(801, type), 1u) << type;
  EXPECT_EQ(recordRequests(801, "unlock"), 1u);
  // A new player's prologue asks for its battle behind the overlay, which then goes.
  EXPECT_TRUE(waitFor([&] { return !busy(); }));
}

// Two orders are checked: all sounds before the first record reply, and the four record types
// among themselves.
TEST_F(StartUp, PostStartChainLoadsTheSoundsThenReadsUnlockSystemSettingsAndStoryThenTheGuide) {
  std::vector<long> soundsAtRecordReplies;
  world->command()->addObserver(GameCommand::CLIENT_GET_INFO, rt::Handler([&](const Value&, const Value&) {
    // rfind with position 0 can match at the start of the line only, so this counts the lines that
    // begin with "load ".
    soundsAtRecordReplies.push_back(std::count_if(sounds->log().begin(), sounds->log().end(),
                                                  [](const std::string& l) { return l.rfind("load ", 0) == 0; }));
  }));
  startUp();
  ASSERT_TRUE(waitFor([&] { return recordRequests(GameCommand::CLIENT_GET_INFO, "guide") == 1; }));
  // A type that is read more than once is kept at its first place, so repeated reads do not
  // disturb the order under test.
  std::vector<std::string> reads;
  for (const auto& r : server->requestsOf(GameCommand::CLIENT_GET_INFO))
    if (std::find(reads.begin(), reads.end(), r.args.toString()) == reads.end()) reads.push_back(r.args.toString());
  EXPECT_EQ(reads, (std::vector<std::string>{"unlock", "systemSet", "storyConfig", "guide"}));
  // front() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(soundsAtRecordReplies.empty());
  EXPECT_EQ(soundsAtRecordReplies.front(), 5) << "all sounds load before the first record is read";
}

// The report is bound to the hero reply of the fetch. A later refresh of the hero values must not
// send a second one.
TEST_F(StartUp, OneRoleReportFromTheFetchsHeroReplyOnly) {
  startUp();
  EXPECT_EQ(platform->reports, (std::vector<std::string>{std::string(kUserId) + " 赵云 3 s1 桃园"}));
  EXPECT_EQ(tarvek::PlatformInterfaceManager::roleName, "赵云");
  EXPECT_EQ(tarvek::PlatformInterfaceManager::roleLevel, 3);
  // The refresh has its own callback, and the report count is looked at after that has run.
  // Checked earlier, it could still be 1 merely because the reply was on its way.
  bool refreshed = false;
  controllers().updateController->updateHeroValues(rt::Handler([&] { refreshed = true; }));
  ASSERT_TRUE(waitFor([&] { return refreshed; }));
  EXPECT_EQ(platform->reports.size(), 1u);
}

// A failed reply is not counted, and the post-start chain waits for 57 successes. The retry
// therefore sends the failed requests alone and lets the count go on from where it stood.
TEST_F(StartUp, FailedFetchRepliesOfferARetryThatSendsOnlyTheFailedRequests) {
  struct Failure {
    int code;
    // Picks one request among those sharing a code, such as "story" for 800. An empty string goes
    // with requests whose argument is null.
    const char* argument;
  };
  struct Case {
    const char* name;
    // List the failures in the order they are expected to be resent, because the two lists are
    // compared element by element. The hero has to come first, as the test looks for it at index
    // 0.
    std::vector<Failure> failures;
  };
  const std::vector<Case> cases = {
      {"a configuration table", {{GameCommand::LEVEL_OPEN_CONFIG_INFO, ""}}},
      {"one of the three client records", {{GameCommand::CLIENT_CONFIG_INFO, "story"}}},
      {"the hero, with another", {{GameCommand::HERO_GET_INFO, ""}, {GameCommand::CLOCK_GET_TIME, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // Each request fails once, so the same request succeeds when the retry sends it.
    for (const auto& f : c.failures) server->fail(f.code, 503, 1, f.argument);
    login();
    ASSERT_TRUE(waitFor([&] { return alertQueued(TarvekGameWorld::kFetchRetryText); }));
    EXPECT_FALSE(busy());
    // With one failure the count stops at 56, with two at 55.
    EXPECT_EQ(world->fetchRepliesCounted(), int(57 - c.failures.size()));
    // 801 belongs to the post-start chain, which must not begin while part of the fetch is
    // missing.
    EXPECT_EQ(server->requestsOf(801).size(), 0u);
    bool heroFailed = c.failures[0].code == GameCommand::HERO_GET_INFO;
    // Without a hero reply there is nothing to report yet. In the other cases the report has gone
    // out although the fetch is incomplete.
    EXPECT_EQ(platform->reports.size(), heroFailed ? 0u : 1u);

    // Requests from this index on were sent after the retry was confirmed.
    size_t before = server->requests().size();
    // The failed replies' own error alerts come first; the player taps them away, then the retry.
    while (alerts().queue().front().text != TarvekGameWorld::kFetchRetryText) alerts().tap();
    alerts().confirm();
    EXPECT_TRUE(busy());
    ASSERT_TRUE(waitFor([&] { return world->allowReConnectToGameServer; }));
    std::vector<std::string> resent;
    for (size_t i = before; i < before + c.failures.size(); ++i)
      resent.push_back(std::to_string(server->requests()[i].code) + " " + server->requests()[i].args.toString());
    std::vector<std::string> expected;
    for (const auto& f : c.failures)
      expected.push_back(std::to_string(f.code) + " " + (*f.argument ? f.argument : "null"));
    EXPECT_EQ(resent, expected);
    // The request right behind the resent ones is already a record read, so nothing that had
    // succeeded was fetched again.
    EXPECT_EQ(server->requests()[before + c.failures.size()].code, GameCommand::CLIENT_GET_INFO);
    EXPECT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(world->fetchRepliesCounted(), 57);
  }
}

// Each step of the chain fails once in turn. The retry does not repeat the step on the old
// connection but connects anew and runs the chain from LOGIN.
TEST_F(StartUp, FirstLoginStoppedAtAFailedStepOffersARetryFromTheConnection) {
  for (int code : kChain) {
    SCOPED_TRACE(code);
    fresh();
    server->fail(code, 9, 1);
    login();
    ASSERT_TRUE(waitFor([&] { return alertQueued(TarvekGameWorld::kLoginRetryText); }));
    // The chain stopped: nothing after the failed step went out.
    std::vector<int> sent;
    for (const auto& r : server->requests()) sent.push_back(r.code);
    auto at = std::find(kChain.begin(), kChain.end(), code);
    // at + 1 is the exclusive end, so the failed step is included: for code 12 the expected list
    // is 11, 3700, 12.
    EXPECT_EQ(sent, std::vector<int>(kChain.begin(), at + 1));
    EXPECT_FALSE(busy());
    alerts().confirm();
    ASSERT_TRUE(waitFor([&] { return world->allowReConnectToGameServer; }));
    EXPECT_EQ(server->connections(), 2u);
    std::vector<int> second;
    for (const auto& r : server->requests())
      if (r.connection == 2) second.push_back(r.code);
    EXPECT_EQ(std::vector<int>(second.begin(), second.begin() + 5), kChain);
    EXPECT_EQ(traced("start"), 1u);
  }
}

TEST_F(StartUp, UnreachableServerOffersARetryAfterTheConnectLimit) {
  uint16_t closedPort;
  {
    // The server exists just long enough to be given a port. It is gone at the end of the block,
    // so the login below meets a port where it no longer listens.
    testsupport::FakeGameServer gone(loop);
    closedPort = gone.port();
  }
  login(closedPort);
  // Stopping one millisecond short and then adding it pins the limit exactly: no alert before, an
  // alert at the limit.
  loop.advance(TarvekGameWorld::kConnectLimitMs - 1);
  EXPECT_FALSE(alertQueued(TarvekGameWorld::kLoginRetryText));
  loop.advance(1);
  ASSERT_TRUE(alertQueued(TarvekGameWorld::kLoginRetryText));
  alerts().confirm();
  EXPECT_EQ(traced("重新连接游戏服务器"), 1u);
  EXPECT_TRUE(alerts().queue().empty());
  // The second attempt gets the full limit again and ends in the same alert, so the player can
  // retry more than once.
  loop.advance(TarvekGameWorld::kConnectLimitMs);
  EXPECT_TRUE(alertQueued(TarvekGameWorld::kLoginRetryText));
}

// Until start-up is through, a lost connection leads to an alert and not to a silent reconnection.
// What was already counted is kept, so after the new login chain just the unanswered requests go
// out.
TEST_F(StartUp, ConnectionLostBeforeStartUpHasFinishedOffersOneRetryThatGoesOnWhereItStopped) {
  struct Silenced {
    int code;
    const char* argument;
  };
  struct Case {
    const char* name;
    std::vector<Silenced> unanswered;  // on the first connection
    int counted;                       // fetch replies counted when the connection goes
    std::vector<std::string> resent;   // what follows the login chain on the second connection ("*": the whole fetch)
  };
  // The counts follow from what is left unanswered: two silent requests give 57 - 2 = 55, one
  // gives 56. In the last case the fetch is complete at 57, so a single record read is resent. In
  // the first the fetch had not begun and is sent whole.
  const std::vector<Case> cases = {
      {"in the login chain", {{GameCommand::CHARLENGTH_CONFIG_INFO, ""}}, 0, {"*"}},
      {"in the fetch", {{GameCommand::CARD_CONFIG_INFO, ""}, {GameCommand::HERO_GET_INFO, ""}}, 55, {"200", "901"}},
      {"in the fetch, a client record", {{GameCommand::CLIENT_CONFIG_INFO, "story"}}, 56, {"800 story"}},
      {"in the post-start chain", {{GameCommand::CLIENT_GET_INFO, "unlock"}}, 57, {"801 unlock"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // One request of each goes unanswered; the same request on the second connection gets its
    // reply.
    for (const auto& u : c.unanswered) server->silence(u.code, 1, u.argument);
    // Loads are counted from this mark on, so entries already in the log do not count towards this
    // case.
    const long soundsBefore = long(sounds->log().size());
    login();
    // The silent requests must have gone out before the connection is closed, or the case would
    // test an earlier stop. An empty argument accepts any request of that code.
    auto allSent = [&] {
      for (const auto& u : c.unanswered) {
        auto reqs = server->requestsOf(u.code);
        if (std::none_of(reqs.begin(), reqs.end(), [&](const auto& r) { return !*u.argument || r.args.str() == u.argument; }))
          return false;
      }
      return true;
    };
    ASSERT_TRUE(waitFor([&] { return allSent() && server->idle() && world->fetchRepliesCounted() == c.counted; }));
    // The predicate is never true, so the loop runs for its full limit. That gives a request that
    // should not be sent the chance to show up.
    loop.runUntil([] { return false; }, 20);

    // The close, then a failed write: one alert, no reconnection, the overlay gone.
    server->closeConnectionNow();
    ASSERT_TRUE(waitFor([&] { return traced("关闭连接") == 1; }));
    EXPECT_TRUE(alertQueued(TarvekGameWorld::kLoginRetryText));
    world->command()->call(GameCommand::MAILBOX_GET_INFO, rt::Handler());
    ASSERT_EQ(alerts().queue().size(), 1u);
    EXPECT_EQ(alerts().queue().front().text, TarvekGameWorld::kLoginRetryText);
    EXPECT_FALSE(busy());
    // Twice the reconnect delay passes, so a reconnection scheduled by the failed write would have
    // started by now.
    loop.advance(TarvekGameWorld::kReconnectDelayMs * 2);
    EXPECT_EQ(server->connections(), 1u);

    alerts().confirm();
    ASSERT_TRUE(waitFor([&] { return world->allowReConnectToGameServer && recordRequests(801, "guide") == 1; }));
    std::vector<std::string> second;
    for (const auto& r : server->requests())
      if (r.connection == 2) second.push_back(describe(r));
    ASSERT_GT(second.size(), kChain.size());
    for (size_t i = 0; i < kChain.size(); ++i) EXPECT_EQ(second[i], std::to_string(kChain[i]));
    std::vector<std::string> expected = c.resent;
    if (expected == std::vector<std::string>{"*"}) expected = kFetch;
    // At least, not exactly: requests of the post-start chain follow the resent ones.
    ASSERT_GE(second.size(), kChain.size() + expected.size());
    EXPECT_EQ(std::vector<std::string>(second.begin() + long(kChain.size()), second.begin() + long(kChain.size() + expected.size())),
              expected);
    // Start-up ran once: one fetch, one report, the post-start chain once.
    ASSERT_TRUE(waitFor([&] { return !busy() && server->idle(); }));
    loop.runUntil([] { return false; }, 20);
    EXPECT_EQ(traced("start"), 1u);
    EXPECT_EQ(world->fetchRepliesCounted(), 57);
    EXPECT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(std::count_if(sounds->log().begin() + soundsBefore, sounds->log().end(),
                            [](const std::string& l) { return l.rfind("load ", 0) == 0; }),
              5);
    EXPECT_EQ(recordRequests(801, "guide"), 1u);
    // The new player's unlock record is written once, also when its read had to be repeated on the
    // second connection.
    EXPECT_EQ(fake->writes(kUserId, "unlock"), 1);
    EXPECT_TRUE(alerts().queue().empty());
  }
}

// A failed read and a missing record are different answers. A missing record is filled with
// defaults and saved, while after a failed read the defaults must stay unsaved, or they would
// replace what the player really has.
TEST_F(StartUp, PerPlayerReadsCallBackAndAFailedReadWritesNothingOverTheRecord) {
  struct Case {
    const char* name;
    bool stored;               // the player has all four records
    const char* failedType;    // the 801 read that fails, or ""
    std::vector<const char*> written;  // the types the start-up writes
    bool prologue;             // the intro battle starts instead of the main window
    int failures = -1;         // how many reads of failedType fail (-1: every one)
  };
  // The "fails once" cases show the difference: the first read fails and saves nothing, a later
  // one finds no record, and then the type is written like any new player's. With -1 that later
  // success does not come and the type is missing from the list.
  const std::vector<Case> cases = {
      {"new player", false, "", {"unlock", "systemSet", "storyConfig"}, true},
      {"stored records", true, "", {}, false},
      {"unlock read fails", false, "unlock", {"systemSet", "storyConfig"}, true},
      {"settings read fails", false, "systemSet", {"unlock", "storyConfig"}, true},
      {"story read fails", false, "storyConfig", {"unlock", "systemSet"}, true},
      {"tutorial read fails", false, "guide", {"unlock", "systemSet", "storyConfig"}, false},
      {"stored, unlock read fails", true, "unlock", {}, false},
      {"unlock read fails once, then finds none", false, "unlock", {"unlock", "systemSet", "storyConfig"}, true, 1},
      {"settings read fails once, then finds none", false, "systemSet", {"unlock", "systemSet", "storyConfig"}, true, 1},
  };
  // Four names open the main window and call for no save of their own, so the stored cases can
  // expect an empty list of writes.
  const Value guideList = testsupport::json(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    FixtureWorld& records = *fake;
    if (c.stored) {
      records.setRecord(kUserId, "unlock", testsupport::json(R"({"4":2,"BTN_MAIN_SHOP":3})"));
      records.setRecord(kUserId, "systemSet", testsupport::json(R"({"isEffect":false,"isSound":true})"));
      records.setRecord(kUserId, "storyConfig", testsupport::json(R"({"1":true})"));
      records.setRecord(kUserId, "guide", guideList);
    }
    if (*c.failedType) server->fail(801, 503, c.failures, c.failedType);
    login();
    auto& guide = *controllers().guideContriller;
    auto& main = *controllers().mainController;
    // The main window's own requests, and the prologue's battle request, run behind the overlay; it ends when the
    // window or the battle is up. A tutorial record that cannot be read offers its retry instead.
    const bool guideFails = std::string(c.failedType) == "guide";
    ASSERT_TRUE(waitFor([&] {
      return (guide.prologueStarted() || main.windowShown() || alertQueued(tarvek::TarvekGameWorld::kFetchRetryText)) &&
             !busy();
    }));
    EXPECT_TRUE(world->allowReConnectToGameServer);
    // Gathered in the fixed order of this loop, so the expected lists in the table have to keep
    // that order too.
    std::vector<const char*> written;
    for (const char* type : {"unlock", "systemSet", "storyConfig", "guide"})
      if (records.writes(kUserId, type) > 0) written.push_back(type);
    // Converted to strings first, because comparing const char* elements would compare addresses.
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.end()),
              std::vector<std::string>(c.written.begin(), c.written.end()));
    if (c.stored) {
      EXPECT_EQ(rt::toJson(records.record(kUserId, "unlock")), R"({"4":2,"BTN_MAIN_SHOP":3})");
    }
    // Exactly one of three outcomes is expected per case: prologue, main window, or the retry
    // alert when the guide record cannot be read.
    EXPECT_EQ(guide.prologueStarted(), c.prologue);
    EXPECT_EQ(main.windowShown(), !c.prologue && !guideFails);
    EXPECT_EQ(alertQueued(tarvek::TarvekGameWorld::kFetchRetryText), guideFails);
    EXPECT_FALSE(busy());
    if (!c.stored && !*c.failedType) {
      EXPECT_EQ(rt::toJson(records.record(kUserId, "unlock")), rt::toJson(tarvek::UnlockController::newRecord()));
    }
    // A run whose unlock read failed saves nothing of that type, also later. The home page's own show chain,
    // which may save the record too, ends first.
    ASSERT_TRUE(waitFor([&] { return !busy() && server->idle(); }));
    loop.runUntil([] { return false; }, 20);
    // Taken after start-up has settled, so the difference below holds the effect of saveData()
    // alone.
    int before = records.writes(kUserId, "unlock");
    controllers().unlockController->saveData();
    size_t requests = server->requests().size();
    ASSERT_TRUE(waitFor([&] { return server->requests().size() >= requests; }));
    loop.runUntil([] { return false; }, 20);
    // The condition is true only when every unlock read failed; then the save is held back and 0
    // is expected. One failure followed by a good read gives 1, like all other cases.
    EXPECT_EQ(records.writes(kUserId, "unlock") - before, std::string(c.failedType) == "unlock" && c.failures < 0 ? 0 : 1);
  }
}

TEST_F(StartUp, NoTraceLineHoldsTheAuthCodeOrTheAccountId) {
  startUp();
  // Without this the loop below would also pass on an empty trace.
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(traced("连接成功"), 1u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.find(kAuthCode), std::string::npos) << l;
    EXPECT_EQ(l.find(kUserId), std::string::npos) << l;
  }
}

TEST_F(StartUp, PreloadLoadsTheLoaderPackageThenTheDefaultGroup) {
  // The package defines a single class, whose presence in the program's domain shows whether the
  // loader package has been loaded.
  rt::PackageBuilder loaderPkg;
  loaderPkg.setManifest(testsupport::json(R"({"classes": {"preload_mark": {"kind": "object", "fields": {}}}})"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(loaderPkg.toBytes(bytes));
  write("installed/assets/loader.pkg", bytes);
  write("installed/assets/public.pkg", {4});
  write("storage/assets/alert.pkg", {5});
  // The group's first package ("default", missing here) is reported once the group has started.
  std::optional<bool> loaderDefinedWhenTheGroupStarted;
  // This sink replaces the one in place, so it has to go on filling lines, which the last check
  // reads. The optional is set at the first matching line and keeps that value.
  rt::setTraceSink([&](const std::string& l) {
    lines.push_back(l);
    if (l.find("default.pkg") != std::string::npos && !loaderDefinedWhenTheGroupStarted)
      loaderDefinedWhenTheGroupStarted = rt::ClassDomain::program().hasDefinition("preload_mark");
  });
  bool done = false;
  world->loadNecessaryAssets(rt::Handler([&] { done = true; }));
  // The call returns before the loading is finished; the handler runs later from the loop.
  EXPECT_FALSE(done);
  ASSERT_TRUE(waitFor([&] { return done; }));
  // An empty optional fails here as well, so the test cannot pass when the group's first package
  // was never reported.
  EXPECT_EQ(loaderDefinedWhenTheGroupStarted, std::optional<bool>(true));
  // Packages of the group that are missing are reported, and the group still finishes.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("frame_main.pkg") != std::string::npos; }));
}

TEST_F(StartUp, SoundsLoadLastFirstAndAMissingOrBrokenOneDoesNotStopStartUp) {
  std::filesystem::remove(dir / "installed/sound/cMagicTower.mp3");
  // The file exists but its bytes are plain text, so this covers a sound that cannot be decoded,
  // next to the one that is missing.
  write("installed/sound/bNormal.mp3", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
  fresh();  // the sound controller resolves its paths when it is built
  startUp();
  std::vector<std::string> loaded;
  // A log line is "load ", the path, then a space. The path starts at index 5 and is cut at the
  // next space, so a directory name with a space in it would break this reading.
  for (const auto& l : sounds->log())
    if (l.rfind("load ", 0) == 0) loaded.push_back(std::filesystem::path(l.substr(5, l.find(' ', 5) - 5)).filename());
  // Five sounds less the missing and the broken one leave three, still in the order in which they
  // are loaded.
  EXPECT_EQ(loaded, (std::vector<std::string>{"cNormal.mp3", "cFight.mp3", "bFight.mp3"}));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("sound:") == 0; }));
}
