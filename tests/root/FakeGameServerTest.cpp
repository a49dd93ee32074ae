// The fake game server's own promises, which the loopback tests of later features stand on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TarvekGameWorld.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/FakeBattleServer.h"
#include "support/FakeGameServer.h"
#include "support/TestSupport.h"

using orvel::ResponseContent;
using rt::Value;
using testsupport::FakeBattleServer;
using testsupport::FakeGameServer;

namespace {
// The shared harness: a virtual-clock loop, a fake server running on it and a game world logged in
// to that server. The loop is declared first because the server is built from it, and members are
// destroyed in reverse order, so the server goes before its loop.
struct Client {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  FakeGameServer server{loop};
  tarvek::TarvekGameWorld world;
  // Filled in arrival order by the handlers made in send(), so an unanswered request leaves no
  // entry and later indices close up.
  std::vector<std::string> replies;  // "code errno content"

  Client() {
    rt::setTraceSink([](const std::string&) {});
    world.loginGame("zemra", "s1", "fake-user-01", "fake-auth-code-01", FakeGameServer::host(), server.port());
    // Waits for the login to reach the server, not for its answer. The login therefore holds
    // requests()[0], and a test's own first send is requests()[1].
    loop.runUntil([&] { return server.requests().size() == 1; });
  }
  ~Client() { rt::setTraceSink(nullptr); }
  // Only queues the call; nothing lands in replies until the test runs the loop. The handler
  // captures this, so the Client must stay in place while calls are pending.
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
  // Leftovers from an aborted run would change the count that loadFixtures returns, so the
  // directory starts empty.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A name is a code with an optional argument after a dash, while a leading dash belongs to the
  // code, as in -2600. Most texts are bare content and come back with errno 0; the 1202 text
  // carries its own errno and content, and comes back as "1202 2902 null".
  const std::vector<std::pair<std::string, std::string>> files = {
      {"201.json", R"([{"id":7,"name":"赵云"}])"},
      {"800-model.json", R"({"type":"model"})"},
      {"800-story.json", R"({"type":"story"})"},
      {"-2600.json", R"({"level":3})"},
      {"1202.json", R"({"errno":2902,"content":null})"},
      {"notes.json", "{}"},  // not a code: ignored
  };
  // Each temporary stream closes at the end of its statement, so the texts are fully written
  // before loadFixtures reads them.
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
  // Seven sends give five replies, because 800 "helpupdate" and 9999 have no fixture.
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 5; }));
  EXPECT_EQ(c.replies, (std::vector<std::string>{R"(201 0 [{"id":7,"name":"赵云"}])", R"(800 0 {"type":"model"})",
                                                 R"(800 0 {"type":"story"})", R"(-2600 0 {"level":3})",
                                                 "1202 2902 null"}));
  // The login plus seven sends. Unanswered requests are recorded too, so 9999 is found at index 5.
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
  // A reply computed from the request: the arguments come back as content with errno 505, so
  // {"n":1} yields "3 505 {"n":1}".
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
  // Two replies for three sends, since code 2 is dropped; its request is still recorded, as the
  // requestsOf(2) check shows.
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 2; }));
  // A delayed reply holds back the ones behind it, as a slow server would.
  EXPECT_GE(c.loop.now() - sent, 200);
  EXPECT_EQ(c.replies, (std::vector<std::string>{R"(1 0 "slow")", R"(3 505 {"n":1})"}));
  EXPECT_EQ(c.server.requestsOf(2).size(), 1u);
}

namespace {

// A small scripted battle: two turns between three stretches; the record's ids are plain texts.
FakeBattleServer::Battle scripted(const std::string& fightId, int resultCode) {
  FakeBattleServer::Battle b;
  b.fightId = fightId;
  b.init = testsupport::json(R"({"m1": {"hero": {"id": "h1"}}, "m2": {"hero": {"id": "h2"}}})");
  // Each turn() stretch sets the hero's attribute to the given number, then moves the listed cards
  // to the hand. The last stretch opens no turn, so polling it finishes the battle.
  b.stretches = {FakeBattleServer::turn("h1", 5, {"a", "b", "c"}), FakeBattleServer::turn("h1", 6, {"d"}),
                 testsupport::json(R"([{"type": "tidy"}])")};
  b.resultCode = resultCode;
  return b;
}

// The 1900 reply as "finish init? [types and ids]".
std::string stretchOf(const std::string& reply) {
  // Finds the second space, where the content begins: in "1900 0 {...}" that is index 6, so the
  // JSON starts at 7. Later spaces belong to the JSON and don't matter.
  auto space = reply.find(' ', reply.find(' ') + 1);
  Value content = *rt::parseJson(reply.substr(space + 1), "reply");
  std::string out = content["finish"].toBoolean() ? "finish" : "more";
  if (content.has("init")) out += " init";
  Value list = content["actionList"];
  for (size_t i = 0; i < list.length(); ++i) {
    Value a = list[i];
    out += " " + a["type"].toString();
    // Absent fields are skipped, so one loop prints "setAttribute:5", "moveCard:a:hand" and a bare
    // "tidy".
    for (const char* f : {"cardId", "to", "value"})
      if (a.has(f)) out += ":" + a[f].toString();
  }
  return out;
}

}  // namespace

TEST(FakeBattleServer, StretchesTurnsChosenCardsAndTheResultPush) {
  Client c;
  c.server.battles().add(scripted("f1", -1110));
  std::vector<std::string> pushes;
  // The result arrives as a push under the battle's resultCode, so it goes to this observer and
  // never into replies.
  c.world.command()->addObserver(-1110, rt::Handler([&](const Value& r, const Value&) {
    pushes.push_back(rt::toJson(ResponseContent::from(r)->content["fightResult"]));
  }));
  const Value poll = Value::object({{"fightId", "f1"}});
  auto play = [&](Value ids) { c.send(1902, Value::object({{"fightId", "f1"}, {"handCardIds", ids}})); };

  c.send(1900, poll);
  c.send(1900, poll);  // the turn is open: nothing new
  play(testsupport::json(R"(["b", "a"])"));
  c.send(1900, poll);
  // An empty choice still ends the turn: the next poll goes straight to "finish tidy" with no card
  // moved to the field.
  play(Value::array());
  c.send(1902, Value::object({{"fightId", "f1"}, {"handCardIds", Value::array()}}));  // no turn open
  c.send(1900, poll);
  c.send(1900, poll);  // after the end
  c.send(1900, Value::object({{"fightId", "nope"}}));
  // Waits for the push as well as the nine replies, as it is counted separately from them.
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 9 && pushes.size() == 1; }));
  EXPECT_EQ(stretchOf(c.replies[0]), "more init setAttribute:5 moveCard:a:hand moveCard:b:hand moveCard:c:hand");
  EXPECT_EQ(stretchOf(c.replies[1]), "more");
  EXPECT_EQ(c.replies[2], "1902 0 null");
  // The chosen cards take the field first, in the order chosen (b before a), and then the next
  // stretch follows.
  EXPECT_EQ(stretchOf(c.replies[3]), "more moveCard:b:fight moveCard:a:fight setAttribute:6 moveCard:d:hand");
  EXPECT_EQ(c.replies[5], "1902 1 null");
  EXPECT_EQ(stretchOf(c.replies[6]), "finish tidy");
  EXPECT_EQ(stretchOf(c.replies[7]), "finish");
  // Compares only code and errno, the first seven characters, leaving the content of the
  // unknown-fight reply open.
  EXPECT_EQ(c.replies[8].substr(0, 7), "1900 1 ");
  EXPECT_EQ(pushes, (std::vector<std::string>{R"("win")"}));
  const auto* s = c.server.battles().state("f1");
  ASSERT_NE(s, nullptr);
  // The empty choice is recorded as an empty list, while the 1902 refused with no turn open adds
  // nothing.
  EXPECT_EQ(s->chosen, (std::vector<std::vector<std::string>>{{"b", "a"}, {}}));
  EXPECT_EQ(s->resultPushes, 1);
}

TEST(FakeBattleServer, AutoPlayRunsToTheEndAndScriptedFailuresLeaveTheBattleAsItWas) {
  Client c;
  c.server.battles().add(scripted("f2", -712));
  const Value id = Value::object({{"fightId", "f2"}});
  // Errno 3 for one poll; the next poll still delivers init and the first stretch.
  c.server.battles().failPolls(3, 1);
  // The first 1901 is answered with errno 7 and the second succeeds.
  c.server.battles().refuseAuto(7);
  c.send(1900, id);  // fails: the first stretch is still to come
  c.send(1900, id);
  c.send(1901, id);  // refused: the turn stays open
  c.send(1900, id);
  c.send(1901, id);
  c.send(1900, id);
  c.send(1900, id);
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 7; }));
  EXPECT_EQ(c.replies[0], "1900 3 null");
  EXPECT_EQ(stretchOf(c.replies[1]), "more init setAttribute:5 moveCard:a:hand moveCard:b:hand moveCard:c:hand");
  EXPECT_EQ(c.replies[2], "1901 7 null");
  EXPECT_EQ(stretchOf(c.replies[3]), "more");
  EXPECT_EQ(c.replies[4], "1901 0 null");
  // With auto play on, polling passes the open turn without a 1902, and no card is moved to the
  // field on the player's behalf.
  EXPECT_EQ(stretchOf(c.replies[5]), "more setAttribute:6 moveCard:d:hand");
  EXPECT_EQ(stretchOf(c.replies[6]), "finish tidy");
  EXPECT_TRUE(c.server.battles().state("f2")->automatic);
}

TEST(FakeBattleServer, TheRecordedCampaignOpensATurnBeforeEachRoundsFirstOwnCardTakesTheField) {
  const Value record = testsupport::loadJsonFixture("battles/campaign.json");
  auto b = FakeBattleServer::campaign("f3");
  EXPECT_FALSE(b.playsChosenCards);
  size_t total = 0;
  for (const auto& s : b.stretches) total += s.length();
  // Cutting the record into stretches must neither lose nor repeat an action.
  EXPECT_EQ(total, record["actionList"].length());
  ASSERT_EQ(b.stretches.size(), 5u);
  // Starts at 1 because only the stretches after the first follow an open turn.
  for (size_t i = 1; i < b.stretches.size(); ++i) {
    EXPECT_EQ(b.stretches[i][0]["type"].toString(), "moveCard") << i;
    EXPECT_EQ(b.stretches[i][0]["to"].toString(), "fight") << i;
    EXPECT_EQ(b.stretches[i][0]["cardId"].toString().substr(0, 1), "c") << i;
  }
}

TEST(FakeBattleServer, APollReplyCanWait) {
  Client c;
  c.server.battles().add(scripted("f4", -712));
  c.server.battles().delayPolls(300);
  double sent = c.loop.now();
  c.send(1900, Value::object({{"fightId", "f4"}}));
  ASSERT_TRUE(c.loop.runUntil([&] { return c.replies.size() == 1; }));
  EXPECT_GE(c.loop.now() - sent, 300);
}

TEST(FakeBattleServer, ThePrologueDealsThreeTwoAndOneCardsAndEachCountFallsInsideItsStretch) {
  auto b = FakeBattleServer::prologue("p");
  ASSERT_EQ(b.stretches.size(), 5u);
  // The counts the tutorial waits for in each stretch, summed, against the reports (two per action) played
  // before the stretch's turn opens: the chosen cards of the turn before (3, 3, 2, 1) move first.
  const int counts[] = {0, 110 + 37 + 59, 56 + 35, 138, 10};
  // Cards moved by the previous turn's choice, per stretch; nothing precedes the first.
  const int moved[] = {0, 3, 3, 2, 1};
  std::vector<size_t> dealt;
  for (size_t s = 0; s < b.stretches.size(); ++s) {
    SCOPED_TRACE(s);
    Value stretch = b.stretches[s];
    size_t turn = stretch.length();  // where the own hero's action points open the turn
    // There is no break, so the last matching action wins; with no match, turn stays at the
    // stretch's length and no cards are counted.
    for (size_t i = 0; i < stretch.length(); ++i)
      if (stretch[i]["soldierId"].toString() == "hero1" && stretch[i]["attribute"].toString() == "ap") turn = i;
    size_t cards = 0;
    for (size_t i = turn; i < stretch.length(); ++i) cards += stretch[i]["to"].toString() == "hand";
    // The last stretch is left out, so dealt has four entries for five stretches.
    if (s + 1 < b.stretches.size()) dealt.push_back(cards);
    // A margin of ten actions, so a count reached a little late still lands before the turn.
    EXPECT_GE(2 * (moved[s] + int(turn)), counts[s] + 20);
  }
  EXPECT_EQ(dealt, (std::vector<size_t>{3, 3, 2, 1})) << "the fixed turn's three, then the player's 3, 2 and 1";
}
