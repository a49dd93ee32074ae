// The tower model on small towers: the reset price table, the tower rows, the stair of chests and guards with
// its images and current step, the first-scroll index and the cool-down and reset counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/magicTower/MagicTowerModel.h"
#include "support/StoreWorld.h"

namespace {

using tarvek::MagicTowerModel;
using tarvek::MagicTowerStageItemVo;
using testsupport::StoreWorld;

// The coin amount goes into the currency entry's "min" and the experience into its own "min"; the
// stair's cells hand them back as coin and exp, as with 100 and 10 for the first chest.
std::string chest(int coin, int exp) {
  return R"({"fixedRewards": {"currency": [{"configId": 1, "min": )" + std::to_string(coin) +
         R"(}], "experience": [{"min": )" + std::to_string(exp) + "}]}}";
}

// Chest i holds 100 + i coins and 10 + i experience, so a cell's coin tells which chest it shows:
// 103 is the fourth. With n = 0 the result is an empty array.
std::string chests(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    if (i) out += ",";
    out += chest(100 + i, 10 + i);
  }
  return out + "]";
}

struct Tower : ::testing::Test {
  StoreWorld w;
  MagicTowerModel model{&w.data};

  // Feeds what the tests share: tower and layer configuration, hero level, VIP table and reset
  // record. The tower states, 1502, are left out on purpose of each test, which must feed them
  // before it asks for rows or a stair; feeding a code again replaces what stands here.
  void SetUp() override {
    w.feed(1500, R"([
      {"configId": 1, "lang": "name=青龙塔#description=四层宝箱", "needHeroLevel": 1, "icon": "icon/t1.png",
       "passRewards": {"card": [{"configId": 3}], "currency": [{"configId": 1, "min": 500}]}},
      {"configId": 2, "lang": "name=白虎塔#description=难", "needHeroLevel": 20},
      {"configId": 3, "lang": "name=朱雀塔", "needHeroLevel": 1}])");
    // The four layers differ in just what the stair depends on: 11 has four chests and a fight
    // cost of 2, 12 four chests and no cost, 13 a single chest and cost 5, 14 a cost of 7 but no
    // chests. The expected costs and lengths below rest on these gaps.
    const std::string layers = R"([{"configId": 11, "fightConsumes": [{"term": 3, "amount": 2}], "turnTable": )" +
                               chests(4) + R"(}, {"configId": 12, "turnTable": )" + chests(4) +
                               R"(}, {"configId": 13, "fightConsumes": [{"term": 3, "amount": 5}], "turnTable": )" +
                               chests(1) + R"(}, {"configId": 14, "fightConsumes": [{"term": 3, "amount": 7}]}])";
    w.feed(1501, layers.c_str());
    // Level 10 lies between the needs of towers 1 and 2, which are 1 and 20, so the first can be
    // joined and the second cannot.
    w.feed(901, R"({"level": 10})");
    w.feed(3600, R"([{"level": 0, "maxResetTowerCount": 0}, {"level": 1, "maxResetTowerCount": 2}])");
    w.feed(3601, R"({"level": 1})");
    w.feed(1508, R"({"allowClimbTower": false, "markCdTime": 1000, "resetCount": 0})");
  }
  void states(const std::string& json) { w.feed(1502, json.c_str()); }
  /// Tower 1 with layers of the given ids, opened chests and guard flags.
  void tower1(const std::string& layersJson, bool passed = false) {
    // The passed flag is written as given and not worked out from the layers' guard flags, so a
    // caller wanting a consistent passed tower has to set both.
    states(R"([{"configId": 1, "enable": true, "magicTowerPass": )" + std::string(passed ? "true" : "false") +
           R"(, "magicTowerLayers": )" + layersJson + "}]");
  }
  // opened counts the chests already open, which makes it the zero-based index of the next one
  // too: with 3, the fourth chest is the current step.
  static std::string layer(int id, int opened, bool pass) {
    return R"({"configId": )" + std::to_string(id) + R"(, "turntableIndex": )" + std::to_string(opened) +
           R"(, "magicTowerLayerPass": )" + (pass ? "true" : "false") + "}";
  }
  struct Stair {
    std::vector<int> frames, states, pages;
  };
  // Flattens the model's cells into three parallel lists, top row first, so index 0 is the roof
  // and the last index the lowest chest. The tests build the stair before they read getMinIndex.
  Stair stair(int towerId = 1) {
    Stair s;
    for (const auto& c : model.getTowerLayerList(towerId)) {
      s.frames.push_back(c->frame);
      s.states.push_back(c->state);
      s.pages.push_back(c->pageIndex);
    }
    return s;
  }
};

// A reset count of n looks for the entry whose count is n + 1: none used finds count 1 and its
// price 0, which is free, and one used finds count 2 and its price 50.
TEST_F(Tower, ResetPriceByTodaysCountTheLastForLaterResetsNeverFree) {
  struct Case {
    const char* name;
    const char* table;
    int resetCount;
    bool free;
    int cost;
    std::string text;
  };
  // The last entry costs 0 on purpose. Where the price falls back to it, the cost is 0 as for a
  // free reset, and only isAbleToFreeReset tells the two apart.
  const char* table = R"([{"count": 1, "consumes": [{"term": 2, "amount": 0}]},
                          {"count": 2, "consumes": [{"term": 2, "amount": 50}]},
                          {"count": 3, "consumes": []},
                          {"count": 4, "consumes": [{"term": 2, "amount": 0}]}])";
  const Case cases[] = {
      {"the first reset matches a free entry", table, 0, true, 0, "晶钻0枚"},
      {"the second matches a paid one", table, 1, false, 50, "晶钻50枚"},
      {"an entry without costs does not match: the last price, not free", table, 2, false, 0, "晶钻0枚"},
      {"past the table: the last price, never free", table, 7, false, 0, "晶钻0枚"},
      {"an empty table: not free, no price", "[]", 0, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.feed(1507, (std::string(R"({"maxCd": 3600, "resetConsumes": )") + c.table + "}").c_str());
    w.feed(1508, (R"({"resetCount": )" + std::to_string(c.resetCount) + "}").c_str());
    states(R"([{"configId": 1, "enable": true, "magicTowerLayers": []}])");
    auto rows = model.getTowerList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->isAbleToFreeReset, c.free);
    EXPECT_EQ(rows[0]->resetCost, c.cost);
    // The wording of the price is not compared: the text has to be empty or not as the case says,
    // and to contain the cost as a number.
    EXPECT_EQ(rows[0]->resetCostText.empty(), c.text.empty());
    if (!c.text.empty()) {
      EXPECT_NE(rows[0]->resetCostText.find(std::to_string(c.cost)), std::string::npos);
    }
    EXPECT_EQ(rows[0]->resetCount, c.resetCount);
  }
}

TEST_F(Tower, RowsOfOfferedTowersLastStateRowFirstWithTheirCurrentLayer) {
  // The state rows come in the order 1, 9, 2, 3. Dropping 9 and 2 and turning the rest round
  // leaves 3, then 1. tower1 writes a single tower, so this reply is put together by hand.
  states("[" +
         std::string(R"({"configId": 1, "enable": true, "turntableIndex": 3, "magicTowerLayers": [)") +
         layer(11, 4, true) + "," + layer(12, 1, false) + "]}," +
         R"({"configId": 9, "enable": true, "magicTowerLayers": []},)" +
         R"({"configId": 2, "enable": false, "magicTowerLayers": []},)" +
         R"({"configId": 3, "enable": true, "magicTowerPass": true, "magicTowerLayers": [)" + layer(11, 4, true) +
         "," + layer(13, 1, true) + "]}]");
  auto rows = model.getTowerList();
  ASSERT_EQ(rows.size(), 2u) << "no configuration row for 9; 2 is not offered";
  EXPECT_EQ(rows[0]->configId, 3);
  EXPECT_EQ(rows[0]->name, "朱雀塔");
  EXPECT_TRUE(rows[0]->hasDone);
  EXPECT_EQ(rows[0]->currentLayer, 2) << "every layer passed: the number of layers";
  EXPECT_EQ(rows[1]->configId, 1);
  EXPECT_EQ(rows[1]->name, "青龙塔");
  EXPECT_EQ(rows[1]->describe, "四层宝箱");
  EXPECT_EQ(rows[1]->asset, "icon/t1.png");
  // Layer 11 is passed and layer 12 is not, so the second layer is the current one, counted from
  // 1.
  EXPECT_EQ(rows[1]->currentLayer, 2);
  // This is the tower's own turntableIndex; its layers hold 4 and 1, so a value taken from either
  // of them would show.
  EXPECT_EQ(rows[1]->stageIndex, 3);
  EXPECT_FALSE(rows[1]->hasDone);
  EXPECT_TRUE(rows[1]->enableJoin && rows[1]->isAbleReset && rows[1]->enable);

  states(R"([{"configId": 2, "enable": true}])");
  rows = model.getTowerList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0]->enableJoin) << "level 20 over the hero's 10";
  EXPECT_EQ(rows[0]->enableLevel, 20);
  EXPECT_EQ(rows[0]->currentLayer, 0) << "no layer list";
}

// Two layers of four chests give 1 + 2 × 5 = 11 cells: the roof, the guard of layer 12 at 1, its
// chests at 2 to 5 from the fourth down to the first, the guard of layer 11 at 6 and its chests at
// 7 to 10. pageIndex is the layer's place in the list, and 0 for the roof.
TEST_F(Tower, AFreshTwoLayerStairZigzagsUpFromItsOnlyCurrentChest) {
  tower1("[" + layer(11, 0, false) + "," + layer(12, 0, false) + "]");
  Stair s = stair();
  EXPECT_EQ(s.frames, (std::vector<int>{8, 9, 5, 6, 7, 0, 1, 2, 7, 6, 7}));
  EXPECT_EQ(s.states, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(s.pages, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  // The expected index is one above the current cell, which here is the chest in row 10.
  EXPECT_EQ(model.getMinIndex(), 9);
  EXPECT_EQ(model.passRewards["currency"][0]["min"].toInt32(), 500);
  auto cells = model.getTowerLayerList(1);
  EXPECT_TRUE(cells[1]->isBoss && cells[6]->isBoss);
  EXPECT_FALSE(cells[0]->isBoss || cells[10]->isBoss);
  EXPECT_EQ(cells[0]->towerId, 0) << "the roof holds the defaults";
  EXPECT_EQ(cells[10]->towerId, 1);
  EXPECT_EQ(cells[10]->layerId, 11);
  EXPECT_EQ(cells[10]->coin, 100);
  EXPECT_EQ(cells[10]->exp, 10);
  EXPECT_EQ(cells[7]->coin, 103) << "the fourth chest";
  EXPECT_EQ(cells[10]->costMusle, 2);
  EXPECT_EQ(cells[2]->costMusle, 2) << "layer 12 has no fight cost: the lower layer's";
}

// State 0 is a step still ahead, 1 the current one and 2 a finished one; the roof stays 0
// throughout. With three chests of the lower layer open, rows 10 to 8 are 2, row 7 is 1 and
// getMinIndex gives 7 − 1 = 6. Without a current step it gives 0.
TEST_F(Tower, TheCurrentStepMovesFromOpenChestsToTheGuardAndOnToTheNextLayer) {
  struct Case {
    const char* name;
    std::string layers;
    bool passed;
    std::vector<int> states;
    int minIndex;
  };
  const Case cases[] = {
      {"three chests open: the fourth", "[" + layer(11, 3, false) + "," + layer(12, 0, false) + "]", false,
       {0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2}, 6},
      {"all chests open: the guard", "[" + layer(11, 4, false) + "," + layer(12, 0, false) + "]", false,
       {0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2}, 5},
      {"the guard beaten: the next layer's first chest", "[" + layer(11, 4, true) + "," + layer(12, 0, false) + "]",
       false, {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2}, 4},
      {"the top guard current", "[" + layer(11, 4, true) + "," + layer(12, 4, false) + "]", false,
       {0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0},
      {"a passed tower: no current step", "[" + layer(11, 4, true) + "," + layer(12, 4, true) + "]", true,
       {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0},
      {"a later layer's open chests after the current one stay done, its guard too",
       "[" + layer(11, 2, false) + "," + layer(12, 4, false) + "]", false, {0, 2, 2, 2, 2, 2, 0, 0, 1, 2, 2}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tower1(c.layers, c.passed);
    Stair s = stair();
    EXPECT_EQ(s.states, c.states);
    EXPECT_EQ(model.getMinIndex(), c.minIndex);
  }
  EXPECT_FALSE(model.getTowerHasPass(1));
  tower1("[" + layer(11, 4, true) + "]", true);
  EXPECT_TRUE(model.getTowerHasPass(1));
  EXPECT_FALSE(model.getTowerHasPass(5)) << "no state row";
}

// An even number of layers, none included, draws roof 8, and an odd number roof 10; the top guard
// is 9 or 11 to match. Layer 14 has no chests of its own, and its cells cost 0 although its
// configuration says 7.
TEST_F(Tower, OddStairsLayerZeroWithOneChestAndLayersWithoutChests) {
  struct Case {
    const char* name;
    std::string layers;
    std::vector<int> frames, states, costs;
  };
  const Case cases[] = {
      {"layer 0 with a single chest: chest 7, guard 0 under the top image 11",
       "[" + layer(13, 0, false) + "]", {10, 11, 7}, {0, 0, 1}, {0, 5, 5}},
      {"three layers, odd: roof 10, the top guard 11", "[" + layer(11, 4, true) + "," + layer(12, 4, true) + "," +
       layer(13, 0, false) + "]", {10, 11, 3, 4, 5, 6, 7, 0, 1, 2, 7, 6, 7},
       {0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 5, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      {"a layer without chests: the lower layer's four chests and a guard, drawn passed",
       "[" + layer(11, 0, false) + "," + layer(14, 0, false) + "]", {8, 9, 0, 0, 0, 0, 1, 2, 7, 6, 7},
       {0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2}},
      {"no chests below either: a lone guard", "[" + layer(14, 0, false) + "]", {10, 11}, {0, 2}, {0, 0}},
      {"no state: the roof alone", "[]", {8}, {0}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tower1(c.layers);
    Stair s = stair();
    EXPECT_EQ(s.frames, c.frames);
    EXPECT_EQ(s.states, c.states);
    // Stair does not carry the costs, so they are read from a second call on the same states.
    std::vector<int> costs;
    for (const auto& cell : model.getTowerLayerList(1)) costs.push_back(cell->costMusle);
    EXPECT_EQ(costs, c.costs);
  }
}

// The cool-down is markCdTime less the time fed under 30: 1000 − 900 = 100, and 0 once both are
// equal. Resets left are the VIP level's allowance less those used: 2 − 0, then 2 − 3 = −1, and 0
// − 3 = −3 for the level the table lacks.
TEST_F(Tower, CoolDownAndResetsLeft) {
  w.feed(30, "900");
  EXPECT_EQ(model.getCd(), 100);
  EXPECT_FALSE(model.getIsEnableClimbTower());
  w.feed(30, "1000");
  EXPECT_EQ(model.getCd(), 0);
  EXPECT_EQ(model.getResetCount(), 2);
  w.feed(1508, R"({"allowClimbTower": true, "markCdTime": 0, "resetCount": 3})");
  EXPECT_TRUE(model.getIsEnableClimbTower());
  EXPECT_EQ(model.getResetCount(), -1) << "not clamped";
  w.feed(3601, R"({"level": 9})");
  EXPECT_EQ(model.getResetCount(), -3) << "a VIP level the configuration lacks allows none";
}

}  // namespace
