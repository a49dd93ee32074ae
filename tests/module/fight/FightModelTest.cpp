// The battle control's tips read from the tip rules (3800, 3801, 3802), and the record each kind picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FightData.h"
#include "data/FightRecordData.h"
#include "data/RankFightData.h"
#include "module/fight/FightModel.h"
#include "support/StoreWorld.h"

using rt::Value;
using tarvek::FightModel;

namespace {

// Feeds a small rule set with traps in it: group 11 is empty, tip 99 does not exist, stage 7 has
// two entries for the same clash, and the level rows are out of order.
struct Tips : ::testing::Test {
  Tips() {
    world.feed(3800, R"([{"configId": 1, "lang": "一"}, {"configId": 2, "lang": "二"}, {"configId": 3, "lang": "三"}])");
    world.feed(3801, R"([{"configId": 10, "tipConfigIds": [1, 2, 3]}, {"configId": 11, "tipConfigIds": []},
                         {"configId": 12, "tipConfigIds": [2]}])");
    world.feed(3802, R"({"duration": 4,
        "battleFightTips": [{"battleConfigId": 7, "clashIndex": 1, "fixTipConfigId": 3},
                            {"battleConfigId": 7, "clashIndex": 1, "fixTipConfigId": 1},
                            {"battleConfigId": 8, "clashIndex": 1, "fixTipConfigId": 99}],
        "dungeonFightTips": [{"dungeonConfigId": 5, "clashIndex": 1, "tipGroupConfigId": 11},
                             {"dungeonConfigId": 5, "clashIndex": 1, "tipGroupConfigId": 12}],
        "levelFightTips": [{"level": 1, "tipGroupConfigId": 12}, {"level": 90, "tipGroupConfigId": 12},
                           {"level": 2, "tipGroupConfigId": 10}]})");
    // A fixed draw makes the random order predictable; a test may replace it before asking again.
    model.random = [] { return 0.0; };
  }
  // The model keeps a pointer to world.data, so world has to be declared first: it is then built
  // before the model and destroyed after it.
  testsupport::StoreWorld world{testsupport::kFacadeWorld};
  FightModel model{&world.data};
};

}  // namespace

// Stage 8 shows the order of the rules: its fixed entry names tip 99, so the text stays empty
// although chapter 5 could offer group 12. Stage 9 has no fixed entry and falls to chapter 5,
// where group 11 is empty and group 12 gives tip 2.
TEST_F(Tips, TheStagesFirstFixedTipDecidesElseTheChaptersFirstGroupWithTips) {
  struct Case {
    const char* name;
    int chapter, stage, clash;
    std::string text;
  } cases[] = {
      {"first fixed entry wins", 5, 7, 1, "三"},
      {"fixed entry naming no tip: no tip, chapter not asked", 5, 8, 1, ""},
      {"chapter: the empty group is passed over", 5, 9, 1, "二"},
      {"nothing matches", 6, 9, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto vo = model.getTipVo(c.chapter, c.stage, c.clash);
    EXPECT_EQ(vo.content, c.text);
    // The duration comes from the top of the rules and is filled in even when no tip was found.
    EXPECT_EQ(vo.duration, 4);
  }
}

TEST_F(Tips, TapTipsComeFromTheHighestLevelRowAtOrBelowTheHeroInDrawnOrder) {
  // The facade world's hero is above level 2 and below 90: group 10, drawn always from the first left.
  auto vo = model.getLevelTipVo();
  EXPECT_EQ(vo.contentList, (std::vector<std::string>{"一", "二", "三"}));
  // 0.99 takes the last tip left each time: 0.99 of three is 2.97, so index 2, then index 1 of
  // two, then index 0. The order is therefore reversed.
  model.random = [] { return 0.99; };
  EXPECT_EQ(model.getLevelTipVo().contentList, (std::vector<std::string>{"三", "二", "一"}));
  // The configuration list itself is left sorted, highest first.
  Value levels = world.data.getSubData<tarvek::FightData>()->tipRuleConfigInfo["levelFightTips"];
  EXPECT_EQ(levels[0]["level"].toInt32(), 90);
  EXPECT_EQ(levels[2]["level"].toInt32(), 1);
}

TEST_F(Tips, EachReplayKindPicksItsRecordAndTheArenaStoresItsResult) {
  auto* fight = world.data.getSubData<tarvek::FightData>();
  Value record = testsupport::json(R"({"init": {}, "actionList": []})");
  Value result = testsupport::json(R"({"fightResult": "win"})");
  // The arena keeps record and result in one reply. Picking the record must also copy the result
  // to FightData, where rewardsData is read.
  world.data.getSubData<tarvek::RankFightData>()->challenge =
      Value::object({{"fightRecordMap", record}, {"fightResultMap", result}});
  model.setFightType("rank_fight");
  EXPECT_TRUE(model.getFightData() == record);
  EXPECT_TRUE(fight->rewardsData == result);

  Value played = testsupport::json(R"({"init": {"m1": {}}, "actionList": []})");
  world.data.getSubData<tarvek::FightRecordData>()->playBackInfo = played;
  model.setFightType("fight_records");
  EXPECT_TRUE(model.getFightData() == played);
  model.setFightType("normal_again");  // nothing reads it: left as it was
  EXPECT_TRUE(model.getFightData() == played);
  // An interactive battle has no record, so the one from the replay before must not remain.
  model.setFightType("normal");
  EXPECT_TRUE(model.getFightData().isUndefined());
  EXPECT_TRUE(fight->rewardsData == result);  // the result push sets it
}
