// Every store at once: registration order, codes a store does not keep, failed replies, replace rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "support/StoreWorld.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;

namespace {

// A store's observable state as one JSON text: public fields, lookups and queries over the fixtures' keys.
rt::Value v(const rt::Value& x) { return x; }
// The argument's type picks the overload. A string literal would land on bool, because pointer to
// bool is a built-in conversion and beats building a std::string, so pass a std::string. A double
// or a 64-bit integer would not compile, being ambiguous between int32_t and bool.
rt::Value v(int32_t x) { return rt::Value(x); }
rt::Value v(bool x) { return rt::Value(x); }
rt::Value v(const std::string& x) { return rt::Value(x); }
// Copies the rows into a std::map first, so the text depends on the keys and not on the
// dictionary's iteration order. Rows met as 7 then 2 come out as [[2, row], [7, row]], and an
// empty table as [].
template <class K>
rt::Value v(const Dictionary<K>& t) {
  std::map<K, rt::Value> sorted(t.begin(), t.end());
  rt::Value out = rt::Value::array();
  for (const auto& [k, row] : sorted) out.push(rt::Value::array({rt::Value(k), row}));
  return out;
}
// Sorted for the same reason as the dictionary: sets with the same members must give the same
// text.
template <class K>
rt::Value v(const ValueSet<K>& s) {
  std::set<K> sorted(s.begin(), s.end());
  rt::Value out = rt::Value::array();
  for (const auto& k : sorted) out.push(rt::Value(k));
  return out;
}
// Parts have no names in the text, only positions, so two snapshots can be compared only when the
// same probe made both. State that a probe leaves out goes unseen by the tests that compare
// snapshots.
template <class... T>
std::string snap(const T&... parts) {
  return rt::toJson(rt::Value::array({v(parts)...}));
}
// A query over every key the fixtures use.
rt::Value over(const std::function<rt::Value(int32_t)>& query) {
  rt::Value out = rt::Value::array();
  // A lookup is watched only at these keys. 1 and 101 also serve the lookalike contents below, as
  // their configId and ID. A new fixture with other keys needs them added here if its rows show up
  // through lookups alone.
  for (int32_t k : {0, 1, 2, 3, 4, 5, 7, 9, 12, 21, 22, 99, 101, 102, 201}) out.push(query(k));
  return out;
}

// One row of the table that drives the tests. The codes list works in both directions: a fixture
// of a listed code must change the probe's text, and a reply with an unlisted code must not. The
// probe therefore has to show something of each listed code.
struct StoreCase {
  const char* className;
  std::vector<int> codes;  // the codes the store keeps something from
  std::function<std::string(Stores&)> probe;
};

// Kept in registration order, since the first test compares it index by index with the registered
// stores. The static local is built once and lives until the program ends, which lets Filled hold
// a reference to a row. A store with no codes has a probe that returns an empty string, so for it
// the unlisted-code test can notice only an exception.
const std::vector<StoreCase>& storeCases() {
  static const std::vector<StoreCase> cases = {
      {"tarvek.data::PlayerData", {}, [](Stores&) { return std::string(); }},
      {"tarvek.data::CardData", {200, 201, 205}, [](Stores& s) {
         auto& d = s.cardData;
         // rate can be unset, and null keeps that apart from a rate of 0. The two getCardMaxExp
         // results for a key are added, so the snapshot shows their sum and not each limit.
         return snap(d.cardConfigInfo, d.cardGetInfo, d.rate ? rt::Value(*d.rate) : rt::Value::null(), over([&](int k) { return d.getCardConfigInfo(k); }),
                     over([&](int k) { return d.getCardInfo(k); }),
                     over([&](int k) { return rt::Value(d.getCardMaxExp(1, k) + d.getCardMaxExp(2, k)); }));
       }},
      {"tarvek.data::CardGroupData", {400, 401}, [](Stores& s) {
         auto& d = s.cardGroupData;
         return snap(d.troopConfigInfo, d.troopGetInfo, d.getCurrentGroupIndex(), d.getCurrentGroup(),
                     over([&](int k) { return rt::Value(d.getIsCardInGroup(k)); }),
                     over([&](int k) { return rt::Value(d.getIsRuneInGroup(k)); }),
                     over([&](int k) { return rt::Value(d.getPriorityCardCount(k)); }));
       }},
      {"tarvek.data::RuneData", {300, 301}, [](Stores& s) {
         auto& d = s.runeData;
         return snap(d.runeConfigData, d.runeGetData, d.runeDic, over([&](int k) { return d.getRuneConfigInfo(k); }),
                     over([&](int k) { return rt::Value(d.getRuneMaxExp(1, k) + d.getRuneMaxExp(2, k)); }));
       }},
      {"tarvek.data::ModelData", {800}, [](Stores& s) {
         auto& d = s.modelData;
         return snap(d.storyData, d.updateAndHelpData, over([&](int k) { return d.getModel(k); }));
       }},
      {"tarvek.data::HeroData", {900, 901, 910, 911, 2200, 2803, -2600}, [](Stores& s) {
         auto& d = s.heroData;
         // The last query packs two numbers into one per key: blood 250 and cost 12 give 12250.
         // The two stay distinct as long as blood is below 1000.
         return snap(d.heroConfig, d.getInfo, d.rewardsConfig, d.rewardsDic, d.levelOpenDic, d.giftConfig, d.updateData,
                     d.name, d.experience, d.level, d.sex, d.heroHeadModelId, d.boughtPhysicalStrengthCount,
                     d.physicalStrengthTopLimit, d.maxExp(),
                     over([&](int k) { return rt::Value(d.getMaxBlood(k) + 1000 * d.getMaxCost(k)); }));
       }},
      {"tarvek.data::ShopData", {1000, 1001, 1002}, [](Stores& s) {
         auto& d = s.shopData;
         // Packed so that the two counts cannot be mistaken for each other: 3 bought and 2
         // temporary give 2003, the reverse gives 3002, while a plain sum would be 5 both times.
         return snap(d.inStoreList, d.accumulateBuyInfo, d.temporaryBuyInfo, d.getDic, d.shopBuyData,
                     over([&](int k) { return d.getStoreItemOb(k); }),
                     over([&](int k) { return rt::Value(d.getBoughtTimes(k) + 1000 * d.getTempBoughtTimes(k)); }));
       }},
      {"tarvek.data::FriendData", {1100, 1101, 1106, -1120}, [](Stores& s) {
         auto& d = s.friendData;
         return snap(d.configInfo, d.friendsInfo, d.searchData, d.hasNewApply,
                     over([&](int k) { return rt::Value(d.getMaxCount(k)); }));
       }},
      {"tarvek.data::BaseValueData", {3700, 500, -2600}, [](Stores& s) {
         auto& d = s.baseValueData;
         return snap(d.maxLenConfig, over([&](int k) { return rt::Value(d.getValue(k)); }), d.money, d.diamond,
                     d.muscle, d.magicTickets, d.cultivatePill, d.flower, d.battleAchievement, d.integral,
                     d.contribution, d.honor, d.wipeOutTicket);
       }},
      {"tarvek.data::CardEvolutionData", {210, 220}, [](Stores& s) {
         auto& d = s.cardEvolutionData;
         return snap(d.evolveConfigData, d.evolveConfigDic, d.refreshConfigData,
                     over([&](int k) { return d.getRefreshConfigData(k); }));
       }},
      {"tarvek.data::TempleData", {600, 601, 603, 610, 611}, [](Stores& s) {
         auto& d = s.templeData;
         return snap(d.configData, d.infoData, d.oneButtonData, d.exchangeConfigData, d.chipsData);
       }},
      {"tarvek.data::MailData", {1200, 1201, 1202}, [](Stores& s) {
         auto& d = s.mailData;
         return snap(d.configInfo, d.getInfo, d.readData);
       }},
      {"tarvek.data::MapData", {700, 710, 701, 716}, [](Stores& s) {
         auto& d = s.mapData;
         return snap(d.chapterConfig, d.getInfo, d.globalConfig, over([&](int k) { return d.getChapterConfigInfo(k); }),
                     over([&](int k) { return d.getBattleConfigInfo(k); }),
                     over([&](int k) { return d.getGetInfo(k); }));
       }},
      {"tarvek.data::MagicTowerData", {1500, 1501, 1502, 1507, 1508}, [](Stores& s) {
         auto& d = s.magicTowerData;
         return snap(d.getInfo, d.global, d.getTrainInfo, over([&](int k) { return d.getConfigInfo(k); }),
                     over([&](int k) { return d.getLayerConfigInfo(k); }),
                     over([&](int k) { return d.getGetInfo(k); }));
       }},
      {"tarvek.data::SkillData", {1600}, [](Stores& s) {
         return snap(over([&](int k) { return s.skillData.getSkillConfigInfo(k); }));
       }},
      {"tarvek.data::HandbookData", {230, 310}, [](Stores& s) {
         return snap(s.handbookData.cardDic, s.handbookData.runeDic);
       }},
      {"tarvek.data::ConfigData", {801}, [](Stores& s) {
         auto& d = s.configData;
         // "model" is also the type of the lookalike record, so a record wrongly kept under its
         // type would show here.
         return snap(d.getConfigData("guide"), d.getConfigData("unlock"), d.getConfigData("systemSet"),
                     d.getConfigData("storyConfig"), d.getConfigData("model"), d.getConfigData("undefined"));
       }},
      {"tarvek.data::AlertData", {}, [](Stores&) { return std::string(); }},
      {"tarvek.data::StrengthSellData", {202}, [](Stores& s) {
         auto& d = s.strengthSellData;
         // k % 4 holds the first argument within 0 to 3 while k runs over the whole key list: 22
         // asks for (2, 22) and 99 for (3, 99).
         return snap(over([&](int k) {
           return rt::Value::array({rt::Value(d.getRatio(k)), rt::Value(d.getStrengthBaseNum(k % 4, k)),
                                    rt::Value(d.getSellPriceRate(k % 4, k))});
         }));
       }},
      {"tarvek.data::BeautyData", {1700, 1701, 1710, 1711}, [](Stores& s) {
         auto& d = s.beautyData;
         return snap(d.getAllList(), d.trainGetData, d.trainData, over([&](int k) { return d.getConfigData(k); }),
                     over([&](int k) { return d.getGetInfo(k); }),
                     over([&](int k) { return rt::Value(d.getMaxExp(1, k) + d.getMaxExp(3, k)); }));
       }},
      {"tarvek.data::FightData", {-712, -715, -1110, -1505, -2704, 720, 721, 3800, 3801, 3802}, [](Stores& s) {
         auto& d = s.fightData;
         return snap(d.rewardsData, d.strategyRecordsData, d.strategyPlay, d.tipDic, d.tipGroupDic,
                     d.tipRuleConfigInfo);
       }},
      {"tarvek.data::RankFightData", {1800, 1801, 1802, 1804, 1805, 1809, 501}, [](Stores& s) {
         auto& d = s.rankFightData;
         return snap(d.configInfo, d.getInfo, d.challenge, d.rankList, d.challengeList, d.arenaGetRoleBattleArrayDic,
                     d.exchangeConfigInfo);
       }},
      {"tarvek.data::RoleData", {102, 103, 104, 105}, [](Stores& s) {
         auto& d = s.roleData;
         rt::Value roles = rt::Value::array();
         // Roles are looked up by name, so over() with its integer keys does not fit. 赵云 and probe
         // are also the names in the lookalike contents, which lets a role taken from an unlisted
         // code show up.
         for (const char* name : {"赵云", "关羽", "张飞", "诸葛亮", "吕布", "probe"}) roles.push(d.getRoleData(name));
         return snap(d.roleData, roles);
       }},
      {"tarvek.data::NewsData", {2000, 2011, 2100, 2101, 3900, 3901, 4000, 4001}, [](Stores& s) {
         auto& d = s.newsData;
         return snap(d.chargeConfigInfo, d.rechargeGetInfoDic, d.configInfo, d.getInfo, d.friendInviteConfigInfo,
                     d.friendInviteGetInfo, d.monthCardConfigInfo, d.monthCardGetInfoDic);
       }},
      {"tarvek.data::RobberData", {2300, 2301, 2302, 2303, 2304}, [](Stores& s) {
         auto& d = s.robberData;
         return snap(d.globelConfigInfo, d.getInfo, d.getList, d.fightInfo,
                     over([&](int k) { return d.getConfigInfo(k); }));
       }},
      {"tarvek.data::TimeData", {30, 32}, [](Stores& s) {
         return snap(s.timeData.time(), s.timeData.serverOpenTime());
       }},
      {"tarvek.data::DevilData", {2400, 2401, 2402, 2403, 2404, 2405, 2406}, [](Stores& s) {
         auto& d = s.devilData;
         return snap(d.globalConfigData, d.getInfoData, d.devilListData, d.rankListData, d.exploitData, d.fightData,
                     over([&](int k) { return d.getConfigInfo(k); }));
       }},
      {"tarvek.data::LearnFightData", {2700, 2701, 2702, 2712, 2710}, [](Stores& s) {
         auto& d = s.learnFightData;
         return snap(d.configData, d.getInfoData, d.exchangeActivedDic, d.exchangeHasGetDic, d.defeatedRoleSetDic,
                     d.getListData, d.exchangeConfigData);
       }},
      {"tarvek.data::FightRecordData", {1301, 1303}, [](Stores& s) {
         return snap(s.fightRecordData.getInfo, s.fightRecordData.playBackInfo);
       }},
      {"tarvek.data::ArmyGroupData", {2900, 2901, 2915, 2916, 2918, 2920, 2921, 2930, 2940}, [](Stores& s) {
         auto& d = s.armyGroupData;
         return snap(d.configInfo, d.getInfo, d.getList, d.search, d.getDetail, d.getMembersList, d.getApplies,
                     d.tributeConfigInfo, d.scienceConfigInfo, d.getMaxEmblemLevel(),
                     over([&](int k) { return d.getEmblem(k); }), over([&](int k) { return d.getTechConfig(k); }),
                     over([&](int k) {
                       // With each answer 0 or 1, the weights 1, 2, 4 and 8 give every combination
                       // its own number from 0 to 15. Only the first and third being true gives 5.
                       return rt::Value(d.getIsEnableSetSloganRankList(k) + 2 * d.getIsEnableAgreeRefuse(k) +
                                        4 * d.getIsEnableAttendBidMilitary(k) + 8 * d.getIsEnableKickMember(k));
                     }));
       }},
      {"tarvek.data::NoticeData", {3100}, [](Stores& s) { return snap(s.noticeData.configInfo); }},
      {"tarvek.data::AchievementData", {3200, 3201}, [](Stores& s) {
         auto& d = s.achievementData;
         return snap(d.configInfo, d.configInfoDic, d.getInfoDic);
       }},
      {"tarvek.data::ArmyBattleData", {3010, 3000, 3001}, [](Stores& s) {
         auto& d = s.armyBattleData;
         return snap(d.territoryGlobalConfigInfo, d.territoryConfigInfo, d.territoryConfigInfoDic, d.territoryGetInfo,
                     d.territoryGetInfoDic, d.territoryOpenTimeDic, d.appliedGroupDic);
       }},
      {"tarvek.data::MagicDebrisData", {3301}, [](Stores& s) { return snap(s.magicDebrisData.infos); }},
      {"tarvek.data::LuckyTableData", {3400, 3401}, [](Stores& s) {
         return snap(s.luckyTableData.configInfo, s.luckyTableData.getInfo);
       }},
      {"tarvek.data::VipData", {3600, 3601, 2011, -2600}, [](Stores& s) {
         auto& d = s.vipData;
         return snap(d.configInfo, d.configDic, d.getInfo, d.rechargeInfo);
       }},
      {"tarvek.data::AcePackData", {3500}, [](Stores& s) { return snap(s.acePackData.configInfo); }},
  };
  return cases;
}

// Contents shaped like many replies at once, so a store that took a code it should not would show it.
rt::Value lookalikeRecord() {
  // The nested row has ID 101, which over() asks for, and the name is one the RoleData probe asks
  // for. When a store starts reading a new field, add it here with a value its fixtures do not
  // use, or a reply taken by mistake could leave the snapshot unchanged.
  return testsupport::json(R"({"type": "model", "content": [{"ID": 101, "probe": 1}], "name": "probe",
    "level": 7, "experience": 7, "goldCoin": 7, "physicalStrength": 7, "crystal": 7, "magicTicket": 7,
    "flower": 7, "vipLevel": 7, "configId": 1, "currentGroup": 1, "groups": [], "allocateTerritorySet": []})");
}
rt::Value lookalikeList() {
  // The rows differ in shape on purpose of the check: a store that took this list would also meet
  // rows without the field it keys by.
  return testsupport::json(R"([{"term": 1, "amount": 7}, {"name": "赵云", "level": 99}, {"configId": 1, "id": 7}])");
}

// One case with a world of its own, so no state passes between cases. Members are built in
// declaration order and destroyed in reverse, so loop must stay above world to exist before the
// stores and outlive them. c is a reference and needs a StoreCase that outlives this object, as
// the rows of storeCases() do.
struct Filled {
  rt::Loop loop;  // the server clock reads the loop's clock
  StoreWorld world;
  const StoreCase& c;
  explicit Filled(const StoreCase& sc, bool fill = true) : c(sc) {
    // Fixtures arrive in text order of their names, not by number: -2600 comes before 2200, and
    // 2200 before 900. Each one is offered to the whole world, not just to the store under test.
    if (fill)
      for (const auto& f : testsupport::fixturesFor(sc.codes)) world.feed(f);
  }
  // Finds the case's store by class name, so a test can call it directly without going through
  // Data. The pointer leads into world and is valid only while this object lives. A name that
  // matches no store gives nullptr.
  SubData* store() {
    for (SubData* s : world.stores.all())
      if (std::string(s->qualifiedClassName()) == c.className) return s;
    return nullptr;
  }
  std::string probe() { return c.probe(world.stores); }
};

}  // namespace

// Checks the hand-written order against both the registered stores and the case table, so adding
// or moving a store means changing all three together.
TEST(Stores, RegistersTheThirtySevenStoresInTheGameWorldOrder) {
  const char* order[] = {"PlayerData", "CardData", "CardGroupData", "RuneData", "ModelData", "HeroData", "ShopData",
                         "FriendData", "BaseValueData", "CardEvolutionData", "TempleData", "MailData", "MapData",
                         "MagicTowerData", "SkillData", "HandbookData", "ConfigData", "AlertData", "StrengthSellData",
                         "BeautyData", "FightData", "RankFightData", "RoleData", "NewsData", "RobberData", "TimeData",
                         "DevilData", "LearnFightData", "FightRecordData", "ArmyGroupData", "NoticeData",
                         "AchievementData", "ArmyBattleData", "MagicDebrisData", "LuckyTableData", "VipData",
                         "AcePackData"};
  StoreWorld w;
  auto all = w.stores.all();
  // These two are ASSERTs because the loop below indexes all three lists with one counter and
  // would run past the end of a shorter one.
  ASSERT_EQ(all.size(), std::size(order));
  ASSERT_EQ(storeCases().size(), std::size(order));
  for (size_t i = 0; i < all.size(); ++i) {
    std::string name = std::string("tarvek.data::") + order[i];
    EXPECT_EQ(all[i]->qualifiedClassName(), name) << i;
    // Lookup by name must return the very same object, not an equal one, so addresses are
    // compared.
    EXPECT_EQ(w.data.getSubData(name.c_str()), all[i]) << name;
    EXPECT_EQ(storeCases()[i].className, name);
  }
  EXPECT_EQ(w.data.getSubData<HeroData>(), &w.stores.heroData);
  orvel::Data again;
  // The stores already belong to w.data, so this shows that they can be registered into a second
  // Data. Registering them into the same Data twice must throw.
  w.stores.registerInto(again);
  EXPECT_THROW(w.stores.registerInto(again), orvel::IllegalStateException);
}

// Fixtures are found through the codes list, so a newly listed code is covered here only once a
// fixture file starts with its number.
TEST(Stores, EveryFixtureOfAKeptCodeChangesItsStore) {
  for (const auto& c : storeCases()) {
    for (const auto& f : testsupport::fixturesFor(c.codes)) {
      // A new world for each fixture makes it change the store on its own. In a shared world, a
      // fixture that repeats rows already held would leave the text the same and fail.
      Filled fresh(c, false);
      const std::string before = fresh.probe();
      fresh.world.feed(f);
      EXPECT_NE(fresh.probe(), before) << c.className << " " << f;
    }
  }
}

TEST(Stores, CodesAStoreDoesNotKeepChangeNothingAndRaiseNothing) {
  std::vector<std::pair<int, rt::Value>> replies;
  // The range holds 24002 codes, and two contents for each make 48004 replies. They are built once
  // here and reused for all cases. Every code in the case table, from -2704 to 4001, lies inside
  // it, so each store is offered the codes of all the others.
  for (int code = -4000; code <= 20001; ++code) {
    replies.emplace_back(code, testsupport::reply(code, lookalikeRecord()));
    replies.emplace_back(code, testsupport::reply(code, lookalikeList()));
  }
  for (const auto& c : storeCases()) {
    // The store is filled first, so a reply that wrongly clears a table is noticed as well as one
    // that adds to it.
    Filled filled(c);
    const std::string before = filled.probe();
    SubData* store = filled.store();
    ASSERT_NE(store, nullptr) << c.className;
    for (const auto& [code, r] : replies) {
      if (std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end()) continue;
      // Called on the store itself, so an exception can come only from this store and the message
      // names the right class.
      EXPECT_NO_THROW(store->handleData(code, r)) << c.className << " " << code;
    }
    EXPECT_EQ(filled.probe(), before) << c.className;
  }
}

// Uses the codes the store does keep, so the error number is the only reason to ignore the reply.
// Starting from a filled store shows both overwriting and clearing.
TEST(Stores, FailedRepliesChangeNoStore) {
  for (const auto& c : storeCases()) {
    Filled filled(c);
    const std::string before = filled.probe();
    for (int code : c.codes) {
      for (int errorNo : {1, -1, 2004}) {
        filled.world.feed(code, lookalikeRecord(), errorNo);
        filled.world.feed(code, lookalikeList(), errorNo);
        // Without an error number, a reply with no content empties most tables, as the next test
        // checks. With one, it must leave them alone.
        filled.world.feed(code, rt::Value(), errorNo);
      }
    }
    EXPECT_EQ(filled.probe(), before) << c.className;
  }
}

// Replace rule and absent contents: a store emptied by replies without content is a store that never held rows,
// except the tables that merge by design (tested with their stores).
TEST(Stores, RepliesWithoutContentLeaveTablesAsEmptyAsAFreshStore) {
  // These stores skip the comparison at the end but still get every empty reply and must not
  // throw.
  const std::set<std::string> merging = {"tarvek.data::RoleData", "tarvek.data::ModelData",
                                         "tarvek.data::BaseValueData", "tarvek.data::ConfigData",
                                         "tarvek.data::ArmyBattleData"};
  for (const auto& c : storeCases()) {
    // Both worlds get the same replies, so anything an empty reply sets by itself appears on both
    // sides, and a difference can only be something left over from the fixtures.
    Filled filled(c), fresh(c, false);
    // The last two are not null but hold no rows either, so a null check alone would not be
    // enough. The comparison comes after all four rounds and shows the final state, not which
    // content cleared a table.
    for (const rt::Value& empty : {rt::Value(), rt::Value::null(), rt::Value("text"), rt::Value(3)}) {
      for (int code : c.codes) {
        EXPECT_NO_THROW(filled.world.feed(code, empty)) << c.className << " " << code;
        EXPECT_NO_THROW(fresh.world.feed(code, empty)) << c.className << " " << code;
      }
    }
    if (!merging.count(c.className)) {
      EXPECT_EQ(filled.probe(), fresh.probe()) << c.className;
    }
  }
}
