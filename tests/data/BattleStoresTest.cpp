// Campaign, tower, robbers, devil god, temple, sparring, arena, territory war, battle results and records.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;
using testsupport::json;

// feed returns the content it delivered, so a store's field can be compared with the very reply
// that filled it. Rows are found by id and not by position: chapter 2 is chapters[1]. An id
// without a row, such as progress 3, answers undefined instead of failing.
TEST(MapData, ChaptersStagesAndProgress) {
  StoreWorld w;
  rt::Value chapters = w.feed("700");
  w.feed("710");
  rt::Value progress = w.feed("701");
  w.feed("716");
  const MapData& d = w.stores.mapData;
  EXPECT_EQ(d.chapterConfig, chapters);
  EXPECT_EQ(d.getChapterConfigInfo(2), chapters[1]);
  EXPECT_EQ(d.getBattleConfigInfo(6)["lang"].str(), "name=虎牢关#isHidden=false");
  EXPECT_EQ(d.getInfo, progress);
  EXPECT_EQ(d.getGetInfo(1), progress[0]);
  EXPECT_TRUE(d.getGetInfo(3).isUndefined());
  EXPECT_EQ(d.globalConfig["maxExploreCount"].toInt32(), 5);
}

// Configuration, layers, global values and tower state come in separate replies, so all five are
// fed before anything is read.
TEST(MagicTowerData, TowerStateRowsAreReplacedWhole) {
  StoreWorld w;
  for (const char* f : {"1500", "1501", "1502", "1507", "1508"}) w.feed(f);
  const MagicTowerData& d = w.stores.magicTowerData;
  EXPECT_EQ(d.getConfigInfo(1)["passRewards"]["currency"][0]["min"].toInt32(), 2000);
  EXPECT_EQ(d.getLayerConfigInfo(101)["turnTable"].length(), 4u);
  EXPECT_FALSE(d.getGetInfo(2).isUndefined());
  EXPECT_EQ(d.global["maxCd"].toInt32(), 3600);
  EXPECT_EQ(d.getTrainInfo["resetCount"].toInt32(), 0);
  // The second 1502 lists tower 1 alone. Row 3 must then be gone, which a merge by configId would
  // not achieve, and the lookup table must agree with the new list.
  w.feed(1502, R"([{"configId": 1, "magicTowerLayers": []}])");
  EXPECT_TRUE(d.getGetInfo(3).isUndefined());
  EXPECT_EQ(d.getGetInfo(1), d.getInfo[0]);
}

// The two stores are fed side by side, and each must take its own codes: 23xx for the robbers,
// 24xx for the devil. The fight contents are kept in locals because the last step compares the
// stored fight with the earlier one.
TEST(RobberAndDevilData, RecordsAsTheyCame) {
  StoreWorld w;
  for (const char* f : {"2300", "2301", "2302", "2303", "2400", "2401", "2402", "2403", "2404", "2405"}) w.feed(f);
  rt::Value robberFight = w.feed("2304");
  rt::Value devilFight = w.feed("2406");
  const RobberData& r = w.stores.robberData;
  EXPECT_EQ(r.getConfigInfo(2)["lang"].str(), "大盗");
  EXPECT_EQ(r.globelConfigInfo["second"].toInt32(), 600);
  EXPECT_EQ(r.getInfo["robberCD"].toInt32(), 300);
  EXPECT_EQ(r.getList[0]["finderRoleName"].str(), "关羽");
  EXPECT_EQ(r.fightInfo, robberFight);
  const DevilData& d = w.stores.devilData;
  EXPECT_FALSE(d.getConfigInfo(1).isUndefined());
  EXPECT_TRUE(d.getConfigInfo(2).isUndefined());
  EXPECT_EQ(d.globalConfigData["lang"].str(), "魔神入侵");
  EXPECT_EQ(d.getInfoData["exploit"].toInt32(), 1200);
  EXPECT_EQ(d.devilListData["leftHp"].toInt32(), 64000);
  EXPECT_EQ(d.rankListData.length(), 2u);
  EXPECT_EQ(d.exploitData.length(), 1u);
  EXPECT_EQ(d.fightData, devilFight);

  w.feed(2304, R"({"fightRecordMap": {}, "fightResultMap": {}})", 3);  // a failed fight keeps the last record
  EXPECT_EQ(r.fightInfo, robberFight);
}

// A pointer to member pairs each code with the field it must fill, so a new code needs one more
// row and no new checks.
TEST(TempleData, EachCodeKeepsItsContent) {
  StoreWorld w;
  struct Case {
    const char* fixture;
    rt::Value TempleData::*field;
  };
  const Case cases[] = {{"600", &TempleData::configData},
                        {"601", &TempleData::infoData},
                        {"603", &TempleData::oneButtonData},
                        {"610", &TempleData::exchangeConfigData},
                        {"611", &TempleData::chipsData}};
  for (const auto& c : cases) {
    rt::Value content = w.feed(c.fixture);
    EXPECT_EQ(w.stores.templeData.*c.field, content) << c.fixture;
  }
}

// The 2701 reply carries lists that the store turns into sets, which readers can query by id or
// name. Configuration and exchange rows come from 2700 and 2710 and are not touched by a new
// state.
TEST(LearnFightData, SetsOfTheStateAndOpponentLists) {
  StoreWorld w;
  w.feed("2700");
  w.feed("2701");
  w.feed("2710");
  const LearnFightData& d = w.stores.learnFightData;
  EXPECT_EQ(d.configData["freeLearnCountPerDay"].toInt32(), 5);
  EXPECT_EQ(d.exchangeActivedDic, (IntSet{1, 2}));
  EXPECT_EQ(d.exchangeHasGetDic, (IntSet{1}));
  EXPECT_EQ(d.defeatedRoleSetDic, (TextSet{"关羽"}));
  EXPECT_EQ(d.exchangeConfigData.length(), 10u);
  // This reply names one of the three sets. The other two must end up empty and not keep {1} and
  // 关羽 from the reply before, because a missing member counts as an empty set.
  w.feed(2701, R"({"leftLearnCount": 3, "activedIntegralExchangeSet": [2]})");
  EXPECT_EQ(d.exchangeActivedDic, (IntSet{2}));
  EXPECT_TRUE(d.exchangeHasGetDic.empty());
  EXPECT_TRUE(d.defeatedRoleSetDic.empty());

  // 2702 and 2712 write the same field: a refreshed opponent list takes the place of the one
  // fetched first.
  w.feed("2702");
  EXPECT_EQ(d.getListData.length(), 5u);
  rt::Value refreshed = w.feed("2712");
  EXPECT_EQ(d.getListData, refreshed);
}

// Decks from 1809 are kept in a table by role name, while the other replies are stored as they
// came.
TEST(RankFightData, ArenaRecordsAndDecksByName) {
  StoreWorld w;
  for (const char* f : {"1800", "1801", "1802", "1804", "1805", "1809", "501"}) w.feed(f);
  const RankFightData& d = w.stores.rankFightData;
  EXPECT_EQ(d.configInfo["needVipLevelSkipFight"].toInt32(), 2);
  EXPECT_EQ(d.getInfo["leftChallengeCount"].toInt32(), 9);
  EXPECT_EQ(d.challenge["fightResultMap"]["fightResult"].str(), "win");
  EXPECT_EQ(d.rankList[0].str(), "吕布");
  EXPECT_EQ(d.challengeList.length(), 5u);
  EXPECT_EQ(store::find(d.arenaGetRoleBattleArrayDic, "张飞")["cards"][0]["configId"].toInt32(), 3);
  EXPECT_EQ(d.exchangeConfigInfo[1]["associateModuleType"].toInt32(), 2);

  // Two rows share the name a, so the later one (n = 2) wins. 张飞 was in the fixture but not in
  // this reply, and must vanish because the table is rebuilt from each 1809.
  rt::Value twice = json(R"([{"name": "a", "n": 1}, {"name": "a", "n": 2}])");
  w.feed(1809, twice);
  EXPECT_EQ(store::find(d.arenaGetRoleBattleArrayDic, "a"), twice[1]);
  EXPECT_TRUE(store::find(d.arenaGetRoleBattleArrayDic, "张飞").isUndefined());
}

// Three tables are derived from the 3001 reply: territories by id, open times by territory, and
// for each corps the name of a territory it bid for. The names come from the 3000 configuration,
// so that reply has to be fed before 3001.
TEST(ArmyBattleData, TerritoryDerivations) {
  StoreWorld w;
  w.feed("3010");
  rt::Value territories = w.feed("3000");
  rt::Value info = w.feed("3001");
  const ArmyBattleData& d = w.stores.armyBattleData;
  EXPECT_EQ(d.territoryGlobalConfigInfo["prepareFightDuration"].toInt32(), 300);
  EXPECT_EQ(d.territoryConfigInfo, territories);
  EXPECT_EQ(store::find(d.territoryConfigInfoDic, 3), territories[2]);
  EXPECT_EQ(d.territoryGetInfo, info);
  EXPECT_EQ(store::find(d.territoryGetInfoDic, 2), info["territorySet"][1]);
  EXPECT_EQ(store::find(d.territoryOpenTimeDic, 2).toInt32(), 1200);
  EXPECT_EQ(store::find(d.territoryOpenTimeDic, 3).toInt32(), 1260);
  EXPECT_EQ(store::find(d.appliedGroupDic, 4).str(), "建业");  // the last of its four bids
  EXPECT_EQ(store::find(d.appliedGroupDic, 5).str(), "建业");
  EXPECT_EQ(store::find(d.appliedGroupDic, 9).str(), "五丈原");
  // Exactly the corps 4, 5 and 9 have bids. A corps bidding several times still takes one entry,
  // holding the name from its last bid.
  EXPECT_EQ(d.appliedGroupDic.size(), 3u);
}

// The two halves of a 3001 reply are handled separately. A territorySet rebuilds territories and
// bids, while open times change only when allocateTerritorySet holds a list; null leaves the five
// known times as they were.
TEST(ArmyBattleData, LaterReplyRebuildsBidsAndKeepsOpenTimesWithoutAllocations) {
  StoreWorld w;
  w.feed("3000");
  w.feed("3001");
  w.feed(3001, R"({"territorySet": [{"configId": 77, "territoryBidUnitList": [{"corpsId": 5}]}, {"configId": 1}],
                   "allocateTerritorySet": null})");
  const ArmyBattleData& d = w.stores.armyBattleData;
  EXPECT_EQ(store::find(d.territoryOpenTimeDic, 1).toInt32(), 1260);
  EXPECT_EQ(d.territoryOpenTimeDic.size(), 5u);
  // The count is checked first because find answers undefined both for a missing key and for a key
  // with an undefined value. Corps 5 must have an entry, though its territory has no name.
  ASSERT_EQ(d.appliedGroupDic.count(5), 1u);
  EXPECT_TRUE(store::find(d.appliedGroupDic, 5).isUndefined());  // territory 77 has no configuration row
  EXPECT_EQ(d.appliedGroupDic.count(9), 0u);
  EXPECT_EQ(d.territoryGetInfoDic.size(), 2u);
  EXPECT_TRUE(store::find(d.territoryGetInfoDic, 2).isUndefined());

  // Territory 4 is named three times, twice in the first row and once in the second. One entry
  // remains with the later time, 90, and the five old times are gone because a list replaces the
  // table.
  w.feed(3001, R"({"allocateTerritorySet": [{"territory": [4, 4], "battlefieldOpenTime": 60},
                                            {"territory": [4], "battlefieldOpenTime": 90}]})");
  EXPECT_EQ(d.territoryOpenTimeDic.size(), 1u);
  EXPECT_EQ(store::find(d.territoryOpenTimeDic, 4).toInt32(), 90);
}

// Five push codes from different kinds of battle share rewardsData, and screens write to it as
// well. The test walks through that shared ownership: a successful result push overwrites whatever
// is there, while failed pushes and unrelated replies must not touch it.
TEST(FightData, LastResultPushWinsAndReadersMayClearIt) {
  StoreWorld w;
  for (const char* f : {"-712", "-715", "-1110", "-1505", "-2704"}) {
    rt::Value result = w.feed(f);
    EXPECT_EQ(w.stores.fightData.rewardsData, result) << f;
  }
  // Feeding -715 before -712 shows that the order of arrival decides, not the code.
  w.feed("-715");
  rt::Value last = w.feed("-712");
  FightData& d = w.stores.fightData;
  EXPECT_EQ(d.rewardsData, last);
  // A reader's write stands until the next result push: other replies and failed pushes leave it.
  rt::Value replayed = w.feed("1802")["fightResultMap"];
  d.rewardsData = replayed;  // the battle control starts a replay
  // The last argument is the reply's result, and anything but success must leave the store alone.
  // Without that check the failed push would replace the replay that is being shown.
  w.feed(-712, testsupport::loadJsonFixture("-712.json"), 1);
  w.feed("720");
  EXPECT_EQ(d.rewardsData, replayed);
  d.rewardsData = rt::Value();  // the reward pop-ups are done
  // The same rule after clearing: a failed push must not bring a result back, or finished reward
  // pop-ups would have something to show again.
  w.feed(-1505, testsupport::loadJsonFixture("-1505.json"), 1);
  EXPECT_TRUE(d.rewardsData.isUndefined());
  rt::Value next = w.feed("-715");
  EXPECT_EQ(d.rewardsData, next);
}

// Tips and tip groups are looked up by id. A group lists tip ids and not texts, so a reader goes
// from the group to tipDic for the wording.
TEST(FightData, StrategyReplaysAndTips) {
  StoreWorld w;
  for (const char* f : {"720", "721", "3800", "3801", "3802"}) w.feed(f);
  const FightData& d = w.stores.fightData;
  EXPECT_EQ(d.strategyRecordsData[0]["name"].str(), "关羽");
  EXPECT_EQ(d.strategyPlay["actionList"].length(), 1u);
  EXPECT_EQ(store::find(d.tipDic, 2)["lang"].str(), "美人可以提升卡牌属性。");
  EXPECT_EQ(store::find(d.tipGroupDic, 1)["tipConfigIds"].length(), 2u);
  EXPECT_EQ(d.tipRuleConfigInfo["duration"].toInt32(), 5);
}

// The list of records and the playback of a fight have separate fields, so loading a playback
// leaves the list in place.
TEST(FightRecordData, RecordsAndPlayback) {
  StoreWorld w;
  rt::Value records = w.feed("1301");
  rt::Value playback = w.feed("1303");
  EXPECT_EQ(w.stores.fightRecordData.getInfo, records);
  EXPECT_EQ(w.stores.fightRecordData.playBackInfo, playback);
}
