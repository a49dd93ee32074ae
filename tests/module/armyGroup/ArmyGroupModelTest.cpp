/*
 * Checks how raw server replies become the values that the corps page shows. Each test builds its
 * own StoreWorld, feeds it replies by message code or fixture name, and then reads either a value
 * object built straight from a row or an ArmyGroupModel that reads the same world's stores. The
 * model is asked again after every feed, so a later reply has to show through without a new model.
 * Tables of cases pin the boundaries, and a TraceCapture counts the complaints that incomplete
 * data causes. Nothing is shared between tests, but inside one test the order of feeds matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupItemVo.h"
#include "module/armyGroup/ArmyGroupMemberVo.h"
#include "module/armyGroup/ArmyGroupModel.h"
#include "runtime/core/Json.h"
#include "support/StoreWorld.h"

using tarvek::ArmyGroupItemVo;
using tarvek::ArmyGroupMemberVo;
using tarvek::ArmyGroupModel;
using testsupport::json;

namespace {

// Builds a complete member row in which just the tested fields vary. The fixed fields matter too:
// modelId 101 yields the s_101 and m_101 pictures, and joinTime 1695000000 yields the join date
// 2023-9-18. Dropping one of them could make the value object report a lacking field or change
// those expectations.
rt::Value roleRow(int rank, int wins, int battles, int learnWins, int learnBattles, int64_t loginSecond) {
  rt::Value row = json(R"({"name": "关羽", "level": 12, "modelId": 101, "arenaRank": 7, "corpsContribute": 30,
                           "corpsHonor": 20, "joinTime": 1695000000})");
  row.set("militaryRankType", rank);
  row.set("winFightCount", wins);
  row.set("totalFightCount", battles);
  row.set("learnWinFightCount", learnWins);
  row.set("learnTotalFightCount", learnBattles);
  row.set("loginSecond", static_cast<double>(loginSecond));
  return row;
}

}  // namespace

TEST(ArmyGroupMemberVo, RanksRatesAndLastLogins) {
  testsupport::StoreWorld world;
  world.feed("800-model");
  world.feed("2900");
  // The rules are borrowed from the world's store, so the world has to outlive every fromRole call
  // that uses them. Both fixtures are fed first because the labels, rights and pictures are looked
  // up in them.
  const auto* rules = &world.stores.armyGroupData;
  constexpr int64_t kLastSecondOf2023 = 1704067199;  // 23:59:59 on 31 Dec
  struct Case {
    int rank, wins, battles, learnWins, learnBattles;
    int64_t login, now;
    int winRate;
    const char* lastLogin;
    const char* position;
    const char* next;
    bool upgrade;
  };
  // The rate adds both kinds of fight: 20 + 10 wins of 40 + 10 battles give 60, and no battles
  // give 0 instead of a division by zero. It divides before it multiplies and then cuts off: 29 /
  // 50 * 100 is just below 58 in floating point, hence 57. The first login lies two seconds back
  // but in the previous calendar year, so it reads as a year ago. Rank 3 keeps the label of the
  // next rank although the upgrade is off.
  const Case cases[] = {
      {0, 29, 50, 0, 0, kLastSecondOf2023, kLastSecondOf2023 + 2, 57, "1年前", "普通成员", "升为校尉", true},
      {1, 0, 0, 0, 0, kLastSecondOf2023, kLastSecondOf2023, 0, "0秒前", "校尉", "升为中郎将", true},
      {2, 20, 40, 10, 10, 1700000000, 1700000090, 60, "1分前", "中郎将", "升为骠骑将军", true},
      {3, 1, 3, 0, 0, 1700000000, 1700003600, 33, "1小时前", "骠骑将军", "升为大将军", false},
      {4, 5, 5, 0, 0, 1700000000, 1700000001, 100, "1秒前", "大将军", "", false},
  };
  for (const Case& c : cases) {
    rt::Value row = roleRow(c.rank, c.wins, c.battles, c.learnWins, c.learnBattles, c.login);
    // The first row is the member shown and the second the viewer. Passing the same row twice
    // makes the player look at himself, which is enough here because rights are tested separately
    // below.
    ArmyGroupMemberVo vo = ArmyGroupMemberVo::fromRole(row, row, rules, c.now);
    EXPECT_EQ(vo.winRate, c.winRate) << c.rank;
    EXPECT_EQ(vo.lastLogin, c.lastLogin) << c.rank;
    EXPECT_EQ(vo.position, c.position) << c.rank;
    EXPECT_EQ(vo.nextLevelLabel, c.next) << c.rank;
    EXPECT_EQ(vo.isEnableUpgrade, c.upgrade) << c.rank;
  }
  // The rights are the viewer's, whatever the row's rank; the pictures are the row's model's.
  rt::Value member = roleRow(0, 0, 0, 0, 0, 0), leader = roleRow(4, 0, 0, 0, 0, 0);
  ArmyGroupMemberVo seen = ArmyGroupMemberVo::fromRole(member, leader, rules, 0);
  EXPECT_TRUE(seen.isEnableSetSlogan && seen.isEnableKick && seen.isEnableHandleRequest);
  EXPECT_EQ(seen.icon, "assets/icons/s_101.png");
  EXPECT_EQ(seen.asset, "assets/icons/m_101.png");
  EXPECT_EQ(seen.joinDate, "2023-9-18");
  seen = ArmyGroupMemberVo::fromRole(leader, member, rules, 0);
  EXPECT_FALSE(seen.isEnableSetSlogan || seen.isEnableKick || seen.isEnableHandleRequest);
}

TEST(ArmyGroupItemVo, RowFieldsLeaderLevelAndLackingFields) {
  testsupport::StoreWorld world;
  world.feed("800-model");
  rt::Value rows = testsupport::loadJsonFixture("2915.json")["list"];
  ArmyGroupItemVo full = ArmyGroupItemVo::fromRow(rows[0], json(R"({"name": "诸葛亮", "level": 30})"));
  // Comparing the serialised value covers the whole set of keys, so a field that is added, lost or
  // renamed fails here as well as a wrong value. The leaderLevel of 30 can come only from the
  // second argument, the leader's own role row.
  EXPECT_EQ(rt::toJson(full.toValue()), rt::toJson(json(R"({"name": "蜀汉", "id": 9, "memberNum": 12, "maxMemberNum": 30,
      "commanderName": "诸葛亮", "level": 2, "slogan": "兴复汉室", "icon": "assets/icons/s_102.png", "emblemLevel": 1,
      "leaderLevel": 30, "fund": 5000, "modelId": 102, "contribution": 1200})")));
  // No slogan is no fault; an unknown leader and an unknown emblem model show 0 and nothing.
  testsupport::TraceCapture trace;
  ArmyGroupItemVo plain = ArmyGroupItemVo::fromRow(rows[2]);
  EXPECT_EQ(plain.slogan, "");
  EXPECT_EQ(plain.icon, "");
  EXPECT_EQ(plain.leaderLevel, 0);
  EXPECT_TRUE(trace.lines.empty());

  ArmyGroupItemVo partial = ArmyGroupItemVo::fromRow(json(R"({"id": 3, "name": "西凉"})"));
  EXPECT_EQ(partial.name, "西凉");
  EXPECT_EQ(partial.commanderName, "");
  EXPECT_EQ(partial.memberNum, 0);
  // The row lacks several fields, yet one line is reported for it, and that line names
  // leaderRoleName. The missing fields still get usable defaults: an empty text or 0.
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_NE(trace.lines[0].find("leaderRoleName"), std::string::npos);

  rt::Value lacking = json(R"({"name": "马超"})");
  // Without rules the position still falls back to the ordinary member's title. The capture keeps
  // collecting from the earlier part of the test, so the expected 2 is the line of the partial
  // corps row plus one for this member.
  ArmyGroupMemberVo member = ArmyGroupMemberVo::fromRole(lacking, lacking, nullptr, 0);
  EXPECT_EQ(member.level, 0);
  EXPECT_EQ(member.position, "普通成员");
  EXPECT_EQ(trace.lines.size(), 2u);
}

TEST(ArmyGroupModel, NoticesInOrderWithNamesShownAsTheyStand) {
  testsupport::StoreWorld world;
  ArmyGroupModel model(&world.data);
  EXPECT_TRUE(model.getNotifyArray().empty());  // before any corps state
  world.feed(2901, R"({"corpsId": 0, "notifyList": [
      {"noticeType": 1, "corpsName": "<b>&", "operator": ""},
      {"noticeType": 2, "corpsName": "曹魏", "operator": ""},
      {"noticeType": 3, "corpsName": "蜀汉", "operator": "诸葛<i>亮"},
      {"noticeType": 4, "corpsName": "东吴", "operator": "孙权"},
      {"noticeType": 2},
      {"corpsName": "西凉"}]})");
  // The capture starts after the feed, so it counts only what building the notices reports. Six
  // entries give four notices: type 4 is left out silently, the entry without a type is left out
  // with a report, and the type 2 entry without a corps name is kept with a gap in its text, also
  // with a report.
  testsupport::TraceCapture trace;
  auto notices = model.getNotifyArray();
  std::vector<std::string> shown;
  for (const auto& n : notices) shown.push_back(n.plain());
  EXPECT_EQ(shown, (std::vector<std::string>{"您提交加入<b>&军团的申请已通过，快点开始你的军团之旅吧。",
                                             "您被曹魏军团给强制退出了，可选择其它军团加入。",
                                             "您被诸葛<i>亮任命为新的团长。开始你的团长之旅吧！",
                                             "您被军团给强制退出了，可选择其它军团加入。"}));
  // The plain text carries a name exactly as the server sent it, while the markup form must not
  // contain the name's own tags, or a player's chosen name could change how the message is drawn.
  EXPECT_EQ(notices[0].markup().find("<b>"), std::string::npos);
  EXPECT_EQ(notices[2].markup().find("<i>"), std::string::npos);
  EXPECT_EQ(trace.lines.size(), 2u);  // one notice lacks its corps name, the last its type
}

TEST(ArmyGroupModel, CreationNeedsTheLevelAndTheFirstPriceOnly) {
  testsupport::StoreWorld world;
  ArmyGroupModel model(&world.data);
  world.feed(2900, R"({"createNeedRoleLevel": 15, "joinNeedRoleLevel": 10,
      "createCorpsConsumes": [{"term": 1, "amount": 1000}, {"term": 2, "amount": 500}]})");
  EXPECT_EQ(model.getCreatConstruction(),
            "创建军团需要满足以下条件\n角色等级达到15\n需要花费1000金币\n需要花费500晶钻\n");
  struct Case {
    int level, gold, diamonds;
    const char* error;
    bool create, join;
  };
  // The error text and the two flags answer different questions. With 999 gold at level 15 the
  // error names the gold, yet isAbleCreate is true because it looks at the level alone. At level 9
  // with no money the level is reported, so it is checked before the price. Level 14 is short of
  // 15 for creating but meets the 10 for joining.
  const Case cases[] = {{14, 5000, 5000, "等级不够", false, true},
                        {9, 0, 0, "等级不够", false, false},
                        {15, 999, 5000, "金币不足", true, true},
                        {15, 1000, 0, "", true, true}};  // a short second price passes
  for (const Case& c : cases) {
    world.stores.heroData.level = c.level;
    world.feed(500, json("[{\"term\": 1, \"amount\": " + std::to_string(c.gold) + "}, {\"term\": 2, \"amount\": " +
                         std::to_string(c.diamonds) + "}]"));
    EXPECT_EQ(model.getCreateErrorText(), c.error) << c.level << " " << c.gold;
    EXPECT_EQ(model.isAbleCreate(), c.create) << c.level;
    EXPECT_EQ(model.isAbleJoin(), c.join) << c.level;
  }
}

namespace {

// Pulls out one column so that a single comparison checks the count, the order and the texts of
// all rows.
std::vector<std::string> contributions(const std::vector<tarvek::ArmyGroupTechItemVo>& techs) {
  std::vector<std::string> out;
  for (const auto& t : techs) out.push_back(t.contribution);
  return out;
}

}  // namespace

TEST(ArmyGroupModel, TechRowsTakeTheirTextsFromTheConfigurationOfTheirType) {
  testsupport::StoreWorld world;
  world.feed("800-model");
  ArmyGroupModel model(&world.data);
  world.feed(2940, R"([{"addnType": 11, "modelId": 102, "lang": "<b>等级</b>", "maxContributes": [0, 100, 300, 600]},
                       {"addnType": 1, "lang": "攻击"}])");
  world.feed(2918, R"({"addnList": [{"addnType": 11, "level": 2, "contribute": 250},
                                    {"addnType": 11, "level": 3, "contribute": 600},
                                    {"addnType": 1, "level": 1, "contribute": 5},
                                    {"addnType": 7, "level": 1, "contribute": 5}]})");
  const auto techs = model.getTechList();
  ASSERT_EQ(techs.size(), 4u);
  // The target is the entry after the current level: level 2 reads maxContributes[3], giving
  // 250/600. Level 3 would read index 4, past the four entries, and shows max instead. A
  // configuration without the array, and a type without any configuration, both give an empty
  // text.
  EXPECT_EQ(contributions(techs), (std::vector<std::string>{"250/600", "max", "", ""}));
  EXPECT_EQ(techs[0].describe, "<b>等级</b>");  // shown as the HTML it is
  EXPECT_EQ(techs[0].icon, "assets/icons/s_102.png");
  EXPECT_EQ(techs[2].describe, "攻击");
  EXPECT_EQ(techs[3].describe, "");  // a type without a configuration row still has its row
  EXPECT_EQ(techs[3].level, 1);
}

TEST(ArmyGroupModel, TributeOptionsLeaveWhatTheDailyCapAllows) {
  testsupport::StoreWorld world;
  ArmyGroupModel model(&world.data);
  world.feed("2930");
  // An empty cap array and a missing one differ. With the empty array the three options are still
  // listed, each with nothing left to give; at the end of this test the key is absent and the list
  // itself is empty.
  world.feed(2900, R"({"maxDonateConsumes": []})");
  world.feed(2901, R"({"corpsId": 9})");
  ASSERT_EQ(model.getDonateList().size(), 3u);
  EXPECT_EQ(model.getDonateList()[0].maxDonate, 0);  // no cap for the currency: nothing may be given
  world.feed(2900, R"({"maxDonateConsumes": [{"term": 1, "amount": 3000}, {"term": 2, "amount": 200}]})");
  struct Case {
    const char* donated;
    std::vector<int> left;
  };
  // The first option is paid in currency 1 and the other two in currency 2, so the last two share
  // what remains of one cap. Entries of one currency are not summed: after 500 and then 1000 the
  // rest is 3000 - 1000 = 2000, not 1500. Giving 300 against a cap of 200 would leave -100 and is
  // held at 0.
  const Case cases[] = {
      {"null", {3000, 200, 200}},
      {R"([{"term": 1, "amount": 500}, {"term": 1, "amount": 1000}])", {2000, 200, 200}},  // the last entry counts
      {R"([{"term": 2, "amount": 300}])", {3000, 0, 0}},  // more given than the cap leaves 0
  };
  for (const Case& c : cases) {
    world.feed(2901, json(std::string(R"({"corpsId": 9, "donateInfo": )") + c.donated + "}"));
    std::vector<int> left;
    for (const auto& o : model.getDonateList()) left.push_back(o.maxDonate);
    EXPECT_EQ(left, c.left) << c.donated;
  }
  const auto options = model.getDonateList();
  EXPECT_FALSE(options[0].isFixed);
  EXPECT_EQ(options[0].currencyAmount, 1000);
  EXPECT_EQ(options[0].text1, "+10贡献");
  EXPECT_EQ(options[0].text2, "+10荣誉");
  EXPECT_EQ(options[0].text3, "消耗1000金币");
  EXPECT_EQ(options[0].btnLabel, "金币捐献");
  EXPECT_TRUE(options[1].isFixed);
  EXPECT_EQ(options[1].text2, "");  // one reward only
  EXPECT_EQ(options[1].id, 2);

  world.feed(2900, R"({"createNeedRoleLevel": 1})");  // no caps at all
  EXPECT_TRUE(model.getDonateList().empty());
}

TEST(ArmyGroupModel, ShopCountdownsAndThePriceOfEndingTheCoolDown) {
  testsupport::StoreWorld world;
  ArmyGroupModel model(&world.data);
  // Sets the server time that all the countdowns below are measured from, so every expected number
  // is a difference to 1700000000.
  world.feed(30, rt::Value(1700000000));
  EXPECT_EQ(model.getClearCDCost(), "");  // no shop tech
  EXPECT_EQ(model.getShopBuyLeftTimeValue(), 0);
  world.feed(2940, R"([{"addnType": 30, "exchangeCd": 3600, "second": 60, "consumes": [{"term": 2, "amount": 10}]}])");
  struct Case {
    int elapsed, left;
    const char* cost;
  };
  // The time left is 3600 minus the elapsed seconds, never below 0. The price counts started units
  // of 60 seconds at 10 each: 250 seconds are 5 units and cost 50, exactly 120 are 2 units and
  // cost 20, and a single second still costs a full unit.
  const Case cases[] = {{3350, 250, "需要花费50枚晶钻"},
                        {3480, 120, "需要花费20枚晶钻"},
                        {3599, 1, "需要花费10枚晶钻"},
                        {3600, 0, "需要花费0枚晶钻"},
                        {9000, 0, "需要花费0枚晶钻"}};
  for (const Case& c : cases) {
    world.feed(2901, json("{\"markCdTime\": " + std::to_string(1700000000 - c.elapsed) + "}"));
    EXPECT_EQ(model.getShopBuyLeftTimeValue(), c.left) << c.elapsed;
    EXPECT_EQ(model.getClearCDCost(), c.cost) << c.elapsed;
  }
  world.feed(2901, json(R"({"markCdTime": 1699999000})"));
  // The mark lies 1000 seconds back, which leaves 2600 seconds, or 43 minutes and 20 seconds.
  EXPECT_EQ(model.getShopBuyLeftTime(), "00:43:20");
  EXPECT_TRUE(model.getIsEnableClearCD());
  // A unit of no seconds prices nothing and offers nothing.
  world.feed(2940, R"([{"addnType": 30, "exchangeCd": 3600, "second": 0, "consumes": [{"term": 2, "amount": 10}]}])");
  EXPECT_EQ(model.getClearCDPrice(), 0);
  EXPECT_FALSE(model.getIsEnableClearCD());
  world.feed(2940, R"([{"addnType": 30, "exchangeCd": 3600, "second": 60}])");
  EXPECT_EQ(model.getClearCDCost(), "需要花费");

  struct Refresh {
    int next, left;
    const char* text;
  };
  // A refresh time of 0 or less counts as not set and gives 0. A real time that has passed keeps
  // its negative difference, here -5, so callers of the value must expect that, while the text
  // stops at 00:00:00.
  const Refresh refreshes[] = {{0, 0, "00:00:00"}, {-5, 0, "00:00:00"}, {1700000090, 90, "00:01:30"},
                               {1699999995, -5, "00:00:00"}};
  for (const Refresh& r : refreshes) {
    world.feed(2901, json("{\"nextRefreshTime\": " + std::to_string(r.next) + "}"));
    EXPECT_EQ(model.getShopLeftRefreshTimeValue(), r.left) << r.next;
    EXPECT_EQ(model.getShopLeftRefreshTime(), r.text) << r.next;
  }
}

TEST(ArmyGroupModel, ShopGoodsInSaleOrderWithoutUnknownOnes) {
  testsupport::StoreWorld world;
  ArmyGroupModel model(&world.data);
  world.feed("200");
  world.feed("300");
  world.feed("2940");
  // This list decides the order of the shop; the goods rows only supply the details. Cards, runes
  // and goods are fed beforehand because each id is resolved through them.
  world.feed(2901, R"({"currentGoodsList": [3, 9, 1, 5, 2]})");
  testsupport::TraceCapture trace;
  const auto goods = model.getShopList();
  std::vector<int> ids;
  for (const auto& g : goods) ids.push_back(g.configId);
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(goods[0].cost, "150荣誉");
  // The item's configId belongs to the card or rune being sold and differs from the id of the
  // goods: goods 3 sells card 2, and goods 2 sells rune 5.
  EXPECT_EQ(goods[0].cardItemVo->configId, 2);
  EXPECT_EQ(goods[2].cardItemVo->configId, 5);  // the rune
  EXPECT_EQ(trace.lines.size(), 1u);  // goods 5 is neither card nor rune; 9 has no goods row at all
}

TEST(ArmyGroupModel, EmblemUpgradeTextsByLevel) {
  testsupport::StoreWorld world;
  world.feed("800-model");
  world.feed("2900");
  ArmyGroupModel model(&world.data);
  struct Case {
    int level;
    const char* title;
    const char* content;
    int next;
  };
  // Each line of the content appears only if the configuration has something for it, so level 3
  // shows just the member gain. At level 5, the highest, the content is empty and nextLevel stays
  // at 5 instead of pointing past the end.
  const Case cases[] = {
      {2, "当前军徽等级为2级,最高为5级",
       "本次升级需要扣除 5000 金币\n升级军团可增加 5 成员上限\n本次升级可增加 50 荣誉\n本次升级可增加 30 贡献\n", 3},
      {3, "当前军徽等级为3级,最高为5级", "升级军团可增加 8 成员上限\n", 4},  // no cost, no rewards
      {5, "贵军团的军徽已经升到最高级", "", 5},
  };
  for (const Case& c : cases) {
    world.feed(2918, json("{\"emblemLevel\": " + std::to_string(c.level) + ", \"emblemModelId\": 102}"));
    const auto vo = model.getEmblemVo();
    EXPECT_EQ(vo.title, c.title) << c.level;
    EXPECT_EQ(vo.content, c.content) << c.level;
    EXPECT_EQ(vo.currentLevel, c.level);
    EXPECT_EQ(vo.nextLevel, c.next);
    // The current picture follows the fed emblemModelId, which is 102 in every case, and not the
    // level. The next picture comes from the next level's configuration, except at the top, where
    // the current one is repeated.
    EXPECT_EQ(vo.currentIcon, "assets/icons/s_102.png");
    EXPECT_EQ(vo.nextIcon, c.level == 5 ? "assets/icons/s_102.png" : (c.level == 2 ? "assets/icons/s_101.png" : "assets/icons/s_102.png"));
  }
}

TEST(ArmyGroupModel, ChangeEmblemCellsOpenByTheCorpsEmblemLevel) {
  testsupport::StoreWorld world;
  world.feed("800-model");
  world.feed("2900");
  ArmyGroupModel model(&world.data);
  struct Case {
    int level;
    std::vector<bool> enabled;
  };
  // A higher level only opens more cells. The list always holds the same five models in the same
  // order, closed ones included, so the ids are compared against one fixed list for every level.
  const Case cases[] = {{0, {true, true, false, false, false}}, {2, {true, true, true, false, false}},
                        {3, {true, true, true, true, true}}};
  for (const Case& c : cases) {
    world.feed(2918, json("{\"emblemLevel\": " + std::to_string(c.level) + "}"));
    std::vector<bool> enabled;
    std::vector<int> ids;
    for (const auto& cell : model.getChangeEmblemList()) {
      enabled.push_back(cell.isEnable);
      ids.push_back(cell.modelId);
    }
    EXPECT_EQ(enabled, c.enabled) << c.level;
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 102, 101, 102}));
  }
}
