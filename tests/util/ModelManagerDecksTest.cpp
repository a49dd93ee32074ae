// Deck cells, fill tests and unlock sets.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "support/TestSupport.h"

using namespace tarvek;
using testsupport::StoreWorld;
using testsupport::sIdsOf;

namespace {

// Checks how ModelManager builds card and rune cells, id lists, fill tests, rune allowances and
// unlock sets from records in the store. Each test creates a StoreWorld, feeds JSON under record
// numbers and then calls static ModelManager methods; these take no world argument, so the world
// must exist and be fed before the call. The helpers here project one field out of a list so that
// a whole row of cells can be compared in order. Most case tables build a new world per case, so
// that a record fed for one case cannot reach the next.
template <class F>
std::vector<int> fieldOf(const CardItemVoList& list, F f) {
  std::vector<int> out;
  // The list and its entries must be non-null, since both are dereferenced unchecked.
  for (const auto& vo : *list) out.push_back(f(*vo));
  return out;
}

// Flags become 0 or 1 in cell order, so {0, 0, 1, 1} reads as two open cells followed by two
// locked ones.
std::vector<int> lockedOf(const CardItemVoList& l) { return fieldOf(l, [](const CardItemVo& v) { return int(v.isLocked); }); }
std::vector<int> contentOf(const CardItemVoList& l) { return fieldOf(l, [](const CardItemVo& v) { return int(v.hasContent); }); }

}  // namespace

TEST(ModelManagerDecks, CardCellsOpenByHeroLevelWithPriorityCells) {
  StoreWorld world(testsupport::kFacadeWorld);
  auto cells = ModelManager::getCurrentCardList();
  // The deck lists six entries but ten cells come back, so the length does not follow the deck.
  // ASSERT stops the test here, before the row comparisons depend on that length.
  ASSERT_EQ(cells->size(), 10u);
  // Hero level 10 with open levels 1, 1, 1, 5, 8, 10, 15, 20, 25, 30.
  EXPECT_EQ(lockedOf(cells), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
  // Entries 11, 12, null, 13, 0, 14: null and 0 are empty cells.
  EXPECT_EQ(contentOf(cells), (std::vector<int>{1, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
  // A cell without an item reports id 0, which keeps the later ids at their deck positions.
  EXPECT_EQ(sIdsOf(cells), (std::vector<int>{11, 12, 0, 13, 0, 14, 0, 0, 0, 0}));
  // Level 10 is the boundary: cell 5 needs exactly the hero's level and is open, while cell 6
  // needs 15 and is locked.
  EXPECT_EQ(fieldOf(cells, [](const CardItemVo& v) { return v.unlockLevel; }),
            (std::vector<int>{1, 1, 1, 5, 8, 10, 15, 20, 25, 30}));
  // Priority count 3 at level 10.
  EXPECT_EQ(fieldOf(cells, [](const CardItemVo& v) { return v.backFrame; }), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  // Empty and locked cells carry the page list too. It holds only real items with the gaps closed,
  // so an index into it is not a cell index: item 13 is in cell 3 but at index 2 here.
  for (const auto& vo : *cells) EXPECT_EQ(sIdsOf(vo->parentArray()), (std::vector<int>{11, 12, 13, 14}));
  // The id list closes the gaps in the same way.
  EXPECT_EQ(ModelManager::getCurrentCardIdList(), (std::vector<int>{11, 12, 13, 14}));
}

TEST(ModelManagerDecks, CellsBeyondAShortOpeningTableStayLockedOutsideThePages) {
  StoreWorld world(testsupport::kFacadeWorld);
  // Eight opening levels leave cells 8 and 9 with none. The empty priority table has no count for
  // the hero's level.
  world.feed(400, R"({"cardCellOpenLevels": [1, 1, 1, 1, 1, 1, 1, 1], "maxPriorityCardCount": []})");
  // Ids 12 and 13 sit at positions 8 and 9, so the checks below show that deck entries there are
  // ignored.
  world.feed(401, R"({"currentGroup": 0, "groups": [{"cards": [11, 0, 0, 0, 0, 0, 0, 0, 12, 13]}]})");
  // Level 99 is above every listed level, so a cell that is still locked must be locked for lack
  // of an opening level.
  world.feed(901, R"({"level": 99})");
  auto cells = ModelManager::getCurrentCardList();
  for (size_t i : {8u, 9u}) {
    EXPECT_TRUE((*cells)[i]->isLocked) << i;
    EXPECT_FALSE((*cells)[i]->hasContent) << i;
    EXPECT_EQ((*cells)[i]->unlockLevel, 0) << i;
    // These cells get no page list at all, not an empty one.
    EXPECT_FALSE((*cells)[i]->parentArray()) << i;
  }
  // The pages of an open cell leave out 12 and 13 as well, so paging cannot reach an item that no
  // cell shows.
  EXPECT_EQ(sIdsOf((*cells)[0]->parentArray()), (std::vector<int>{11}));
  // Without a priority count for the level, no cell is marked.
  EXPECT_EQ(fieldOf(cells, [](const CardItemVo& v) { return v.backFrame; }), std::vector<int>(10, 0));
}

TEST(ModelManagerDecks, PriorityCellsAreMarkedAlsoWhenEmptyOrLocked) {
  StoreWorld world(testsupport::kFacadeWorld);
  // The priority table is indexed by level from zero: ten zeros fill indexes 0 to 9, and index 10
  // holds the 3 used here. Cell 2 needs level 11, which puts a locked cell among the three
  // priority cells.
  world.feed(400, R"({"cardCellOpenLevels": [1, 1, 11, 1], "maxPriorityCardCount": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3]})");
  // Here the level and the item rows are passed in directly instead of being read from the deck.
  auto cells = ModelManager::getCardListWithDataArray(10, testsupport::json(R"([{"id": 5, "configId": 1001, "level": 1}])"));
  EXPECT_EQ(fieldOf(cells, [](const CardItemVo& v) { return v.backFrame; }), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE((*cells)[2]->isLocked);
  EXPECT_EQ((*cells)[0]->sId, 5);
  // The row passed in has no experience field, so the 250 has to be looked up from configuration.
  EXPECT_EQ((*cells)[0]->maxExperience, 250);
  EXPECT_EQ(contentOf(cells), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ModelManagerDecks, DeckIsFullWhenEveryOpenCardCellIsFilled) {
  StoreWorld world(testsupport::kFacadeWorld);
  struct Case {
    const char* name;
    const char* cards;
    // The two flags are not opposites: a deck with five of six cells filled is neither full nor
    // empty.
    bool full, empty;
  };
  // Hero level 10 opens six card cells (levels 1, 1, 1, 5, 8, 10), so six ids make a deck full.
  // Non-zero entries are counted wherever they stand: the third case has ids at positions 6 and 7
  // and is still full.
  const Case cases[] = {
      {"six filled", "[1, 2, 3, 4, 5, 6]", true, false},
      {"five filled", "[1, 2, 3, 4, 5, null]", false, false},
      {"zeros are empty", "[0, 0, 1, 2, 3, 4, 5, 6]", true, false},
      {"none", "[null, 0]", false, true},
  };
  for (const auto& c : cases) {
    // Feeding record 401 again replaces the deck, which is why one world can serve all the cases.
    world.feed(401, (std::string(R"({"currentGroup": 0, "groups": [{"cards": )") + c.cards + "}]}").c_str());
    EXPECT_EQ(ModelManager::isGroupFull(), c.full) << c.name;
    EXPECT_EQ(ModelManager::isGroupEmpty(0), c.empty) << c.name;
  }
  // The last deck record has a single group, so index 3 names no deck and reads as empty.
  EXPECT_TRUE(ModelManager::isGroupEmpty(3));
}

TEST(ModelManagerDecks, RuneCellsOpenByHeroOrVipLevel) {
  struct Case {
    const char* name;
    const char* vipState;  // nullptr: no VIP state yet
    std::vector<int> locked, vipOpen;
    // This compares counts, not positions. With no VIP state two cells are open and two runes are
    // set, which gives true although cell 1 is empty; VIP 2 opens a third cell, and two runes no
    // longer suffice.
    bool allConfiged;
  };
  // Hero level 10; rune cells open at levels 1, 5, 12, 20 or VIP levels 10, 10, 2, 3; runes 21, null, 24.
  const Case cases[] = {
      // A cell the VIP level has not opened shows its VIP level, also when the hero level opened it.
      {"no VIP state yet", nullptr, {0, 0, 1, 1}, {10, 10, 2, 3}, true},
      {"VIP 2 opens cell 2", R"({"level": 2})", {0, 0, 0, 1}, {10, 10, 0, 3}, false},
      {"VIP 3 opens cells 2 and 3", R"({"level": 3})", {0, 0, 0, 0}, {10, 10, 0, 0}, false},
      {"VIP 10 opens every cell", R"({"level": 10})", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
      {"VIP 0 opens nothing", R"({"level": 0})", {0, 0, 1, 1}, {10, 10, 2, 3}, true},
  };
  for (const auto& c : cases) {
    StoreWorld world(testsupport::kFacadeWorld);
    // Leaving the record out tests the unknown VIP state, which for these cells gives the same
    // result as VIP 0.
    if (c.vipState) world.feed(3601, c.vipState);
    auto cells = ModelManager::getCurrentRuneList();
    EXPECT_EQ(lockedOf(cells), c.locked) << c.name;
    EXPECT_EQ(fieldOf(cells, [](const CardItemVo& v) { return v.vipOpenLevel; }), c.vipOpen) << c.name;
    // Rune 24 stays in cell 2 even while that cell is locked; a lock does not hide its content.
    EXPECT_EQ(contentOf(cells), (std::vector<int>{1, 0, 1, 0})) << c.name;
    for (const auto& vo : *cells) {
      // Selection is set on the empty cells as well.
      EXPECT_TRUE(vo->selected) << c.name;
      EXPECT_EQ(sIdsOf(vo->parentArray()), (std::vector<int>{21, 24})) << c.name;
    }
    EXPECT_EQ(ModelManager::isCurrentRunesAllConfiged(), c.allConfiged) << c.name;
  }
}

TEST(ModelManagerDecks, RuneFillTestCountsOpenCellsAgainstFilledOnes) {
  struct Case {
    const char* name;
    int level;
    const char* runes;
    bool allConfiged;
  };
  // At level 10 without VIP state two rune cells are open, so one rune falls short and two
  // suffice. At level 0 none is open, and zero runes against zero cells counts as filled.
  const Case cases[] = {
      {"open cell empty", 10, "[21]", false},
      {"both open cells filled", 10, "[21, 24]", true},
      {"no cell open", 0, "[]", true},
  };
  for (const auto& c : cases) {
    StoreWorld world(testsupport::kFacadeWorld);
    world.feed(901, (R"({"level": )" + std::to_string(c.level) + "}").c_str());
    world.feed(401, (std::string(R"({"currentGroup": 0, "groups": [{"runes": )") + c.runes + "}]}").c_str());
    EXPECT_EQ(ModelManager::isCurrentRunesAllConfiged(), c.allConfiged) << c.name;
  }
}

TEST(ModelManagerDecks, AnotherPlayersRuneCellsUseTheViewersVipAndShowNoVipOffer) {
  StoreWorld world(testsupport::kFacadeWorld);
  world.feed(3601, R"({"level": 2})");
  // The first argument is the other player's hero level. Level 1 opens only cell 0, and the
  // viewer's VIP 2 opens cell 2, which gives the lock row {0, 1, 0, 1}.
  auto cells = ModelManager::getRuneListWithDataArray(1, testsupport::json(R"([{"id": 8, "configId": 2001, "level": 2}])"));
  EXPECT_EQ(lockedOf(cells), (std::vector<int>{0, 1, 0, 1}));
  // The player's own list would show {10, 10, 0, 3} at VIP 2.
  EXPECT_EQ(fieldOf(cells, [](const CardItemVo& v) { return v.vipOpenLevel; }), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ((*cells)[0]->sId, 8);
  EXPECT_EQ((*cells)[0]->maxExperience, 90);
}

TEST(ModelManagerDecks, IdListsSetsSelectionCostAndBeauty) {
  StoreWorld world(testsupport::kFacadeWorld);
  EXPECT_EQ(ModelManager::getCurrentRuneIdList(), (std::vector<int>{21, 24}));
  EXPECT_EQ(ModelManager::getConfigedCardDic(), (ValueSet<int32_t>{11, 12, 13, 14}));
  EXPECT_EQ(ModelManager::getConfigedRuneDic(), (ValueSet<int32_t>{21, 24}));
  // Passing a group index reads that deck instead of the current one.
  EXPECT_EQ(ModelManager::getCurrencGroupRuneTotalCost(1), 0);
  EXPECT_EQ(ModelManager::getCurrentBeautyId(), 3001);
  EXPECT_TRUE(ModelManager::isCurrentBeautyConfiged());
  EXPECT_FALSE(ModelManager::isCurrentBeautyConfiged(1));
  EXPECT_EQ(ModelManager::getCurrentGroupId(), 0);

  // Id 999 matches no item but still yields an entry, so the result keeps the length and order of
  // the input.
  auto list = ModelManager::getCardItemVoArray(testsupport::json("[14, 11, 999]"));
  // Marks the entries in place; ids 14 and 11 are in the current deck.
  ModelManager::setCardsSelected(list);
  EXPECT_EQ(fieldOf(list, [](const CardItemVo& v) { return int(v.selected); }), (std::vector<int>{1, 1, 0}));
  auto runes = ModelManager::getRuneItemVoArray(testsupport::json("[24, 22]"));
  // Rune 24 is in the current deck, yet it stays unselected because deck 1 is the one consulted.
  ModelManager::setRunesSelected(runes, 1);
  EXPECT_EQ(fieldOf(runes, [](const CardItemVo& v) { return int(v.selected); }), (std::vector<int>{0, 0}));
}

TEST(ModelManagerDecks, RuneCostAllowanceCountsOnlyOpenFilledCells) {
  struct Case {
    const char* name;
    const char* vipState;
    int total;
  };
  // Runes 21 (allowance 3), none, 24 (allowance 1); at hero level 10 cell 2 opens only by VIP 2.
  const Case cases[] = {
      {"rune in a locked cell adds nothing", nullptr, 3},
      {"VIP opens the cell", R"({"level": 2})", 4},
  };
  for (const auto& c : cases) {
    StoreWorld world(testsupport::kFacadeWorld);
    if (c.vipState) world.feed(3601, c.vipState);
    EXPECT_EQ(ModelManager::getCurrencGroupRuneTotalCost(), c.total) << c.name;
  }
}

TEST(ModelManagerDecks, MissingShortOrOutOfRangeDecksReadAsEmpty) {
  struct Case {
    const char* name;
    const char* deckRecord;  // nullptr: no deck record at all
    // Rows with -1 exercise the record's own currentGroup, while 3 asks for a deck directly.
    int group;
  };
  const Case cases[] = {
      {"no deck record", nullptr, -1},
      {"current group out of range", R"({"currentGroup": 5, "groups": [{"cards": [11]}]})", -1},
      {"negative current group", R"({"currentGroup": -2, "groups": [{"cards": [11]}]})", -1},
      {"deck index beyond the decks", R"({"currentGroup": 0, "groups": [{"cards": [11]}]})", 3},
      {"deck without lists", R"({"currentGroup": 0, "groups": [null]})", -1},
  };
  for (const auto& c : cases) {
    StoreWorld world;
    // The opening tables are present, so the empty results below come from the deck and not from
    // missing cells.
    world.feed(400, R"({"cardCellOpenLevels": [1, 1], "runeCellOpenLevels": [1], "runeCellOpenVipLevels": [5]})");
    // Card 11 exists in the store, so it could be shown and selected if a deck were found.
    world.feed(201, R"([{"id": 11, "configId": 1001}])");
    if (c.deckRecord) world.feed(401, c.deckRecord);
    EXPECT_EQ(contentOf(ModelManager::getCurrentCardList(c.group)), std::vector<int>(10, 0)) << c.name;
    // The rune row has one cell because the table lists one opening level; a missing deck empties
    // cells but does not remove them.
    EXPECT_EQ(contentOf(ModelManager::getCurrentRuneList(c.group)), std::vector<int>{0}) << c.name;
    EXPECT_TRUE(ModelManager::getCurrentCardIdList(c.group).empty()) << c.name;
    EXPECT_TRUE(ModelManager::getCurrentRuneIdList(c.group).empty()) << c.name;
    EXPECT_EQ(ModelManager::getCurrentBeautyId(c.group), 0) << c.name;
    EXPECT_EQ(ModelManager::getCurrencGroupRuneTotalCost(c.group), 0) << c.name;
    EXPECT_TRUE(ModelManager::isGroupEmpty(c.group)) << c.name;
    EXPECT_FALSE(ModelManager::isCurrentBeautyConfiged(c.group)) << c.name;
    auto cards = ModelManager::getCardItemVoArray(testsupport::json("[11]"));
    ModelManager::setCardsSelected(cards, c.group);
    EXPECT_FALSE(cards->front()->selected) << c.name;
  }
  StoreWorld world;
  world.feed(401, R"({"currentGroup": 0, "groups": [{"cards": [11, 12]}]})");
  // A short deck: only the cells it lists hold items.
  EXPECT_EQ(ModelManager::getCurrentCardList()->size(), 10u);
  // This world has no opening table, and the number of rune cells follows that table, while the
  // card list keeps its ten cells.
  EXPECT_TRUE(ModelManager::getCurrentRuneList()->empty());
}

TEST(ModelManagerDecks, UnlockSetsBetweenTwoLevels) {
  struct Case {
    const char* name;
    const char* vipState;
    int oldLevel, newLevel;
    // These are zero-based cell or deck indexes, in ascending order.
    std::vector<int32_t> cards, groups, runes;
  };
  // A cell counts when its level is above oldLevel and at most newLevel. Going from 4 to 5 reports
  // card cell 3, which opens at 5, while 5 to 5 reports nothing.
  const Case cases[] = {
      {"no rise", nullptr, 5, 5, {}, {}, {}},
      {"to exactly 5", R"({"level": 0})", 4, 5, {3}, {}, {1}},
      {"from 9 to 10", nullptr, 9, 10, {5}, {1}, {}},
      // Rune cells 1, 2, 3 open at 5, 12, 20; VIP 2 already opened cell 2.
      {"VIP 2 from 4 to 20", R"({"level": 2})", 4, 20, {3, 4, 5, 6, 7}, {1, 2}, {1, 3}},
      {"no VIP state: no rune cell counts", nullptr, 0, 30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3}, {}},
  };
  for (const auto& c : cases) {
    StoreWorld world(testsupport::kFacadeWorld);
    // Unknown VIP and VIP 0 differ here: with VIP 0 rune cells are reported, without a VIP state
    // none are.
    if (c.vipState) world.feed(3601, c.vipState);
    EXPECT_EQ(ModelManager::getUnlockCardSet(c.oldLevel, c.newLevel), c.cards) << c.name;
    EXPECT_EQ(ModelManager::getUnlockCardGroupSet(c.oldLevel, c.newLevel), c.groups) << c.name;
    EXPECT_EQ(ModelManager::getUnlockRuneSet(c.oldLevel, c.newLevel), c.runes) << c.name;
  }
}
