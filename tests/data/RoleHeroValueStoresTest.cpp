// Roles, hero, currencies, VIP, clock, model texts, client records and notices.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;
using testsupport::json;

// The hero is put together from several replies: 900 brings the level tables, 901 the hero itself.
// maxBlood, maxCost and maxExp are worked out from both, here for level 3.
TEST(HeroData, StartupRepliesFillFieldsAndLevelTables) {
  StoreWorld w;
  for (const char* f : {"900", "901", "910", "911", "2200", "2803"}) w.feed(f);
  const HeroData& h = w.stores.heroData;
  EXPECT_EQ(h.name, "赵云");
  EXPECT_EQ(h.level, 3);
  EXPECT_EQ(h.experience, 150);
  EXPECT_EQ(h.sex, 1);
  EXPECT_EQ(h.heroHeadModelId, 101);
  EXPECT_EQ(h.boughtPhysicalStrengthCount, 1);
  EXPECT_EQ(h.physicalStrengthTopLimit, 100);
  EXPECT_EQ(h.heroConfig["buyPhysicalStrengthUnit"].toInt32(), 20);
  EXPECT_EQ(h.getInfo["name"].str(), "赵云");
  EXPECT_EQ(h.maxBlood(), 700);
  EXPECT_EQ(h.maxCost(), 28);
  EXPECT_EQ(h.maxExp(), 400);
  EXPECT_EQ(h.rewardsConfig.length(), 4u);
  EXPECT_EQ(h.rewardsDic, IntSet{1});
  EXPECT_EQ(store::find(h.levelOpenDic, 7)["describe"].str(), "竞技场");
  EXPECT_TRUE(store::find(h.levelOpenDic, 2).isUndefined());
  EXPECT_EQ(h.giftConfig["capacity"].toInt32(), 10);
}

// The three tables are read at different positions. maxExps is read at the level itself, so level
// 1 of [100, 200, 300] gives 200, while maxBlood and maxCost are read at level - 1, so level 1 of
// [50, 60] gives 50. Level 0, a level past the end and a missing table all answer 0.
TEST(HeroData, LevelTablesStartAtLevelOneAndAnswerZeroOutside) {
  struct Case {
    const char* config;
    int level;
    int maxExp, maxBlood, maxCost;
  };
  const Case cases[] = {
      {R"({"maxExps": [100, 200, 300]})", 1, 200, 0, 0},
      {R"({"maxExps": [100, 200, 300]})", 2, 300, 0, 0},
      {R"({"maxExps": [100, 200, 300]})", 3, 0, 0, 0},
      {R"({"maxBlood": [50, 60], "maxCost": [10, 0]})", 1, 0, 50, 10},
      {R"({"maxBlood": [50, 60], "maxCost": [10, 0]})", 2, 0, 60, 0},
      {R"({"maxBlood": [50, 60], "maxCost": [10, 0]})", 3, 0, 0, 0},
      {R"({"maxBlood": [50, 60]})", 0, 0, 0, 0},
      {R"({})", 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    StoreWorld w;
    w.feed(900, c.config);
    HeroData& h = w.stores.heroData;
    // No hero reply is fed, which shows that the limits are computed from the current level at
    // each call and not stored when the tables arrive.
    h.level = c.level;  // a reader's write drives the properties
    EXPECT_EQ(h.maxExp(), c.maxExp) << c.config << " level " << c.level;
    EXPECT_EQ(h.getMaxBlood(c.level), c.maxBlood) << c.config << " level " << c.level;
    EXPECT_EQ(h.maxBlood(), c.maxBlood) << c.config << " level " << c.level;
    EXPECT_EQ(h.getMaxCost(c.level), c.maxCost) << c.config << " level " << c.level;
    EXPECT_EQ(h.maxCost(), c.maxCost) << c.config << " level " << c.level;
  }
}

// The failed reply carries a complete, plausible hero. Name, level and raw record must all stay,
// so the result has to be checked before any field is written.
TEST(HeroData, FailedHeroReplyLeavesHeroAsItWas) {
  StoreWorld w;
  w.feed("901");
  const rt::Value before = w.stores.heroData.getInfo;
  w.feed(901, R"({"name": "曹操", "level": 40})", 1);
  EXPECT_EQ(w.stores.heroData.name, "赵云");
  EXPECT_EQ(w.stores.heroData.level, 3);
  EXPECT_EQ(w.stores.heroData.getInfo, before);
}

// A -2600 push is only parked in updateData, and the hero changes when refreshUpdateData is
// called. Readers can so show the old level until they are ready for the new one.
TEST(HeroData, UpdatePushIsAppliedOnlyByRefreshAndOnlyTheLastOne) {
  struct Case {
    const char* name;
    std::vector<const char*> pushes;
    int level, experience;
  };
  // A level of -1 means unchanged, whereas an experience of 0 is a real value and is stored. With
  // two pushes the second replaces the first whole: level 9 is lost, the level stays 3 and
  // experience becomes 20.
  const Case cases[] = {
      {"negative level keeps it, zero experience is stored", {R"({"level": -1, "experience": 0})"}, 3, 0},
      {"level-up", {R"({"level": 4, "experience": 5})"}, 4, 5},
      {"only the second of two pushes",
       {R"({"level": 9, "experience": 900})", R"({"level": -1, "experience": 20})"},
       3,
       20},
      {"absent members change nothing", {R"({"goldCoin": 10})"}, 3, 150},
  };
  for (const auto& c : cases) {
    StoreWorld w;
    w.feed("901");
    HeroData& h = w.stores.heroData;
    for (const char* p : c.pushes) w.feed(-2600, p);
    // Level and experience must still be the old ones at this point; only updateData has moved.
    EXPECT_EQ(h.level, 3) << c.name;
    EXPECT_EQ(h.experience, 150) << c.name;
    EXPECT_EQ(h.updateData["experience"], json(c.pushes.back())["experience"]) << c.name;
    h.refreshUpdateData();
    EXPECT_EQ(h.level, c.level) << c.name;
    EXPECT_EQ(h.experience, c.experience) << c.name;
  }
  StoreWorld none;
  none.stores.heroData.refreshUpdateData();  // no push yet: nothing to apply
  EXPECT_EQ(none.stores.heroData.level, 0);
}

TEST(BaseValueData, CurrencyTermsSetTheirFieldsOnly) {
  StoreWorld w;
  w.feed("500");
  const BaseValueData& b = w.stores.baseValueData;
  // The position in this array is the term number. Terms 0 and 12 have no field and answer 0, and
  // the terms between them are told apart by their amounts.
  const int expected[] = {0, 12000, 300, 80, 2, 10, 3, 40, 25, 60, 15, 5, 0};
  for (int term = 0; term <= 12; ++term) EXPECT_EQ(b.getValue(term), expected[term]) << term;
  EXPECT_EQ(b.wipeOutTicket, 5);
  EXPECT_EQ(b.battleAchievement, 40);

  // An amount is changed only for the terms listed, so 7 becomes 41 and the others stay. Term 12
  // is ignored although it has an amount, and the null and the bare 5 are skipped without stopping
  // the reply.
  w.feed(500, R"([{"term": 7, "amount": 41}, {"term": 12, "amount": 99}, null, 5])");
  for (int term = 0; term <= 12; ++term) EXPECT_EQ(b.getValue(term), term == 7 ? 41 : expected[term]) << term;
}

// Unlike the hero's level, these values are applied as soon as the push arrives. The push uses
// other names than the store: goldCoin lands in money, crystal in diamond, physicalStrength in
// muscle. -1 means unchanged, so diamond stays 300, while 0 is stored.
TEST(BaseValueData, UpdatePushSetsValuesThatAreNotNegative) {
  StoreWorld w;
  w.feed("500");
  w.feed(-2600, R"({"goldCoin": 0, "crystal": -1, "physicalStrength": 95, "magicTicket": 7, "flower": -1})");
  const BaseValueData& b = w.stores.baseValueData;
  EXPECT_EQ(b.money, 0);
  EXPECT_EQ(b.diamond, 300);
  EXPECT_EQ(b.muscle, 95);
  EXPECT_EQ(b.magicTickets, 7);
  EXPECT_EQ(b.flower, 3);
  w.feed(-2600, R"({"level": 5})");  // a push without currencies leaves them
  EXPECT_EQ(b.muscle, 95);
  EXPECT_EQ(b.money, 0);
}

// Until 3700 has arrived the limits are undefined, and a reader that may run earlier has to allow
// for that.
TEST(BaseValueData, TextLimitsComeWithTheLoginChain) {
  StoreWorld w;
  EXPECT_TRUE(w.stores.baseValueData.maxLenConfig.isUndefined());
  w.feed("3700");
  EXPECT_EQ(w.stores.baseValueData.maxLenConfig["corpsSloganMaxLen"].toInt32(), 60);
}

// Role replies share one table by name. A known role is updated inside its existing object, so a
// handle taken earlier sees level 6 and still has modelId 3, which the second reply left out. A
// new name such as b enters as the row itself; a row without a name and a null are skipped.
TEST(RoleData, RecordsMergeByNameKeepingTheStoredObject) {
  StoreWorld w;
  w.feed(102, R"([{"name": "a", "level": 5, "modelId": 3}])");
  const rt::Value first = w.stores.roleData.getRoleData("a");
  rt::Value second = json(R"([{"name": "a", "level": 6}, {"name": "b", "level": 1}, {"level": 9}, null])");
  w.feed(104, second);
  const RoleData& r = w.stores.roleData;
  EXPECT_EQ(r.getRoleData("a"), first);
  EXPECT_EQ(first["level"].toInt32(), 6);
  EXPECT_EQ(first["modelId"].toInt32(), 3);
  EXPECT_EQ(r.roleData, second);
  EXPECT_EQ(r.getRoleData("b"), second[1]);
  // An empty reply empties roleData, the list of the last reply, but not the table by name. The
  // two have different lifetimes.
  w.feed(103, "[]");
  EXPECT_EQ(r.getRoleData("a"), first);  // no record is ever removed
  EXPECT_EQ(r.roleData.length(), 0u);
  EXPECT_TRUE(r.getRoleData("c").isUndefined());
}

TEST(RoleData, EveryRoleCodeFillsTheTable) {
  for (const char* f : {"102", "103", "104", "105"}) {
    // Each code gets a fresh world, so a record left by another code cannot make the lookup
    // succeed.
    StoreWorld w;
    rt::Value list = w.feed(f);
    EXPECT_EQ(w.stores.roleData.roleData, list) << f;
    EXPECT_EQ(w.stores.roleData.getRoleData(list[0]["name"].str()), list[0]) << f;
  }
}

TEST(RoleData, ReadersChangeTheStoredRecord) {
  StoreWorld w;
  w.feed("102");
  w.stores.roleData.getRoleData("赵云").set("level", 9);
  EXPECT_EQ(w.stores.roleData.getRoleData("赵云")["level"].toInt32(), 9);
  // For a role seen for the first time, the table entry and the list row are one object, so the
  // write is visible through both.
  EXPECT_EQ(w.stores.roleData.roleData[0]["level"].toInt32(), 9);
}

TEST(VipData, LevelRowsByPositionAndPushedLevel) {
  StoreWorld w;
  // getInfo starts as an empty object and not as undefined, because a push may arrive before the
  // first 3601 and needs somewhere to put the level.
  EXPECT_TRUE(w.stores.vipData.getInfo.isObject());
  w.feed(-2600, R"({"vipLevel": 2})");  // before any 3601
  EXPECT_EQ(w.stores.vipData.getInfo["level"].toInt32(), 2);
  w.feed("3600");
  w.feed("3601");
  const VipData& v = w.stores.vipData;
  // Configuration rows carry their level by position, so level 1 is configInfo[1]. Level 3 lies
  // past the last row.
  EXPECT_EQ(store::find(v.configDic, 1), v.configInfo[1]);
  EXPECT_EQ(store::find(v.configDic, 2)["crystalAmount"].toInt32(), 300);
  EXPECT_TRUE(store::find(v.configDic, 3).isUndefined());
  // This handle is held across the pushes. -1 leaves the level at 1, and 0 is written into the
  // same object, which is why the handle sees it.
  const rt::Value info = v.getInfo;
  w.feed(-2600, R"({"vipLevel": -1})");
  EXPECT_EQ(info["level"].toInt32(), 1);
  w.feed(-2600, R"({"vipLevel": 0})");
  EXPECT_EQ(v.getInfo, info);  // set in place
  EXPECT_EQ(info["level"].toInt32(), 0);
}

// The virtual clock moves only through advance, so the expected seconds are exact and do not
// depend on how fast the test runs.
TEST(TimeData, ServerTimeAdvancesWithTheLocalClock) {
  rt::Loop loop(rt::Loop::ClockKind::Virtual);
  StoreWorld w;
  const TimeData& t = w.stores.timeData;
  loop.advance(1500);
  EXPECT_EQ(t.time(), 1);  // seconds since start before the first reply
  EXPECT_EQ(t.serverOpenTime(), 0);
  w.feed(30, rt::Value(1000));
  // The reply set the time to 1000, and 2900 ms later the answer is 1002: elapsed time counts from
  // the reply and partial seconds are cut off.
  loop.advance(2900);
  EXPECT_EQ(t.time(), 1002);
  // A new reply restarts the count, so nothing of the 2900 ms is added to the new time.
  w.feed("30");
  EXPECT_EQ(t.time(), 1700000000);
  w.feed("32");
  EXPECT_EQ(t.serverOpenTime(), 1699000000);
}

// All 800 replies share one code, and their type member decides where the content goes. Model rows
// are merged by ID: 101 is replaced, 102 stays and 103 is added. Story and help texts each have a
// field of their own.
TEST(ModelData, ModelRepliesAddRowsAndOtherTypesSetTheirTexts) {
  StoreWorld w;
  w.feed("800-model");
  const rt::Value kept = w.stores.modelData.getModel(102);
  w.feed(800, R"({"type": "model", "content": [{"ID": 101, "iconBig": "new"}, {"ID": 103, "iconBig": "b_103"}]})");
  const ModelData& m = w.stores.modelData;
  EXPECT_EQ(m.getModel(101)["iconBig"].str(), "new");
  EXPECT_EQ(m.getModel(102), kept);
  EXPECT_EQ(m.getModel(103)["iconBig"].str(), "b_103");
  EXPECT_TRUE(m.getModel(104).isUndefined());

  rt::Value story = w.feed("800-story");
  rt::Value help = w.feed("800-helpupdate");
  EXPECT_EQ(m.storyData, story["content"]);
  EXPECT_EQ(m.updateAndHelpData, help["content"]);
  // The rows look like models, but a reply of an unknown type, or without one, must not reach the
  // model table.
  w.feed(800, R"({"type": "other", "content": [{"ID": 105}]})");
  w.feed(800, R"({"content": [{"ID": 106}]})");
  EXPECT_TRUE(m.getModel(105).isUndefined());
  EXPECT_TRUE(m.getModel(106).isUndefined());
  EXPECT_EQ(m.storyData, story["content"]);
}

TEST(ConfigData, KeepsTheLastReadRecordPerTypeAcrossWrites) {
  StoreWorld w;
  const ConfigData& c = w.stores.configData;
  EXPECT_TRUE(c.getConfigData("unlock").isUndefined());
  rt::Value unlock = w.feed("801-unlock");
  w.feed("801-guide");
  EXPECT_EQ(c.getConfigData("unlock"), unlock["content"]);
  // 802 answers a write and 801 a read. The same content is sent under both codes, and only the
  // 801 may change what readers get, so a record just written is not seen until it is read again.
  w.feed(802, R"({"type": "unlock", "content": {"1": 3}})");
  EXPECT_EQ(c.getConfigData("unlock"), unlock["content"]);
  w.feed(801, R"({"type": "unlock", "content": {"1": 3}})");
  EXPECT_EQ(c.getConfigData("unlock")["1"].toInt32(), 3);
  EXPECT_EQ(c.getConfigData("guide")[3].toString(), "secondLevelOver");
}

// A reply whose type is not text is dropped and logged. Turning the type into text instead would
// be harmful: the list ["unlock"] converts to the text unlock and would overwrite the real record.
TEST(ConfigData, ARecordWhoseTypeIsNotATextIsSkippedAndLogged) {
  StoreWorld w;
  const ConfigData& c = w.stores.configData;
  rt::Value unlock = w.feed("801-unlock");
  std::vector<std::string> lines;
  // The sink refers to a local vector, so it has to be taken out again before the test ends. The
  // checks in between are all EXPECT, which do not return early, so the reset is reached even
  // after a failure.
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  struct Case {
    const char* name;
    const char* reply;
    const char* asText;  // what a text conversion of the type would have named, beside "unlock"
  };
  const Case cases[] = {
      {"a list naming a type", R"({"type": ["unlock"], "content": {"1": 9}})", nullptr},
      {"a number", R"({"type": 7, "content": {"1": 9}})", "7"},
      {"a yes", R"({"type": true, "content": {"1": 9}})", "true"},
      {"a record", R"({"type": {}, "content": {"1": 9}})", "[object Object]"},
      {"null", R"({"type": null, "content": {"1": 9}})", "null"},
      {"no type", R"({"content": {"1": 9}})", "undefined"},
  };
  for (const auto& c0 : cases) {
    // Clearing per case lets the comparison below demand exactly one line for each skipped reply.
    lines.clear();
    w.feed(801, c0.reply);
    EXPECT_EQ(c.getConfigData("unlock"), unlock["content"]) << c0.name;
    if (c0.asText) {
      EXPECT_TRUE(c.getConfigData(c0.asText).isUndefined()) << c0.name;
    }
    EXPECT_EQ(lines, std::vector<std::string>{"ConfigData: 801 reply skipped, its type is not a text"}) << c0.name;
  }
  rt::setTraceSink({});
}

// The notice record is kept whole, and readers pick members such as playSpeed from it themselves.
TEST(NoticeData, KeepsTheNoticeRecord) {
  StoreWorld w;
  rt::Value notices = w.feed("3100");
  EXPECT_EQ(w.stores.noticeData.configInfo, notices);
  EXPECT_EQ(w.stores.noticeData.configInfo["playSpeed"].toInt32(), 2);
}
