// Currencies, times, VIP levels, hero, robber and client settings.
#include <gtest/gtest.h>

#include <limits>

#include "support/StoreWorld.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;

// Checks the ModelManager queries about the player, from currency labels and time texts to the
// server clock, VIP level, hero, robber and client settings. The currency and formatting tests
// need no StoreWorld; the others create one, feed records by number and read the result through
// static calls. Several checks run before a record is fed, because callers must get a usable
// default until it arrives. Remaining times are computed against the server time in record 30, so
// the robber test feeds that record before it asks.
TEST(ModelManagerPlayer, CurrencyTable) {
  struct Case {
    int term;
    const char* name;
    const char* unit;
    int big, small;
  };
  // Terms 0, 12 and -3 are outside the table and give empty texts and index 0. Index 0 does not
  // prove a term unknown, since gold (1) has it too. Big and small icons are numbered separately:
  // term 5 is 4 in one set and 6 in the other.
  const Case cases[] = {
      {-2, "锦囊", "张", 0, 0},    {-1, "卡牌", "张", 0, 0},  {1, "金币", "个", 0, 0},    {2, "晶钻", "枚", 1, 1},
      {3, "行动力", "", 3, 3},     {4, "玉符", "张", 2, 2},   {5, "培养丹", "个", 4, 6}, {6, "鲜花", "朵", 5, 4},
      {7, "战功", "", 0, 0},       {8, "积分", "", 0, 0},     {9, "贡献", "", 0, 0},     {10, "荣誉", "", 0, 0},
      {11, "扫荡券", "", 6, 0},    {0, "", "", 0, 0},         {12, "", "", 0, 0},        {-3, "", "", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModelManager::getCoinName(c.term), c.name) << c.term;
    EXPECT_EQ(ModelManager::getCoinNameUnit(c.term), c.unit) << c.term;
    EXPECT_EQ(ModelManager::getBigCoinClipIndex(c.term), c.big) << c.term;
    EXPECT_EQ(ModelManager::getSmallCoinClipIndex(c.term), c.small) << c.term;
  }
  // Without an argument both methods answer as for term -1.
  EXPECT_EQ(ModelManager::getCoinName(), "卡牌");
  EXPECT_EQ(ModelManager::getCoinNameUnit(), "张");
}

TEST(ModelManagerPlayer, CostTextJoinsNameAmountAndMeasureWord) {
  // The text is name, amount, then unit. Terms 3, 9, 10 and 11 have an empty unit, so their text
  // ends with the number.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"term": 2, "amount": 50})", "晶钻50枚"},
      {R"({"term": 3, "amount": 5})", "行动力5"},
      {R"({"term": 9, "amount": 7})", "贡献7"},
      {R"({"term": 10, "amount": 8})", "荣誉8"},
      {R"({"term": 11, "amount": 2})", "扫荡券2"},
      {R"({"term": 1, "amount": 1200})", "金币1200个"},
  };
  for (const auto& [cost, text] : cases) EXPECT_EQ(ModelManager::getCoinCostText(testsupport::json(cost)), text) << cost;
}

TEST(ModelManagerPlayer, CountdownAndClockTexts) {
  // Hours keep their last two digits and do not wrap at 24: 100 hours shows 00 and 123 hours shows
  // 23, where wrapping by day would give 04 and 03.
  const std::pair<int, const char*> cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"},       {3600, "01:00:00"},       {3725, "01:02:05"},
      {86399, "23:59:59"}, {100 * 3600, "00:00:00"}, {123 * 3600 + 61, "23:01:01"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(ModelManager::getFormatTime(t), text) << t;
  // 3725 is 3600 + 2 * 60 + 5, and each part is padded to two digits.
  EXPECT_EQ(ModelManager::getFormatTimeText(3725), "01小时02分05秒");
  EXPECT_EQ(ModelManager::getFormatTimeText(0), "00小时00分00秒");
  // 10:50:05 UTC on 6 May 2014, in milliseconds.
  EXPECT_EQ(ModelManager::getRealTimeFormatTime(1399373405000.0 + 999), "10:50:05");
  // A time missing from a reply reads as the start of the clock.
  EXPECT_EQ(ModelManager::getRealTimeFormatTime(std::numeric_limits<double>::quiet_NaN()), "00:00:00");
}

TEST(ModelManagerPlayer, ServerClockAdvancesWithTheLocalClock) {
  StoreWorld world;
  world.feed(30, rt::Value(1000));
  // The loop's clock counts milliseconds, so 2900 adds two whole seconds to 1000 and the remaining
  // 900 ms are dropped.
  world.loop().advance(2900);
  EXPECT_EQ(ModelManager::getTime(), 1002);
  // A new server time restarts the count from that moment. Three full days plus 30 seconds leaves
  // 30 after removing whole days, with nothing carried over from the earlier advance.
  world.feed(30, rt::Value(86400 * 3 + 30));
  EXPECT_EQ(ModelManager::getServerRunSecoundInToday(), 30);
}

TEST(ModelManagerPlayer, VipLevelIsZeroAndAbsentUntilTheVipStateArrives) {
  StoreWorld world;
  EXPECT_EQ(ModelManager::getVipLevel(), 0);
  // This variant separates "not known yet" from a real level 0, which getVipLevel cannot do.
  EXPECT_FALSE(ModelManager::getVipLevelIfKnown());
  EXPECT_FALSE(ModelManager::getVipCurrentLevelVo());  // no configuration yet
  // In this record the level is taken from vipLevel; the -1 in level must not win.
  world.feed(-2600, R"({"vipLevel": 3, "level": -1})");
  EXPECT_EQ(ModelManager::getVipLevel(), 3);
  EXPECT_EQ(ModelManager::getVipLevelIfKnown(), 3.0);
}

TEST(ModelManagerPlayer, CurrentVipLevelWithChargeProgress) {
  // The row index is the VIP level. Optional fields are left out of some rows on purpose, to show
  // what they default to.
  const char* config = R"([
    {"crystalAmount": 0, "desc": "零", "addPhysicalStrengthLimitCount": 0},
    {"crystalAmount": 10, "desc": "一", "addPhysicalStrengthLimitCount": 5, "maxResetTowerCount": 1,
     "rewards": {"card": [{"configId": 1001}], "rune": [{"configId": 2001}]}},
    {"crystalAmount": 50, "desc": "二", "addPhysicalStrengthLimitCount": 10, "maxBuyArenaCount": 2, "maxBuyLearnCount": 3,
     "maxBuyPhysicalStrengthCount": 4, "maxResetTowerCount": 5, "maxTurnTableCount": 6, "rewards": {"card": [], "rune": []}},
    {"crystalAmount": 100, "addPhysicalStrengthLimitCount": 15},
    {"crystalAmount": 500, "desc": "四", "addPhysicalStrengthLimitCount": 20}])";
  struct Case {
    const char* name;
    int level;
    bool charge;
    bool exists;
    int maxCharged, nextNeed, charged, titleFrame, musselBonus;
  };
  // For level 2, maxCharged is 0 + 10 + 50 + 100 = 160, the amounts of rows 0 to 3. The recharge
  // of 70 shows up in charged but changes neither that total nor nextNeed. At the top level there
  // is no next step, so the charge figures are 0 even with a recharge, and only titleFrame
  // changes, to -1.
  const Case cases[] = {
      {"level 2", 2, false, true, 160, 50, 0, 1, 10},
      {"level 2 with charges", 2, true, true, 160, 50, 70, 1, 10},
      {"top level", 4, false, true, 0, 0, 0, 3, 20},
      {"top level with charges", 4, true, true, 0, 0, 0, -1, 20},
      {"level outside the table", 7, true, false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    StoreWorld world(testsupport::kFacadeWorld);
    world.feed(3600, config);
    world.feed(3601, (R"({"level": )" + std::to_string(c.level) + "}").c_str());
    if (c.charge) world.feed(2011, R"({"rechargeCount": 70})");
    auto vo = ModelManager::getVipCurrentLevelVo();
    ASSERT_EQ(static_cast<bool>(vo), c.exists) << c.name;
    // The case outside the table expects a null result, so its remaining numbers are never
    // compared.
    if (!vo) continue;
    EXPECT_EQ(vo->level, c.level) << c.name;
    EXPECT_EQ(vo->maxCharged, c.maxCharged) << c.name;
    EXPECT_EQ(vo->nextLevelNeedCharged, c.nextNeed) << c.name;
    EXPECT_EQ(vo->charged, c.charged) << c.name;
    EXPECT_EQ(vo->titleFrame, c.titleFrame) << c.name;
    // The bonus is the addPhysicalStrengthLimitCount of the level's own row: 10 for level 2 and 20
    // for level 4.
    EXPECT_EQ(vo->maxMusselTopLimit, c.musselBonus) << c.name;
    // False even at the top level, so isLast cannot be used to detect it; a default-constructed
    // object has true, as checked at the end.
    EXPECT_FALSE(vo->isLast) << c.name;
  }

  StoreWorld world(testsupport::kFacadeWorld);
  world.feed(3600, config);
  rt::Value rows = testsupport::json(config);
  // The caller passes the row and its level separately, so the two must match; titleFrame comes
  // out as the level minus one.
  auto one = ModelManager::getVipVo(rows[1], 1);
  EXPECT_EQ(one->describe, "一");
  EXPECT_EQ(one->titleFrame, 0);
  EXPECT_EQ(one->maxResetTowerCount, 1);
  // Stops before the dereference if the reward list gave no card.
  ASSERT_TRUE(one->cardVo);
  EXPECT_EQ(one->cardVo->stars, 3);
  ASSERT_TRUE(one->runeVo);
  EXPECT_FALSE(one->runeVo->isCard);
  auto two = ModelManager::getVipVo(rows[2], 2);
  // An empty reward list leaves the pointer null, so callers must test it before use.
  EXPECT_FALSE(two->cardVo);
  EXPECT_EQ(two->maxBuyArenaCount, 2);
  EXPECT_EQ(two->maxBuyLearnCount, 3);
  EXPECT_EQ(two->maxBuyPhysicalStrengthCount, 4);
  EXPECT_EQ(two->maxTurnTableCount, 6);
  // Row 3 has neither a description nor rewards and still builds an object.
  EXPECT_EQ(ModelManager::getVipVo(rows[3], 3)->describe, "");
  EXPECT_EQ(ModelManager::getVipCurrentLevelVo()->level, 0);  // no VIP state: level 0
  EXPECT_TRUE(VipItemVo().isLast);
}

TEST(ModelManagerPlayer, HeroQueries) {
  StoreWorld world(testsupport::kFacadeWorld);
  EXPECT_EQ(ModelManager::getHeroHeadUrl(), "assets/icons/s_101.png");
  EXPECT_EQ(ModelManager::getHeroLevel(), 10);
  EXPECT_EQ(ModelManager::getHeroSex(), 1);
  // Replaces the hero record with one whose model has no icon to find, so the URL becomes empty
  // instead of naming a missing image.
  world.feed(901, R"({"level": 3, "sex": 2, "modelId": 4242})");
  EXPECT_EQ(ModelManager::getHeroHeadUrl(), "");
  EXPECT_EQ(ModelManager::getHeroSex(), 2);
}

TEST(ModelManagerPlayer, RobberEscapeTimeCoolDownAndPrice) {
  struct Case {
    const char* name;
    int foundAgo, lives, state;
    double escape;
  };
  // Escape time is lifetime minus the seconds since the find, not below zero, and counts only in
  // state 1: 60 - 20 = 40, 60 - 100 becomes 0, and the caught robber has 0 although 40 seconds
  // would remain.
  const Case cases[] = {
      {"found 100 s ago, 60 s to live", 100, 60, 1, 0},
      {"found 20 s ago, 60 s to live", 20, 60, 1, 40},
      {"caught", 20, 60, 2, 0},
      {"found just now", 0, 60, 1, 60},
  };
  const int now = 10000;
  for (const auto& c : cases) {
    StoreWorld world;
    world.feed(30, rt::Value(now));
    // Name and lifetime come from this configuration row, joined to the robber through configId 4;
    // the other values come from the robber record.
    world.feed(2300, (R"([{"configId": 4, "lang": "山贼", "existedSeconds": )" + std::to_string(c.lives) + "}]").c_str());
    world.feed(2303, (R"([{"id": 9, "configId": 4, "initHp": 500, "leftHp": 120, "finderRoleName": "甲", "robberLevel": 7, "state": )" +
                      std::to_string(c.state) + R"(, "findSeconds": )" + std::to_string(now - c.foundAgo) + "}]")
                         .c_str());
    auto vo = ModelManager::getRobbersTurnUpVo();
    EXPECT_DOUBLE_EQ(vo->escapeTime, c.escape) << c.name;
    EXPECT_EQ(vo->name, "山贼") << c.name;
    EXPECT_EQ(vo->id, 9) << c.name;
    EXPECT_EQ(vo->fightMaxValue, 500) << c.name;
    EXPECT_EQ(vo->fightValue, 120) << c.name;
    EXPECT_EQ(vo->finderName, "甲") << c.name;
    EXPECT_EQ(vo->level, 7) << c.name;
    EXPECT_DOUBLE_EQ(vo->leftTime, 0) << c.name;  // no robber state yet
  }

  StoreWorld world;
  world.feed(30, rt::Value(now));
  // The robber was found 10 seconds ago, but without a lifetime for its kind no escape time can be
  // worked out.
  world.feed(2303, R"([{"id": 9, "configId": 5, "state": 1, "findSeconds": 9990}])");
  world.feed(2302, R"({"markCdTime": 9970, "robberCD": 100})");
  world.feed(2301, R"({"consumes": [{"term": 2, "amount": 3}], "second": 60})");
  auto vo = ModelManager::getRobbersTurnUpVo();
  EXPECT_DOUBLE_EQ(vo->escapeTime, 0);  // no configuration row for kind 5
  EXPECT_EQ(vo->name, "");
  // The cooldown ends at 9970 + 100 = 10070, which is 70 seconds after the server time of 10000.
  EXPECT_DOUBLE_EQ(vo->leftTime, 70);
  EXPECT_EQ(vo->costValue, 3);
  EXPECT_EQ(vo->costTime, 60);
  // Now the cooldown ended at 9900, and the negative remainder is reported as 0.
  world.feed(2302, R"({"markCdTime": 9800, "robberCD": 100})");
  EXPECT_DOUBLE_EQ(ModelManager::getRobbersTurnUpVo()->leftTime, 0);

  world.feed(2303, "[]");
  // With no robber the result is still an object, filled with zeros. The price is 0 as well,
  // although the price record is still in the store.
  auto none = ModelManager::getRobbersTurnUpVo();
  EXPECT_EQ(none->id, 0);
  EXPECT_DOUBLE_EQ(none->escapeTime, 0);
  EXPECT_DOUBLE_EQ(none->leftTime, 0);
  EXPECT_EQ(none->costValue, 0);
}

TEST(ModelManagerPlayer, ClientSettingsAndLengthLimits) {
  StoreWorld world;
  EXPECT_TRUE(ModelManager::getConfigContent("unlock").isNullish());
  // Settings are stored by their type, so feeding "unlock" leaves "systemSet" absent below.
  world.feed(801, R"({"type": "unlock", "content": {"a": 1}})");
  EXPECT_EQ(ModelManager::getConfigContent("unlock")["a"].toInt32(), 1);
  EXPECT_TRUE(ModelManager::getConfigContent("systemSet").isNullish());
  world.feed(3700, R"({"roleNameMaxLen": 12, "chatContentMaxLen": 60})");
  EXPECT_EQ(ModelManager::getMaxLenData()["roleNameMaxLen"].toInt32(), 12);
}
