// Cards, runes, skills, decks, handbook, strengthen and sell rules, evolution, fragments and beauties.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;
using testsupport::json;

// Two keys are in play: configuration rows are found by configId, owned cards by their own id.
// Several owned cards may therefore share one configuration row.
TEST(CardData, ConfigurationAndOwnedCardsAreLookedUp) {
  StoreWorld w;
  rt::Value configs = w.feed("200");
  rt::Value owned = w.feed("201");
  w.feed("205");
  const CardData& d = w.stores.cardData;
  EXPECT_EQ(d.cardConfigInfo, configs);
  EXPECT_EQ(d.cardGetInfo, owned);
  EXPECT_EQ(d.getCardConfigInfo(2), configs[1]);
  EXPECT_EQ(d.getCardInfo(7), owned[0]);
  EXPECT_TRUE(d.getCardInfo(1).isUndefined());
  // ASSERT stops the test here when no rate was stored, since reading an empty optional in the
  // next check is undefined behaviour.
  ASSERT_TRUE(d.rate.has_value());
  EXPECT_DOUBLE_EQ(*d.rate, 150.5);
}

// A card's level counts from 0 and its experience table is read one position further on, at level
// + 1.
TEST(CardData, ExperienceEndingALevelIsTheNextPosition) {
  struct Case {
    int configId, level, maxExp;
  };
  // Card 1 ends level 0 at 100 and level 1 at 250. Level 2 would read past the table, so it
  // answers 0, as do level -1 and the unknown card 99.
  const Case cases[] = {{1, 0, 100}, {1, 1, 250}, {1, 2, 0}, {1, -1, 0}, {2, 2, 400}, {99, 0, 0}};
  StoreWorld w;
  w.feed("200");
  for (const auto& c : cases)
    EXPECT_EQ(w.stores.cardData.getCardMaxExp(c.configId, c.level), c.maxExp) << c.configId << "/" << c.level;
}

TEST(CardData, OwnedCardsAreReplacedWhole) {
  StoreWorld w;
  w.feed("201");
  // The second row has no id. It stays in the list as received but must not disturb the lookup of
  // card 12.
  rt::Value after = json(R"([{"id": 12, "configId": 2, "level": 1}, {"configId": 3}])");
  w.feed(201, after);
  EXPECT_TRUE(w.stores.cardData.getCardInfo(7).isUndefined());
  EXPECT_EQ(w.stores.cardData.getCardInfo(12), after[0]);
  EXPECT_EQ(w.stores.cardData.cardGetInfo, after);
}

// getCardInfo hands out the stored record itself, so a write through it shows up in the list as
// well. Returning a copy would silently lose what readers write.
TEST(CardData, ReadersChangeTheStoredRecord) {
  StoreWorld w;
  w.feed("201");
  w.stores.cardData.getCardInfo(7).set("level", 5);
  EXPECT_EQ(w.stores.cardData.cardGetInfo[0]["level"].toInt32(), 5);
}

TEST(RuneData, ConfigurationOwnedRunesAndExperience) {
  StoreWorld w;
  rt::Value configs = w.feed("300");
  rt::Value owned = w.feed("301");
  const RuneData& d = w.stores.runeData;
  EXPECT_EQ(d.runeConfigData, configs);
  EXPECT_EQ(d.runeGetData, owned);
  // Equal sizes show that no owned rune was dropped or overwritten by another with the same key.
  EXPECT_EQ(d.runeDic.size(), owned.length());
  EXPECT_EQ(d.getRuneInfo(22), owned[1]);
  EXPECT_EQ(d.getRuneConfigInfo(1)["name"].str(), "火符");
  EXPECT_EQ(d.getRuneMaxExp(2, 2), 200);
  // Level 2 of rune 2 still has a limit of 200, but level 3 has none, and 0 is the answer for
  // that.
  EXPECT_EQ(d.getRuneMaxExp(2, 3), 0);
  EXPECT_EQ(d.getRuneMaxExp(5, 0), 0);
}

TEST(SkillData, RowsByConfigId) {
  StoreWorld w;
  w.feed("1600");
  EXPECT_EQ(w.stores.skillData.getSkillConfigInfo(2)["lang"].str(), "name=治疗#description=恢复己方生命");
  EXPECT_TRUE(w.stores.skillData.getSkillConfigInfo(7).isUndefined());
}

// Membership is asked across all decks and not just the current one, so the store keeps one set of
// cards and one of runes. Id 0 must never count as a member.
TEST(CardGroupData, DeckSetsCoverEveryDeck) {
  StoreWorld w;
  w.feed("400");
  rt::Value decks = w.feed("401");
  const CardGroupData& d = w.stores.cardGroupData;
  EXPECT_EQ(d.getCurrentGroupIndex(), 0);
  EXPECT_EQ(d.getCurrentGroup(), decks["groups"][0]);
  struct Case {
    int id;
    bool card, rune;
  };
  const Case cases[] = {{7, true, false}, {12, true, false}, {21, false, true}, {0, false, false}, {22, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(d.getIsCardInGroup(c.id), c.card) << c.id;
    EXPECT_EQ(d.getIsRuneInGroup(c.id), c.rune) << c.id;
  }
  // The first deck lacks runes, the second lacks cards, and a null sits among the runes; none of
  // this may break the rebuild. currentGroup 1 is a position counted from 0, so the current deck
  // is the one holding rune 22.
  w.feed(401, R"({"currentGroup": 1, "groups": [{"cards": [12]}, {"runes": [22, null]}]})");
  EXPECT_FALSE(d.getIsCardInGroup(7));
  EXPECT_FALSE(d.getIsRuneInGroup(21));
  EXPECT_TRUE(d.getIsRuneInGroup(22));
  EXPECT_EQ(d.getCurrentGroup()["runes"][0].toInt32(), 22);
}

// Here the hero level is the position itself, unlike the card experience table with its step of
// one. Before the configuration arrives the answer is 0.
TEST(CardGroupData, PriorityCardCountByHeroLevelWithoutShift) {
  StoreWorld w;
  EXPECT_EQ(w.stores.cardGroupData.getPriorityCardCount(0), 0);
  w.feed("400");
  const int expected[] = {1, 1, 2, 0};
  for (int level = 0; level < 4; ++level)
    EXPECT_EQ(w.stores.cardGroupData.getPriorityCardCount(level), expected[level]);
  EXPECT_EQ(w.stores.cardGroupData.troopConfigInfo["groupOpenLevels"].length(), 4u);
}

// A new reply replaces the set, so after [3] the cards 1, 2 and 6 are no longer marked as owned.
TEST(HandbookData, OwnedEverSetsAreReplacedWhole) {
  StoreWorld w;
  w.feed("230");
  w.feed("310");
  EXPECT_EQ(w.stores.handbookData.cardDic, (IntSet{1, 2, 6}));
  EXPECT_EQ(w.stores.handbookData.runeDic, (IntSet{1, 3}));
  w.feed(230, "[3]");
  EXPECT_EQ(w.stores.handbookData.cardDic, (IntSet{3}));
}

// Both rates are looked up by sprite type and then by stars. A type without rates (4), a star
// count beyond the row (type 3 with 4 stars) and a negative one all answer 0 and read nothing out
// of range.
TEST(StrengthSellData, RatesBySpriteTypeAndStars) {
  StoreWorld w;
  w.feed("202");
  const StrengthSellData& d = w.stores.strengthSellData;
  struct Case {
    int type, stars;
    double base, sell;
  };
  const Case cases[] = {{1, 2, 1.5, 0.2}, {2, 3, 3, 0.4}, {3, 1, 2, 0.5}, {3, 4, 0, 0}, {4, 1, 0, 0}, {1, -1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(d.getStrengthBaseNum(c.type, c.stars), c.base) << c.type << "/" << c.stars;
    EXPECT_DOUBLE_EQ(d.getSellPriceRate(c.type, c.stars), c.sell) << c.type << "/" << c.stars;
  }
  EXPECT_DOUBLE_EQ(d.getRatio(2), 70);
  EXPECT_DOUBLE_EQ(d.getRatio(4), 0);
}

// Evolution rows are keyed by card configId and need not be dense: cards 3 and 6 are the first two
// rows, and card 1 has none.
TEST(CardEvolutionData, RowsByCardConfigId) {
  StoreWorld w;
  EXPECT_TRUE(w.stores.cardEvolutionData.evolveConfigDic.empty());
  rt::Value evolve = w.feed("210");
  rt::Value refresh = w.feed("220");
  const CardEvolutionData& d = w.stores.cardEvolutionData;
  EXPECT_EQ(d.evolveConfigData, evolve);
  EXPECT_EQ(d.refreshConfigData, refresh);
  EXPECT_EQ(d.getEvolveConfigData(3), evolve[0]);
  EXPECT_EQ(d.getEvolveConfigData(6), evolve[1]);
  EXPECT_TRUE(d.getEvolveConfigData(1).isUndefined());
  EXPECT_EQ(d.getRefreshConfigData(2), refresh[1]);
  EXPECT_TRUE(d.getRefreshConfigData(4).isUndefined());
}

// infos starts as an empty array and not as undefined, so readers can loop over it before the
// first reply.
TEST(MagicDebrisData, FragmentsStartEmpty) {
  StoreWorld w;
  EXPECT_TRUE(w.stores.magicDebrisData.infos.isArray());
  EXPECT_EQ(w.stores.magicDebrisData.infos.length(), 0u);
  rt::Value infos = w.feed("3301");
  EXPECT_EQ(w.stores.magicDebrisData.infos, infos);
}

TEST(BeautyData, OwnedBeautiesAreOnlyThoseTheLastReplyListed) {
  StoreWorld w;
  rt::Value all = w.feed("1700");
  const BeautyData& d = w.stores.beautyData;
  // The configuration of all beauties has arrived but no ownership reply yet, so nobody is owned.
  // Having a configuration row must not be mistaken for owning the beauty.
  for (int id : {1, 3}) EXPECT_TRUE(d.getGetInfo(id).isUndefined()) << id;
  rt::Value owned = w.feed("1701");
  EXPECT_EQ(d.getGetInfo(3), owned[0]);
  EXPECT_TRUE(d.getGetInfo(1).isUndefined());
  EXPECT_EQ(d.getAllList(), all);
  EXPECT_EQ(d.getConfigData(1)["name"].str(), "貂蝉");
  EXPECT_EQ(d.getMaxExp(3, 1), 180);
  EXPECT_EQ(d.getMaxExp(3, 2), 0);
  EXPECT_EQ(d.getMaxExp(99, 0), 0);
  w.feed("1710");
  w.feed("1711");
  EXPECT_EQ(d.trainGetData["maxFavorCount"].toInt32(), 5);
  EXPECT_EQ(d.trainData["experience"].toInt32(), 30);
}
