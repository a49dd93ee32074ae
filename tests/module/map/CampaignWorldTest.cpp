// The fixture world's campaign that the map screens play against: a won battle passes the stage's next
// condition and opens what follows it, an invaded stage is freed by its win, and 722 pays once.
#include <gtest/gtest.h>

#include <string>

#include "module/main/MainWorld.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Json.h"
#include "support/FakeBattleServer.h"

namespace {

class CampaignWorld : public maintest::MainWorld {
protected:
  // Midway through chapter 1: stage 1 passed once and invaded, stage 2 open.
  CampaignWorld() { fake->campaign(kAccount) = testsupport::loadJsonFixture("campaign/invaded.json"); }
  /// Sends a request and waits for its reply: {errno, content}.
  std::pair<int, rt::Value> ask(int code, rt::Value args) {
    bool got = false;
    std::pair<int, rt::Value> out{-1, rt::Value()};
    world->command()->call(code, rt::Handler([&](const rt::Value& r, const rt::Value&) {
                             auto* rc = orvel::ResponseContent::from(r);
                             out = {rc->errno_, rc->content};
                             got = true;
                           }),
                           std::move(args));
    EXPECT_TRUE(waitFor([&] { return got; }));
    return out;
  }
  rt::Value progress() { return ask(701, rt::Value::object({{"indexs", rt::Value::null()}})).second; }
  static std::string stageJson(const rt::Value& p, size_t chapter, size_t stage) {
    rt::Value s = p[chapter]["mapBattles"][stage];
    return std::string(s["enable"].toBoolean() ? "open " : "shut ") + rt::toJson(s["mapClashsPass"]);
  }
  /// 711 for the position, then the server plays it out on its own.
  void winBattle(int d, int b) {
    auto [err, reply] = ask(711, rt::Value::object({{"dungeonIndex", d}, {"battleIndex", b}}));
    ASSERT_EQ(err, 0);
    const std::string id = reply["fightId"].toString();
    ask(1901, rt::Value::object({{"fightId", id}}));
    for (int i = 0; i < 20 && !server.battles().state(id)->finished; ++i) ask(1900, rt::Value::object({{"fightId", id}}));
    ASSERT_TRUE(server.battles().state(id)->finished);
  }
};

TEST_F(CampaignWorld, WinsPassConditionsFreeInvadedStagesAndOpenTheNextStageThenChapter) {
  openMain();
  rt::Value p = progress();
  EXPECT_TRUE(p[0]["counterattacks"][0].toBoolean());
  EXPECT_EQ(stageJson(p, 0, 1), "open [false,false,false]");
  EXPECT_EQ(stageJson(p, 0, 2), "shut [false,false]");

  // Locked stages, positions outside the configuration: refused.
  for (auto [d, b] : {std::pair{0, 2}, std::pair{1, 0}, std::pair{0, 9}, std::pair{7, 0}})
    EXPECT_EQ(ask(711, rt::Value::object({{"dungeonIndex", d}, {"battleIndex", b}})).first,
              testsupport::FixtureWorld::kCampaignRefused);

  winBattle(0, 0);  // the invaded first stage
  p = progress();
  EXPECT_FALSE(p[0]["counterattacks"][0].toBoolean());
  EXPECT_EQ(stageJson(p, 0, 0), "open [true,false,false]") << "an invasion won passes nothing";

  winBattle(0, 1);
  p = progress();
  EXPECT_EQ(stageJson(p, 0, 1), "open [true,false,false]");
  EXPECT_EQ(stageJson(p, 0, 2), "open [false,false]");

  // The last stage of chapter 1 opens chapter 2 with its first stage.
  fake->campaign(kAccount)[0]["mapBattles"][3].set("enable", true);
  winBattle(0, 3);
  p = progress();
  EXPECT_TRUE(p[1]["enable"].toBoolean());
  EXPECT_EQ(stageJson(p, 1, 0), "open [false,false,false]");
  EXPECT_EQ(stageJson(p, 1, 1), "shut [false,false,false]");
  // The last chapter's next is made when it has no entry yet.
  fake->winCampaignStage(kAccount, 2, 1);
  EXPECT_TRUE(progress()[3]["enable"].toBoolean());
}

TEST_F(CampaignWorld, EveryAccountPlaysItsOwnCampaignFromTheFixturesStart) {
  openMain();
  rt::Value p = progress();
  EXPECT_TRUE(p[0]["counterattacks"][0].toBoolean()) << "this account's";
  EXPECT_EQ(rt::toJson(fake->campaign("uid-new")[0]["mapBattles"][0]["mapClashsPass"]), "[false,false,false]");
  EXPECT_FALSE(fake->campaign("uid-new")[0]["mapBattles"][1]["enable"].toBoolean());
}

TEST_F(CampaignWorld, TheAllStarRewardIsPaidOnceWhenEarned) {
  openMain();
  const rt::Value at = rt::Value::object({{"dungeonIndex", 0}, {"starLevel", 3}});
  EXPECT_EQ(ask(722, at).first, testsupport::FixtureWorld::kCampaignRefused) << "not earned";
  for (int i = 0; i < 4; ++i) {
    rt::Value flags = fake->campaign(kAccount)[0]["mapBattles"][i]["mapClashsPass"];
    for (size_t k = 0; k < flags.length(); ++k) flags.setAt(k, true);
  }
  auto [err, reply] = ask(722, at);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(reply["rewards"]["cardConfigId"][0].toInt32(), 6);
  EXPECT_EQ(rt::toJson(progress()[0]["obtainedAllStarRewardSet"]), "[3]");
  EXPECT_EQ(ask(722, at).first, testsupport::FixtureWorld::kCampaignRefused) << "taken";
}

}  // namespace
