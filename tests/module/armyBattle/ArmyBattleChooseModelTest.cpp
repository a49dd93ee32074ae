// The territory records the map draws, read from the stores as the replies left them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/armyBattle/ArmyBattleChooseModel.h"
#include "support/StoreWorld.h"

using tarvek::ArmyBattleChooseModel;
using tarvek::ArmyBattleFieldVo;
using testsupport::json;
using testsupport::StoreWorld;

namespace {

// Folds each record into "name open-end", so one vector comparison covers the order, the scale
// mark and both times.
std::vector<std::string> names(const std::vector<ArmyBattleFieldVo>& list) {
  std::vector<std::string> out;
  for (const auto& vo : list) out.push_back(vo.name + " " + vo.openTime + "-" + vo.endTime);
  return out;
}

}  // namespace

TEST(ArmyBattleChooseModel, RecordsFollowConfigurationAndState) {
  StoreWorld w;
  w.feed("800-model");
  // The 90 seconds separate openTime from endTime. The 1800 seconds turn beginCaptureTime 1000
  // into occupyEndTime 2800.
  w.feed(3010, R"({"prepareFightDuration": 90, "captureTerritoryDuration": 1800})");
  // The ids come as 10, 9, 3, 4, so a list sorted by id would not pass for configuration order.
  // Territory 10 has two bid costs, and minBid must come from the first, 1200, not from the 5.
  w.feed(3000, R"([{"configId": 10, "lang": "洛阳", "matchCode": 8, "territoryScale": 1,
                    "bidConsumes": [{"term": 1, "amount": 1200}, {"amount": 5}], "minBidInterval": 100},
                   {"configId": 9, "lang": "长安", "matchCode": 12, "territoryScale": 0},
                   {"configId": 3, "lang": "许昌", "matchCode": 3, "territoryScale": 4, "bidConsumes": []},
                   {"configId": 4, "lang": "宛城", "matchCode": 4, "territoryScale": 2}])");
  // The later minute comes first and 10 stands before 9, so the battle list has to sort both keys
  // itself. Territory 4 is left out of both sets: it keeps minute 0, which with 90 seconds reads
  // 0:0-0:1, and state 0.
  w.feed(3001, R"({"allocateTerritorySet": [{"battlefieldOpenTime": 1205, "territory": [10, 9]},
                                            {"battlefieldOpenTime": 600, "territory": [3]}],
                   "territorySet": [
                     {"configId": 10, "state": 7, "winCorpsName": "曹魏", "winCorpsEmblemModelId": 101,
                      "beginCaptureTime": 1000, "territoryBidUnitList": [
                        {"corpsId": 4, "corpsName": "曹魏", "bidAmount": 1800, "corpsEmblemModelId": 101},
                        {"corpsId": 5, "corpsName": "东吴", "bidAmount": 1500, "corpsEmblemModelId": 999}]},
                     {"configId": 9, "state": 1},
                     {"configId": 3, "state": 3}]})");
  ArmyBattleChooseModel model(&w.data);
  const auto list = model.getList();
  // An assertion that stops the test, because list[0] to list[3] are indexed below.
  ASSERT_EQ(list.size(), 4u);
  // Configuration order; the scale mark only for 0 to 2; minute 1205 + 90 s opens at 20:5 and fights at 20:6.
  EXPECT_EQ(names(list), (std::vector<std::string>{"洛阳(中) 20:5-20:6", "长安(大) 20:5-20:6", "许昌 10:0-10:1",
                                                   "宛城(小) 0:0-0:1"}));
  const ArmyBattleFieldVo& occupied = list[0];
  EXPECT_TRUE(occupied.enable);
  EXPECT_EQ(occupied.state, 7);
  EXPECT_EQ(occupied.matchCode, 8);
  EXPECT_EQ(occupied.minBid, 1200);
  EXPECT_EQ(occupied.minBidInterval, 100);
  EXPECT_EQ(occupied.time, 1205);
  EXPECT_EQ(occupied.winGroupName, "曹魏");
  EXPECT_EQ(occupied.occupyTime, 1000);
  EXPECT_EQ(occupied.occupyEndTime, 2800);
  ASSERT_EQ(occupied.groupList.length(), 2u);
  // The icon depends on the emblem's model being found: 101 has one, while 999 leaves the key out
  // and keeps the rest of the row.
  EXPECT_TRUE(occupied.groupList[0].has("iconUrl"));
  EXPECT_FALSE(occupied.groupList[1].has("iconUrl")) << "no model 999";
  EXPECT_EQ(occupied.groupList[1]["bidAmount"].toInt32(), 1500);
  // Closed (state 1) and rowless territories are not drawn; no bid list gives null; an empty cost list 0.
  EXPECT_FALSE(list[1].enable);
  EXPECT_TRUE(list[2].enable);
  EXPECT_TRUE(list[2].groupList.isNull());
  EXPECT_EQ(list[2].minBid, 0);
  EXPECT_FALSE(list[3].enable);
  EXPECT_EQ(list[3].state, 0);

  // The battle times: by minute, then by id as numbers (9 before 10), one per scheduled id.
  EXPECT_EQ(names(model.getRencentBattleList()),
            (std::vector<std::string>{"许昌 10:0-10:1", "长安(大) 20:5-20:6", "洛阳(中) 20:5-20:6"}));
  // An id without a configuration row is a record of defaults.
  const ArmyBattleFieldVo none = model.fieldOf(77);
  // configId 0 is how a caller tells this record from a configured one.
  EXPECT_EQ(none.configId, 0);
  EXPECT_TRUE(none.name.empty());
}

TEST(ArmyBattleChooseModel, EndTimesDoNotWrapAtMidnight) {
  struct Case {
    // The open time is a minute of the day, the preparation a number of seconds.
    int minute, prepare;
    const char* open;
    const char* end;
  };
  // 23:50 plus 3600 seconds reads 24:50, so the hour runs past 23. Seconds are cut off, not
  // rounded: 59 after 0:0 still reads 0:0.
  const Case cases[] = {{20 * 60 + 5, 90, "20:5", "20:6"}, {23 * 60 + 50, 3600, "23:50", "24:50"}, {0, 59, "0:0", "0:0"}};
  for (const Case& c : cases) {
    StoreWorld w;
    w.feed(3010, json(R"({})"));
    // Set after the empty 3010 reply and before the model reads it, so each case has its own
    // duration.
    w.stores.armyBattleData.territoryGlobalConfigInfo.set("prepareFightDuration", c.prepare);
    w.feed(3000, R"([{"configId": 1, "lang": "街亭", "matchCode": 1}])");
    w.feed(3001, rt::Value::object({{"allocateTerritorySet",
                                     rt::Value::array({rt::Value::object({{"battlefieldOpenTime", c.minute},
                                                                         {"territory", rt::Value::array({1})}})})}}));
    ArmyBattleChooseModel model(&w.data);
    const auto vo = model.fieldOf(1);
    EXPECT_EQ(vo.openTime, c.open) << c.minute;
    EXPECT_EQ(vo.endTime, c.end) << c.minute;
  }
}

TEST(ArmyBattleChooseModel, ThePlayerCorpsRankAndBid) {
  StoreWorld w;
  // One model serves the whole test, built before any reply is fed. The changing answers below
  // show that it reads the stores at each call and keeps no copy from construction.
  ArmyBattleChooseModel model(&w.data);
  // No corps state at all: no corps.
  EXPECT_FALSE(model.hasGroup());
  EXPECT_FALSE(model.hasMyGroupApplied());
  w.feed("2900");
  w.feed("3000");
  w.feed("3001");
  // Rank 2 is enough to belong to a corps but not to apply for a territory; rank 4 allows both.
  w.feed(2901, R"({"corpsId": 9, "militaryRankType": 2})");
  EXPECT_TRUE(model.hasGroup());
  EXPECT_FALSE(model.isEnableApply());
  w.feed(2901, R"({"corpsId": 9, "militaryRankType": 4})");
  EXPECT_TRUE(model.isEnableApply());
  // The name without its scale mark.
  EXPECT_EQ(model.hasMyGroupApplied().value_or("-"), "五丈原");
  EXPECT_EQ(model.getMyGroupVo().fund, 0) << "no corps detail yet";
  w.feed("2918");
  EXPECT_EQ(model.getMyGroupVo().fund, 5000);
  // The rank stays 4 and only the corps changes, so the applied territory is found by corpsId.
  w.feed(2901, R"({"corpsId": 7, "militaryRankType": 4})");
  EXPECT_FALSE(model.hasMyGroupApplied());
}
