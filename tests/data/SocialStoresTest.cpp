// Corps, friends, mail, shop, events, achievements, wheel and brocade box.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "runtime/core/Json.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;
using testsupport::json;

// Before 2900 has arrived the highest emblem level is 0 and nobody may kick, so a screen opened
// early offers nothing. Emblem levels count from 1: level 1 is the first row, and both 0 and 6 are
// undefined in a list of five.
TEST(ArmyGroupData, PermissionsAndEmblemsByRank) {
  StoreWorld w;
  const ArmyGroupData& d = w.stores.armyGroupData;
  EXPECT_EQ(d.getMaxEmblemLevel(), 0);
  EXPECT_FALSE(d.getIsEnableKickMember(1));
  rt::Value config = w.feed("2900");
  EXPECT_EQ(d.getMaxEmblemLevel(), 5);
  EXPECT_EQ(d.getEmblem(1), config["corpsEmblemConfigList"][0]);
  EXPECT_EQ(d.getEmblem(3)["consumes"][0]["amount"].toInt32(), 5000);
  EXPECT_TRUE(d.getEmblem(6).isUndefined());
  EXPECT_TRUE(d.getEmblem(0).isUndefined());
  struct Case {
    int rank;
    bool slogan, agree, bid, kick;
  };
  // Each right has its own list of ranks, and one does not imply another. Rank 2 may answer
  // applications and kick members but neither set the slogan nor bid.
  const Case cases[] = {{1, true, true, true, true}, {2, false, true, false, true}, {3, false, false, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(d.getIsEnableSetSloganRankList(c.rank), c.slogan) << c.rank;
    EXPECT_EQ(d.getIsEnableAgreeRefuse(c.rank), c.agree) << c.rank;
    EXPECT_EQ(d.getIsEnableAttendBidMilitary(c.rank), c.bid) << c.rank;
    EXPECT_EQ(d.getIsEnableKickMember(c.rank), c.kick) << c.rank;
  }
}

// Each code is paired with the field it must fill through a pointer to member. All codes go into
// one world because the tech lookups after the loop need the configuration fed in it.
TEST(ArmyGroupData, CorpsRecordsAndTechs) {
  StoreWorld w;
  struct Case {
    const char* fixture;
    rt::Value ArmyGroupData::*field;
  };
  const Case cases[] = {{"2901", &ArmyGroupData::getInfo},
                        {"2915", &ArmyGroupData::getList},
                        {"2916", &ArmyGroupData::search},
                        {"2918", &ArmyGroupData::getDetail},
                        {"2920", &ArmyGroupData::getMembersList},
                        {"2921", &ArmyGroupData::getApplies},
                        {"2930", &ArmyGroupData::tributeConfigInfo},
                        {"2940", &ArmyGroupData::scienceConfigInfo}};
  for (const auto& c : cases) {
    rt::Value content = w.feed(c.fixture);
    EXPECT_EQ(w.stores.armyGroupData.*c.field, content) << c.fixture;
  }
  EXPECT_EQ(w.stores.armyGroupData.getTechConfig(2)["lang"].str(), "生命加成");
  EXPECT_TRUE(w.stores.armyGroupData.getTechConfig(3).isUndefined());
}

TEST(FriendData, NewRequestMarkFollowsThePushAndTheReader) {
  struct Case {
    const char* content;
    bool mark;
  };
  // The mark is set for the number 1 alone; 2 does not count as yes and null clears it. 1.0 is the
  // same number as 1 in JSON.
  const Case cases[] = {{"1", true}, {"0", false}, {"2", false}, {"1.0", true}, {"null", false}};
  for (const auto& c : cases) {
    StoreWorld w;
    // The field starts as the opposite of the expected mark, so the check fails if the push writes
    // nothing.
    w.stores.friendData.hasNewApply = !c.mark;  // the friends screen's own write
    w.feed(-1120, c.content);
    EXPECT_EQ(w.stores.friendData.hasNewApply, c.mark) << c.content;
  }
  // A failed push leaves the reader's write as it stands, either way.
  for (bool written : {true, false}) {
    StoreWorld w;
    w.stores.friendData.hasNewApply = written;
    // The content would turn the mark round if it were applied, so an unchanged mark shows that
    // the failed result was respected.
    w.feed(-1120, written ? "0" : "1", 1);
    EXPECT_EQ(w.stores.friendData.hasNewApply, written);
  }
}

// The limit is read at the hero level itself, counted from 0: of [10, 20], level 1 gives 20 and
// level 5, past the end, gives 0. A later 1100 replaces the list.
TEST(FriendData, LimitsByHeroLevelAndRecords) {
  StoreWorld w;
  w.feed(1100, R"({"maxFriendCount": [10, 20]})");
  EXPECT_EQ(w.stores.friendData.getMaxCount(0), 10);
  EXPECT_EQ(w.stores.friendData.getMaxCount(1), 20);
  EXPECT_EQ(w.stores.friendData.getMaxCount(5), 0);
  w.feed("1100");
  EXPECT_EQ(w.stores.friendData.getMaxCount(3), 15);
  rt::Value info = w.feed("1101");
  rt::Value found = w.feed("1106");
  EXPECT_EQ(w.stores.friendData.friendsInfo, info);
  EXPECT_EQ(w.stores.friendData.searchData, found);
}

// Headers and the opened mail are separate: 1201 fills the list, 1202 the mail being read, so
// opening a mail does not disturb the list.
TEST(MailData, ConfigurationHeadersAndTheMailRead) {
  StoreWorld w;
  w.feed("1200");
  rt::Value headers = w.feed("1201");
  w.feed("1202");
  EXPECT_EQ(w.stores.mailData.configInfo["maxContentLength"].toInt32(), 200);
  EXPECT_EQ(w.stores.mailData.getInfo, headers);
  EXPECT_EQ(w.stores.mailData.readData[0]["title"].str(), "系统奖励");
}

TEST(ShopData, GoodsPricesAndPurchaseCounts) {
  StoreWorld w;
  rt::Value goods = w.feed("1000");
  w.feed("1001");
  const ShopData& d = w.stores.shopData;
  EXPECT_EQ(d.getStoreItemOb(2), goods[1]);
  EXPECT_EQ(d.getPriceArray(1), goods[0]["goodsConsumes"]);
  // Goods without a price entry answer an empty array, so callers can loop over the prices without
  // testing for undefined.
  EXPECT_TRUE(d.getPriceArray(3).isArray());
  EXPECT_EQ(d.getPriceArray(3).length(), 0u);
  struct Case {
    int id, bought, temp;
  };
  // Lasting and temporary purchase counts are kept apart: goods 1 has 3 and 0, goods 2 has 0 and
  // 1. Goods without any record count as 0 in both.
  const Case cases[] = {{1, 3, 0}, {2, 0, 1}, {3, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(d.getBoughtTimes(c.id), c.bought) << c.id;
    EXPECT_EQ(d.getTempBoughtTimes(c.id), c.temp) << c.id;
  }
  EXPECT_EQ(store::find(d.getDic, 2)["markCdTime"].toInt32(), 1700000000);
  // Comparing the JSON text checks the order of the goods along with the ids.
  EXPECT_EQ(rt::toJson(d.inStoreList), "[1,2,3,4]");

  // Only the set of goods on sale is given. Counts and purchase records missing from the reply
  // must be emptied, or goods 1 would still show its 3 purchases.
  w.feed(1001, R"({"canSellGoodsSet": [1]})");
  EXPECT_EQ(rt::toJson(d.inStoreList), "[1]");
  EXPECT_EQ(d.getBoughtTimes(1), 0);
  EXPECT_TRUE(d.getDic.empty());
  rt::Value bought = w.feed("1002");
  EXPECT_EQ(d.shopBuyData, bought);
}

// Each event has its own pair of replies, one for configuration and one for state, and feeding
// them all into one world shows that they do not overwrite each other. Month cards are the
// exception in form: their state is looked up by id.
TEST(NewsData, EventRecordsAndSets) {
  StoreWorld w;
  for (const char* f : {"2000", "2100", "2101", "3900", "3901", "4000", "4001"}) w.feed(f);
  const NewsData& d = w.stores.newsData;
  EXPECT_EQ(d.chargeConfigInfo.length(), 2u);
  EXPECT_EQ(d.configInfo["rewardsList"].length(), 12u);
  EXPECT_EQ(d.getInfo["days"].toInt32(), 3);
  EXPECT_EQ(d.friendInviteConfigInfo["validDuration"].toInt32(), 604800);
  EXPECT_EQ(d.friendInviteGetInfo["myInviteCode"].str(), "ZY3F9K");
  EXPECT_EQ(d.monthCardConfigInfo.length(), 2u);
  EXPECT_EQ(d.monthCardConfigInfo[0]["amount"].toInt32(), 300);
  EXPECT_EQ(store::find(d.monthCardGetInfoDic, 1)["validDay"].toInt32(), 12);
}

// One 2011 reply serves two stores. The events keep a set of ids from it, while the VIP store
// keeps the whole content with the recharge count, so a change to this reply's handling has to
// consider both.
TEST(NewsData, RechargeReplyFillsEventsAndVip) {
  StoreWorld w;
  rt::Value content = w.feed("2011");
  EXPECT_EQ(w.stores.newsData.rechargeGetInfoDic, (IntSet{1}));
  EXPECT_EQ(w.stores.vipData.rechargeInfo, content);
  EXPECT_EQ(w.stores.vipData.rechargeInfo["rechargeCount"].toInt32(), 60);
}

// Achievement rows and progress are both looked up by id, but having a row says nothing about
// progress: achievement 2 is configured, yet its progress is undefined. The wheel and the box keep
// their records as received.
TEST(AchievementLuckyAndAcePack, RecordsAndRowsByConfigId) {
  StoreWorld w;
  rt::Value config = w.feed("3200");
  rt::Value progress = w.feed("3201");
  for (const char* f : {"3400", "3401"}) w.feed(f);
  rt::Value box = w.feed("3500");
  EXPECT_EQ(w.stores.achievementData.configInfo, config);
  EXPECT_EQ(store::find(w.stores.achievementData.configInfoDic, 2), config[1]);
  EXPECT_EQ(store::find(w.stores.achievementData.getInfoDic, 1), progress[0]);
  EXPECT_TRUE(store::find(w.stores.achievementData.getInfoDic, 2).isUndefined());
  EXPECT_EQ(w.stores.luckyTableData.configInfo["maxAccumulateCount"].toInt32(), 50);
  EXPECT_EQ(w.stores.luckyTableData.getInfo["todayTurnCount"].toInt32(), 1);
  EXPECT_EQ(w.stores.acePackData.configInfo, box);
}
