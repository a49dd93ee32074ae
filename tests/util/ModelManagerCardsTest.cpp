// Card and rune view objects built by the facade.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/StoreWorld.h"
#include "util/ItemSortState.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;
using testsupport::sIdsOf;

namespace {

// Filled by position; the column heading above the table of cases follows this order.
struct Expected {
  int sId, configId, cost, stars, cardType, attack, hp, wait, addCost, level, maxLevel, experience, maxExperience;
  bool isCard, isLocked, hasContent;
};

// Uses only non-fatal checks, so one run reports all differing fields of an object, each with the
// name of its case.
void expectFields(const CardItemVo& vo, const Expected& e, const char* name) {
  EXPECT_EQ(vo.sId, e.sId) << name;
  EXPECT_EQ(vo.configId, e.configId) << name;
  EXPECT_EQ(vo.cost, e.cost) << name;
  EXPECT_EQ(vo.stars, e.stars) << name;
  EXPECT_EQ(vo.cardType, e.cardType) << name;
  EXPECT_EQ(vo.attack, e.attack) << name;
  EXPECT_EQ(vo.hp, e.hp) << name;
  EXPECT_EQ(vo.wait, e.wait) << name;
  EXPECT_EQ(vo.addCost, e.addCost) << name;
  EXPECT_EQ(vo.level, e.level) << name;
  EXPECT_EQ(vo.maxLevel, e.maxLevel) << name;
  EXPECT_EQ(vo.experience, e.experience) << name;
  EXPECT_EQ(vo.maxExperience, e.maxExperience) << name;
  EXPECT_EQ(vo.isCard, e.isCard) << name;
  EXPECT_EQ(vo.isLocked, e.isLocked) << name;
  EXPECT_EQ(vo.hasContent, e.hasContent) << name;
}

}  // namespace

TEST(ModelManagerCards, ConfigOnlyOwnedAndBlankObjects) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    CardItemVoPtr vo;
    Expected e;
  };
  // The objects are built while this table is initialised, so the world has to exist before it. An
  // id that is not owned, or 0, gives a blank object and never null, with isCard still telling
  // which lookup was used. Card 11 shows the stronger values 115 and 340 where configuration 1001
  // alone has 100 and 300. Id 11 belongs to a card, so the rune lookup finds nothing under it.
  const Case cases[] = {
      // sId cfg cost stars type atk hp wait add lvl max exp maxExp  card locked content
      {"config-only card", ModelManager::getCardModel(1001), {0, 1001, 5, 3, 1, 100, 300, 3, 0, 0, 0, 0, 100, true, true, false}},
      {"config-only rune", ModelManager::getRuneModel(2001), {0, 2001, 2, 4, 1, 0, 0, 0, 3, 0, 0, 0, 30, false, true, false}},
      {"card without row", ModelManager::getCardModel(4242), {0, 4242, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, true, false}},
      {"owned card with fight force", ModelManager::getCardItemVo(11), {11, 1001, 5, 3, 1, 115, 340, 3, 0, 1, 2, 40, 250, true, true, false}},
      {"owned card at top level", ModelManager::getCardItemVo(12), {12, 1002, 7, 5, 2, 200, 500, 4, 0, 1, 1, 0, 0, true, true, false}},
      {"owned rune at top level", ModelManager::getRuneItemVo(21), {21, 2001, 2, 4, 1, 0, 0, 0, 3, 4, 4, 7, 0, false, true, false}},
      {"card id not owned", ModelManager::getCardItemVo(999), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, true, false}},
      {"card id 0", ModelManager::getCardItemVo(0), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, true, false}},
      {"rune id not owned", ModelManager::getRuneItemVo(11), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, true, false}},
  };
  for (const auto& c : cases) {
    expectFields(*c.vo, c.e, c.name);
    // Without a configuration there is nothing to take a name or picture from, and the getters
    // must answer with empty strings.
    if (c.vo->configId == 0) {
      EXPECT_EQ(c.vo->name(), "") << c.name;
      EXPECT_EQ(c.vo->icon(), "") << c.name;
      EXPECT_EQ(c.vo->asset(), "") << c.name;
    }
  }
}

TEST(ModelManagerCards, OwnedCardPotentialsEvolutionAndRefresh) {
  StoreWorld world(testsupport::kFacadeWorld);
  // This reply replaces the owned cards of the fixture. It adds 15, whose configuration has no
  // evolution row, and 16, whose level 9 lies beyond the tables, so both must come back with zeros
  // and no evolution.
  world.feed(201, R"([{"id": 11, "configId": 1001, "level": 1, "fightForce": {"at": 115, "hp": 340}},
                     {"id": 12, "configId": 1002, "level": 1}, {"id": 15, "configId": 1004, "level": 1},
                     {"id": 16, "configId": 1001, "level": 9}])");
  struct Case {
    const char* name;
    int sId;
    int attackPotential, hpPotential;
    bool evolute, refresh;
  };
  // Evolution needs both the top level and an evolution row: 11 is still below its top level, 12
  // has both, and 15 lacks the row.
  const Case cases[] = {
      // 20 + 110 - 115 and 25 + 330 - 340
      {"potentials at level 1", 11, 15, 15, false, false},
      {"top level with evolution row", 12, 0, 0, true, false},
      {"top level without evolution row", 15, 0, 0, false, false},
      {"level beyond the tables", 16, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    auto vo = ModelManager::getCardItemVo(c.sId);
    EXPECT_EQ(vo->attackPotential, c.attackPotential) << c.name;
    EXPECT_EQ(vo->hpPotential, c.hpPotential) << c.name;
    EXPECT_EQ(vo->isEnableEvolute, c.evolute) << c.name;
    EXPECT_EQ(vo->isEnableRefresh, c.refresh) << c.name;
  }
  // The four cards above all report false, so this card covers the other answer.
  EXPECT_TRUE(ModelManager::getCardModel(1003)->isEnableRefresh);
  EXPECT_EQ(ModelManager::getCardItemVo(15)->maxExperience, 0);
  // A card without potentials yields a nullish value, which callers must check before reading
  // entries.
  EXPECT_TRUE(ModelManager::getCardModel(1002)->hpPotentials.isNullish());
}

TEST(ModelManagerCards, IconNameAndAssetsFollowTheModelRecord) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto card = ModelManager::getCardModel(1001);
  // The three sizes share the number 101 from the model record and differ only in the prefix s_,
  // m_ or b_.
  EXPECT_EQ(card->icon(), "assets/icons/s_101.png");
  EXPECT_EQ(card->bigAsset(), "assets/icons/m_101.png");
  EXPECT_EQ(card->asset(), "assets/icons/b_101.png");
  EXPECT_EQ(card->name(), "关羽");
  // A written icon or name takes precedence over the one from the records, and writing an empty
  // icon brings the derived path back.
  card->setIcon("mine");
  card->setName("别名");
  EXPECT_EQ(card->icon(), "mine");
  EXPECT_EQ(card->name(), "别名");
  card->setIcon("");
  EXPECT_EQ(card->icon(), "assets/icons/s_101.png");

  // Card 1003 has no model record. The icon getter then answers with an empty string even though
  // an icon was written.
  auto noModel = ModelManager::getCardModel(1003);
  noModel->setIcon("written");
  EXPECT_EQ(noModel->icon(), "");
  EXPECT_EQ(noModel->bigAsset(), "");
  EXPECT_EQ(ModelManager::getRuneModel(2001)->name(), "火计");
  EXPECT_EQ(ModelManager::getModel(4242).isNullish(), true);
}

TEST(ModelManagerCards, ListsByIdsShareTheirResultAsPageList) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto list = ModelManager::getCardItemVoArray(testsupport::json("[11, 999, 14]"));
  // Card 999 is not owned but keeps its place as a blank object with sId 0, so positions in the
  // result match positions in the ids asked for.
  EXPECT_EQ(sIdsOf(list), (std::vector<int>{11, 0, 14}));
  for (const auto& vo : *list) EXPECT_EQ(vo->parentArray(), list);
  // Null ids give an empty list, not a null pointer, so the result can be used without a check.
  EXPECT_TRUE(ModelManager::getRuneItemVoArray(rt::Value::null())->empty());
  EXPECT_FALSE(ModelManager::getRuneItemVoArray(testsupport::json("[21]"))->front()->isCard);
}

TEST(ModelManagerCards, AllOwnedItemsFilterAndMarkTheCurrentDeck) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    bool runes;
    // An empty function means no filter, and all owned items of that kind are returned.
    ModelManager::CardFilter filter;
    bool mark;
    std::vector<int> ids;
    std::vector<bool> selected;
  };
  const Case cases[] = {
      {"cards marked", false, {}, true, {11, 12, 13, 14}, {true, true, true, true}},
      {"cards unmarked", false, {}, false, {11, 12, 13, 14}, {false, false, false, false}},
      {"cards of Wei", false, [](const CardItemVo& v) { return v.cardType == 1; }, true, {11, 14}, {true, true}},
      // Fragments (16) and grey runes (32) never come back, even when the filter takes everything.
      {"runes", true, [](const CardItemVo&) { return true; }, true, {21, 24}, {true, true}},
      {"runes unmarked", true, {}, false, {21, 24}, {false, false}},
  };
  for (const auto& c : cases) {
    auto list = c.runes ? ModelManager::getAllRunes(c.filter, c.mark) : ModelManager::getAllCards(c.filter, c.mark);
    EXPECT_EQ(sIdsOf(list), c.ids) << c.name;
    // The id check above does not stop the test, so the second bound keeps a list of unexpected
    // length from reading past the expected marks.
    for (size_t i = 0; i < list->size() && i < c.selected.size(); ++i) {
      const auto& vo = (*list)[i];
      EXPECT_EQ(vo->selected, c.selected[i]) << c.name << " " << vo->sId;
      // Items of these lists are unlocked and have content, unlike the objects from getCardItemVo,
      // which start out locked and without content.
      EXPECT_FALSE(vo->isLocked) << c.name;
      EXPECT_TRUE(vo->hasContent) << c.name;
      EXPECT_EQ(vo->parentArray(), list) << c.name;
    }
  }
}

TEST(ModelManagerCards, ListsAndTheirItemsAreFreedTogether) {
  StoreWorld world(testsupport::kFacadeWorld);
  // Weak pointers watch the objects without keeping them alive.
  std::weak_ptr<CardItemVo> item, cell, entry;
  std::weak_ptr<CardItemVoArray> cellPages, handbookPages;
  {
    auto all = ModelManager::getAllCards();
    item = all->front();
    auto cells = ModelManager::getCurrentCardList();
    cell = cells->front();
    cellPages = cells->front()->parentArray();
    auto book = ModelManager::getHandbookCardList();
    entry = book->front();
    handbookPages = book->front()->parentArray();
    // The page lists of cells and handbook entries live as long as the returned list.
    EXPECT_FALSE(cellPages.expired());
    EXPECT_FALSE(handbookPages.expired());
  }
  // The strong pointers ended with the block. If items and their list owned each other through
  // shared pointers, the cycle would keep both alive and these checks would fail.
  EXPECT_TRUE(item.expired());
  EXPECT_TRUE(cell.expired());
  EXPECT_TRUE(cellPages.expired());
  EXPECT_TRUE(entry.expired());
  EXPECT_TRUE(handbookPages.expired());
}

TEST(ModelManagerCards, AnItemPagesForAsLongAsItIsHeldWhateverBecameOfItsList) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    std::function<CardItemVoPtr()> keepOne;  // builds a list, keeps one item of it, drops the rest
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      {"a filtered list made from the owned cards",
       [] {
         // The filtered list holds only card 12, yet its pages remain the four owned cards,
         // because filtering leaves an item's link to its first list alone.
         auto filtered = keptItems(ModelManager::getAllCards(), [](const CardItemVo& vo) { return vo.sId == 12; });
         return filtered->front();
       },
       {11, 12, 13, 14}},
      {"an item kept alone from a list by ids",
       [] { return ModelManager::getCardItemVoArray(testsupport::json("[13, 11]"))->front(); }, {13, 11}},
      {"a filled deck cell kept alone", [] { return ModelManager::getCurrentCardList()->front(); }, {11, 12, 13, 14}},
      {"a collected handbook entry kept alone",
       [] {
         auto book = ModelManager::getHandbookCardList();
         // The first handbook entry, 1004, is not collected, so the search stops at 1001. Its
         // pages are the collected cards only, with sIds 0 and -2.
         return *std::find_if(book->begin(), book->end(), [](const CardItemVoPtr& vo) { return vo->hasContent; });
       },
       {0, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::weak_ptr<CardItemVo> gone;
    {
      CardItemVoPtr kept = c.keepOne();
      auto pages = kept->parentArray();
      ASSERT_TRUE(pages);
      EXPECT_EQ(sIdsOf(pages), c.pages);
      // Looks for the same pointer, so the page list must contain the held item itself and not a
      // second object with equal values.
      EXPECT_NE(std::find(pages->begin(), pages->end(), kept), pages->end());
      for (const auto& vo : *pages) EXPECT_EQ(vo->parentArray(), pages);
      // Drops the test's own hold on the page list, so the next call has to supply the pages with
      // only the item still held.
      pages.reset();
      // Asked again once nobody held the list: the same pages.
      EXPECT_EQ(sIdsOf(kept->parentArray()), c.pages);
      // The refreshed item must have pages of its own, as many as the old one had.
      auto refreshed = ModelManager::updateCardData(kept);
      ASSERT_TRUE(refreshed->parentArray());
      EXPECT_EQ(refreshed->parentArray()->size(), c.pages.size());
      // The block then ends and releases the last strong pointers, so whatever survives the check
      // below would be held by a cycle.
      gone = kept;
    }
    EXPECT_TRUE(gone.expired()) << "the item, its pages and its list are freed together";
  }
}

TEST(ModelManagerCards, RefreshRebuildsFromTheStoresAndKeepsTheMarks) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto list = ModelManager::getAllCards();
  auto sold = (*list)[1];  // instance 12
  sold->isShowCheckInfo = true;
  // Leaves only card 11 among the owned cards, so 12, 13 and 14 are gone when the refresh looks
  // them up.
  world.feed(201, R"([{"id": 11, "configId": 1001, "level": 2, "experience": 3}])");

  auto fresh = ModelManager::updateCardData(sold);
  // The instance is no longer owned, so sId falls to 0, while the configuration remembered by the
  // old object still fills the card: 1002 with attack 200. The marks selected, hasContent,
  // isLocked and isShowCheckInfo are carried over from the old object.
  EXPECT_EQ(fresh->sId, 0);
  EXPECT_EQ(fresh->configId, 1002);
  EXPECT_EQ(fresh->attack, 200);
  EXPECT_TRUE(fresh->selected);
  EXPECT_TRUE(fresh->hasContent);
  EXPECT_FALSE(fresh->isLocked);
  EXPECT_TRUE(fresh->isShowCheckInfo);
  auto pages = fresh->parentArray();
  ASSERT_TRUE(pages);
  EXPECT_NE(pages, list);
  // The refresh builds a whole new page list of the same length. Card 11 comes with its new level
  // 2, and the three cards that are gone stay as entries with sId 0, so paging positions do not
  // shift.
  EXPECT_EQ(sIdsOf(pages), (std::vector<int>{11, 0, 0, 0}));
  EXPECT_EQ((*pages)[0]->level, 2);
  for (const auto& vo : *pages) EXPECT_EQ(vo->parentArray(), pages);

  auto book = ModelManager::getHandbookCardList();
  auto negative = (*book)[2];  // 1003, row 2
  // A handbook entry that is not an owned instance carries its row number negated, and a refresh
  // must keep that number instead of treating it as a missing card.
  ASSERT_EQ(negative->sId, -2);
  auto again = ModelManager::updateCardData(negative);
  EXPECT_EQ(again->sId, -2);
  EXPECT_EQ(again->fiveType, 0);  // the row's own, not the handbook rank
  // Null goes in and null comes out.
  EXPECT_FALSE(ModelManager::updateCardData(nullptr));
  // This object never belonged to a list, so refreshing it must not invent pages.
  EXPECT_FALSE(ModelManager::updateCardData(ModelManager::getCardModel(1001))->parentArray());
}

TEST(ModelManagerCards, HandbookListsEveryCountryInRankStarAndIdOrder) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    // No value means all countries; otherwise the numbers are the cardType bits to keep.
    std::optional<std::vector<int32_t>> countries;
    std::vector<int> configIds;
    std::vector<int> sIds;
    std::vector<bool> locked;
  };
  // The sId is the negated row: 1001 in row 0 gives 0, 1003 in row 2 gives -2 and 1005 in row 4
  // gives -4. Asking for {4, 1} yields the same relative order as asking for all, so the order of
  // the countries asked for has no effect.
  const Case cases[] = {
      // 1002 has an evolution row and is left out; 1001 and 1003 are collected.
      {"all countries", std::nullopt, {1004, 1001, 1003, 1005}, {-3, 0, -2, -4}, {true, false, false, true}},
      {"Qun only", std::vector<int32_t>{8}, {1005}, {-4}, {true}},
      {"Wei and Wu", std::vector<int32_t>{4, 1}, {1004, 1001, 1003}, {-3, 0, -2}, {true, false, false}},
  };
  for (const auto& c : cases) {
    auto list = ModelManager::getHandbookCardList(c.countries);
    std::vector<int> ids;
    std::vector<bool> locked;
    for (const auto& vo : *list) {
      ids.push_back(vo->configId);
      locked.push_back(vo->isLocked);
      EXPECT_EQ(vo->hasContent, !vo->isLocked) << c.name;
      // Paging covers only the collected cards.
      auto pages = vo->parentArray();
      ASSERT_TRUE(pages) << c.name;
      for (const auto& p : *pages) EXPECT_FALSE(p->isLocked) << c.name;
    }
    EXPECT_EQ(ids, c.configIds) << c.name;
    EXPECT_EQ(sIdsOf(list), c.sIds) << c.name;
    EXPECT_EQ(locked, c.locked) << c.name;
  }
  auto all = ModelManager::getHandbookCardList();
  // The front entry is 1004, which is locked. It still leads to the page list of collected cards,
  // although it is not in that list itself.
  EXPECT_EQ(sIdsOf(all->front()->parentArray()), (std::vector<int>{0, -2}));
  // Within the handbook fiveType holds the country's rank for sorting, 1 for card 1001 and 3 for
  // card 1003.
  EXPECT_EQ((*all)[1]->fiveType, 1);
  EXPECT_EQ((*all)[2]->fiveType, 3);
}

TEST(ModelManagerCards, StarCountsAndNameColours) {
  // The star value is a single bit and the count is that bit's position: 8 is the fourth bit and
  // gives 4. Values with two bits such as 3, or beyond 16, count as 0.
  const std::pair<int, int> stars[] = {{1, 1}, {2, 2}, {4, 3}, {8, 4}, {16, 5}, {0, 0}, {3, 0}, {32, 0}};
  for (const auto& [bits, count] : stars) EXPECT_EQ(ModelManager::getRealStarNum(bits), count) << bits;
  // Numbers outside 1 to 5 fall back to the colour of 1.
  const std::pair<int, uint32_t> colours[] = {{1, 0xC7A985}, {2, 0x40FF26}, {3, 0x1CB0EE}, {4, 0xCA2DEC},
                                              {5, 0xFFEC26}, {0, 0xC7A985}, {6, 0xC7A985}};
  for (const auto& [n, colour] : colours) EXPECT_EQ(ModelManager::getRuneNameColor(n), colour) << n;
}

TEST(ModelManagerCards, InDeckTestsAndIndexesOfLists) {
  StoreWorld world(testsupport::kFacadeWorld);
  // The current deck is number 0, but card 12 and rune 21 stand only in the second one, so the
  // tests below show that the other decks are searched too. The 0 in its cards is an empty place
  // and must not make card 0 count as used. The first deck has no runes entry at all.
  world.feed(401, R"({"currentGroup": 0, "groups": [{"cards": [11]}, {"cards": [12, 0], "runes": [21]}]})");
  EXPECT_TRUE(ModelManager::getIsCardInGroup(12));
  EXPECT_FALSE(ModelManager::getIsCardInGroup(0));
  EXPECT_TRUE(ModelManager::getIsRuneInGroup(21));
  EXPECT_FALSE(ModelManager::getIsRuneInGroup(24));
  auto index = ModelManager::arrayToDictionary<int32_t>(testsupport::json(R"([{"k": 1, "v": "a"}, {"k": 1, "v": "b"}])"), "k");
  // Both records have the key 1, and the later one wins.
  EXPECT_EQ(index.at(1)["v"].str(), "b");
}

TEST(ModelManagerCards, RefreshTakesTheConfigurationTheOwnedRecordNamesNow) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    CardItemVoPtr vo;
    int code;
    const char* records;
    int configId, cost;
  };
  // All three objects are built from the fixture before the loop feeds its first reply, so each
  // holds the old configuration when it is refreshed. Card 11 moves from 1001 at cost 5 to 1002 at
  // cost 7, and rune 21 from 2001 at cost 2 to 2004 at cost 1. The last record names no
  // configuration, so the refresh must keep the 1002 that the object already had.
  const Case cases[] = {
      {"an evolved card", ModelManager::getCardItemVo(11), 201, R"([{"id": 11, "configId": 1002, "level": 0}])", 1002, 7},
      {"a changed rune", ModelManager::getRuneItemVo(21), 301, R"([{"id": 21, "configId": 2004, "level": 0}])", 2004, 1},
      {"a record without an id", ModelManager::getCardItemVo(12), 201, R"([{"id": 12, "level": 0}])", 1002, 7},
  };
  for (const Case& c : cases) {
    world.feed(c.code, c.records);
    auto fresh = ModelManager::updateCardData(c.vo);
    EXPECT_EQ(fresh->configId, c.configId) << c.name;
    EXPECT_EQ(fresh->cost, c.cost) << c.name;
    // Only the configuration changes; the refreshed object still stands for the same owned
    // instance.
    EXPECT_EQ(fresh->sId, c.vo->sId) << c.name;
  }
}
