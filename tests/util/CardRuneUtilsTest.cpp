// The filter and sort pipelines of the card and rune lists, their tables and pick lists.
#include <gtest/gtest.h>

#include "support/StoreWorld.h"
#include "util/CardUtils.h"
#include "util/RuneUtils.h"

using namespace tarvek;
using testsupport::sIdsOf;

namespace {

// Filled by position, so the brace lists below depend on this field order.
struct Item {
  int sId, cardType, stars, level, experience, attack, wait, cost;
};

// Builds new objects on each call, so a test that sorts a list in place leaves nothing behind for
// the next one. All items get a top level of 5, which the rune test for items below their top
// level relies on.
CardItemVoList listOf(std::initializer_list<Item> items, bool isCard = true) {
  auto list = std::make_shared<CardItemVoArray>();
  for (const auto& i : items) {
    auto vo = std::make_shared<CardItemVo>();
    vo->isCard = isCard;
    vo->sId = i.sId;
    vo->cardType = i.cardType;
    vo->stars = i.stars;
    vo->level = i.level;
    vo->experience = i.experience;
    vo->attack = i.attack;
    vo->wait = i.wait;
    vo->cost = i.cost;
    vo->maxLevel = 5;
    list->push_back(vo);
  }
  return list;
}

// sId, country, stars, level, experience, attack, wait, cost
CardItemVoList cards() {
  // The ids stand unsorted as 3, 9, 5, 7, so a result in that order shows that no sort took place.
  // Items 9 and 5 are both at level 0, but only 5 has experience.
  return listOf({{3, 1, 3, 2, 0, 300, 2, 7}, {9, 2, 5, 0, 0, 900, 4, 3}, {5, 1, 1, 0, 10, 100, 6, 5}, {7, 8, 3, 5, 0, 700, 1, 9}});
}

// The slots are the in-deck switch, the unstrengthened switch, country, stars and order. CardUtils
// is a singleton whose slots outlive a test, so all five of both sets are written each time. Both
// vectors need at least five entries, as the loops index them unchecked.
void resetCards(std::vector<std::string> slots, std::vector<std::string> slots2 = {"0", "0", "全国家", "全星级", "排序"}) {
  auto& u = CardUtils::instance();
  for (size_t i = 0; i < 5; ++i) u.setSortState(i, slots[i]);
  for (size_t i = 0; i < 5; ++i) u.setSortState2(i, slots2[i]);
}

}  // namespace

// Every test starts from the state the run starts with.
TEST(CardUtils, InitialStateSortsTheCallersOwnListByInstanceIdDescending) {
  auto& u = CardUtils::instance();
  EXPECT_EQ(u.sortArr, (std::vector<std::string>{"0", "0", "全国家", "全星级", "排序"}));
  EXPECT_EQ(u.sortArr2, u.sortArr);
  EXPECT_EQ(u.countryIndex, 1);
  EXPECT_EQ(u.sortSkin2, "");
  auto list = cards();
  auto out = u.getItemsBySortAndSelect(list);
  // With no filter active the sort works in place: the same pointer comes back and the caller's
  // list is reordered.
  EXPECT_EQ(out, list);
  EXPECT_EQ(sIdsOf(list), (std::vector<int>{9, 7, 5, 3}));
}

// Runs before any test gives the singleton an in-deck set.
TEST(CardUtils, InDeckFilterWithoutASetHandsOnTheList) {
  // The in-deck switch is on, yet without a set the list passes through whole instead of coming
  // back empty. The empty order slot leaves the order alone.
  resetCards({"1", "0", "全国家", "全星级", ""});
  auto list = cards();
  auto out = CardUtils::instance().getItemsBySortAndSelect(list);
  EXPECT_EQ(out, list);
  EXPECT_EQ(sIdsOf(out), (std::vector<int>{3, 9, 5, 7}));
}

TEST(CardUtils, FilterStepsBuildNewListsAndKeepTheCallersOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> slots;
    std::vector<int> expected;
    bool sameList;
  };
  const Case cases[] = {
      {"Wei only", {"0", "0", "魏国", "全星级", ""}, {3, 5}, false},
      {"empty country counts as all", {"0", "0", "", "", ""}, {3, 9, 5, 7}, true},
      {"three stars", {"0", "0", "全国家", "3星级", ""}, {3, 7}, false},
      {"Wei with three stars", {"0", "0", "魏国", "3星级", ""}, {3}, false},
      // Level 0 with experience above 0 counts as strengthened.
      {"unstrengthened", {"0", "1", "全国家", "全星级", ""}, {9}, false},
      {"in decks", {"1", "0", "全国家", "全星级", ""}, {9, 7}, false},
      {"in decks, highest level first", {"1", "0", "全国家", "全星级", "等级-"}, {7, 9}, false},
      {"unknown order keeps the order", {"0", "0", "全国家", "全星级", "名字+"}, {3, 9, 5, 7}, true},
  };
  // The set names 7 before 9 while the list holds 9 before 7, so the expected {9, 7} shows that
  // the list's order counts.
  CardUtils::instance().setConfigedDic({7, 9});
  for (const auto& c : cases) {
    resetCards(c.slots);
    auto list = cards();
    auto out = CardUtils::instance().getItemsBySortAndSelect(list);
    EXPECT_EQ(sIdsOf(out), c.expected) << c.name;
    // The pointer tells whether a filter ran: an active filter makes a new list, while sorting
    // alone returns the caller's.
    EXPECT_EQ(out == list, c.sameList) << c.name;
    // Once a filter has made a new list, a following sort may only touch that one, as in the case
    // with decks and level together.
    if (!c.sameList) {
      EXPECT_EQ(sIdsOf(list), (std::vector<int>{3, 9, 5, 7})) << c.name;
    }
  }
}

TEST(CardUtils, OrdersSortOneFieldInTheirDirection) {
  struct Case {
    const char* order;
    std::vector<int> expected;
  };
  // 行动力 compares wait and 领导力 compares cost. Items 9 and 5 tie at level 0 and keep the caller's
  // order in both directions, so 等级+ gives 9, 5, 3, 7 and 等级- gives 7, 3, 9, 5.
  const Case cases[] = {
      {"攻击力+", {5, 3, 7, 9}}, {"攻击力-", {9, 7, 3, 5}}, {"行动力+", {7, 3, 9, 5}}, {"行动力-", {5, 9, 3, 7}},
      {"领导力+", {9, 5, 3, 7}}, {"领导力-", {7, 3, 5, 9}}, {"等级+", {9, 5, 3, 7}},  {"等级-", {7, 3, 9, 5}},
      {"排序", {9, 7, 5, 3}},
  };
  for (const auto& c : cases) {
    resetCards({"0", "0", "全国家", "全星级", c.order});
    auto list = cards();
    auto out = CardUtils::instance().getItemsBySortAndSelect(list);
    EXPECT_EQ(out, list) << c.order;
    EXPECT_EQ(sIdsOf(out), c.expected) << c.order;
  }
}

TEST(CardUtils, SetTwoReadsOnlyCountryStarsAndOrder) {
  CardUtils::instance().setConfigedDic({});
  // The two sets differ in country and order, so the result below can only come from set two:
  // items 3 and 5 are from 魏国, with attack 300 before 100.
  resetCards({"1", "1", "全国家", "全星级", ""}, {"1", "1", "魏国", "全星级", "攻击力-"});
  auto list = cards();
  auto out = CardUtils::instance().getItemsBySortAndSelect2(list);
  // Nothing dropped for being outside the decks or strengthened.
  EXPECT_EQ(sIdsOf(out), (std::vector<int>{3, 5}));
  // Both switches of set two are on, but its country and stars filter nothing, so the caller's own
  // list must come back.
  resetCards({"0", "0", "全国家", "全星级", "排序"}, {"1", "1", "全国家", "全星级", "排序"});
  EXPECT_EQ(CardUtils::instance().getItemsBySortAndSelect2(list), list);
}

TEST(CardUtils, CountryTable) {
  // Types are single bits. The unknown types 16 and 0 give an empty name and frame 0, which is
  // also the frame of 吴国, so the frame alone does not reveal an unknown type.
  const std::tuple<int, const char*, int> cases[] = {{1, "魏国", 3}, {2, "蜀国", 2}, {4, "吴国", 0}, {8, "群雄", 1}, {16, "", 0}, {0, "", 0}};
  for (const auto& [type, name, frame] : cases) {
    EXPECT_EQ(CardUtils::getCountryNameByType(type), name) << type;
    EXPECT_EQ(CardUtils::getCountryPicUrlByType(type), frame) << type;
  }
}

TEST(RuneUtils, PipelineKnowsOnlyLevelAndDefaultOrders) {
  auto& u = RuneUtils::instance();
  // Reads the untouched starting state of the singleton, so no earlier test may change the rune
  // slots.
  EXPECT_EQ(u.sortArr, (std::vector<std::string>{"0", "0", "全属性", "全星级", "排序"}));
  struct Case {
    const char* name;
    std::vector<std::string> slots;
    // Handed over as the second argument. When true it drops items that have reached maxLevel:
    // item 7 is at level 5 of 5 and goes, while 3, 9 and 5 stay.
    bool maxLevelFlag;
    std::vector<int> expected;
    bool sameList;
  };
  // sId, type, stars, level (max 5), ...
  const Case cases[] = {
      {"lowest level first", {"0", "0", "全属性", "全星级", "等级+"}, false, {9, 5, 3, 7}, true},
      {"default order", {"0", "0", "全属性", "全星级", "排序"}, false, {9, 7, 5, 3}, true},
      {"card orders leave runes alone", {"0", "0", "全属性", "全星级", "攻击力+"}, false, {3, 9, 5, 7}, true},
      {"fire runes", {"0", "0", "火", "全星级", ""}, false, {3, 5}, false},
      {"wind runes", {"0", "0", "风", "全星级", ""}, false, {}, false},
      {"below their top level", {"0", "0", "全属性", "全星级", ""}, true, {3, 9, 5}, false},
      {"unstrengthened", {"0", "1", "全属性", "全星级", ""}, false, {9}, false},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < 5; ++i) u.setSortState(i, c.slots[i]);
    // Built anew for each case, because a case that only sorts reorders the list it is given.
    auto list = listOf({{3, 1, 3, 2, 0, 0, 0, 0}, {9, 2, 5, 0, 0, 0, 0, 0}, {5, 1, 1, 0, 10, 0, 0, 0}, {7, 8, 3, 5, 0, 0, 0, 0}}, false);
    auto out = u.getItemsBySortAndSelect(list, c.maxLevelFlag);
    EXPECT_EQ(sIdsOf(out), c.expected) << c.name;
    EXPECT_EQ(out == list, c.sameList) << c.name;
  }
  // 山 is type 8, so item 5 of type 1 is dropped, and level 4 before level 2 gives 9, 3. Both
  // remaining runes are strengthened, so obeying the second switch would have emptied the result.
  for (size_t i = 0; i < 5; ++i) u.setSortState2(i, std::vector<std::string>{"1", "1", "山", "3星级", "等级-"}[i]);
  auto list = listOf({{3, 8, 3, 2, 5, 0, 0, 0}, {9, 8, 3, 4, 0, 0, 0, 0}, {5, 1, 3, 0, 0, 0, 0, 0}}, false);
  EXPECT_EQ(sIdsOf(u.getItemsBySortAndSelect2(list)), (std::vector<int>{9, 3}));
}

TEST(RuneUtils, RuneTypeTable) {
  // Frame 0 is the answer for unknown types but also a real one: 风 has it as type frame and 火 as
  // back frame.
  const std::tuple<int, const char*, int, int> cases[] = {
      {1, "火", 1, 0}, {2, "林", 2, 2}, {4, "风", 0, 3}, {8, "山", 3, 1}, {16, "", 0, 0}, {32, "", 0, 0}};
  for (const auto& [type, name, typeFrame, backFrame] : cases) {
    EXPECT_EQ(RuneUtils::getRuneTypeName(type), name) << type;
    EXPECT_EQ(RuneUtils::getRuneImgByType(type), typeFrame) << type;
    EXPECT_EQ(RuneUtils::getRuneImgBackByType(type), backFrame) << type;
  }
}

TEST(CardRuneUtils, PickListsAreFreshWithEmptyEntriesAroundThem) {
  struct Case {
    const char* name;
    // Holds the function and not its result, so the test can call it twice and compare the lists.
    std::function<std::vector<ChooseAlertVoPtr>()> make;
    std::vector<std::pair<std::string, std::string>> entries;  // content, text
  };
  // The content keeps the sign that the sort slots expect, while the text drops it: "攻击力+" and
  // "攻击力-" both show "攻击力".
  const Case cases[] = {
      {"countries", CardUtils::getCountrySortItems,
       {{"全国家", "全国家"}, {"魏国", "魏国"}, {"蜀国", "蜀国"}, {"吴国", "吴国"}, {"群雄", "群雄"}}},
      {"stars", CardUtils::getStarSortItems,
       {{"全星级", "全星级"}, {"1星级", "1星级"}, {"2星级", "2星级"}, {"3星级", "3星级"}, {"4星级", "4星级"}, {"5星级", "5星级"}}},
      {"card orders", CardUtils::getNumSortItems,
       {{"排序", "排序"}, {"攻击力+", "攻击力"}, {"攻击力-", "攻击力"}, {"行动力+", "行动力"}, {"行动力-", "行动力"},
        {"领导力+", "领导力"}, {"领导力-", "领导力"}, {"等级+", "等级"}, {"等级-", "等级"}}},
      {"rune types", RuneUtils::getTypeSortItems, {{"全属性", "全属性"}, {"风", "风"}, {"林", "林"}, {"火", "火"}, {"山", "山"}}},
      {"rune orders", RuneUtils::getNumSortItems, {{"排序", "排序"}, {"等级+", "等级"}, {"等级-", "等级"}}},
  };
  for (const auto& c : cases) {
    auto list = c.make();
    // One empty entry stands before the real ones and two after them. The five countries make a
    // list of eight, with empty entries at 0, 6 and 7.
    ASSERT_EQ(list.size(), c.entries.size() + 3) << c.name;
    for (size_t i : {size_t(0), list.size() - 2, list.size() - 1}) {
      EXPECT_EQ(list[i]->content, "") << c.name << " " << i;
      EXPECT_EQ(list[i]->text, "") << c.name << " " << i;
    }
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(list[i + 1]->content, c.entries[i].first) << c.name;
      EXPECT_EQ(list[i + 1]->text, c.entries[i].second) << c.name;
    }
    // Compares pointers: a second call must make new entries, so a change to an entry of one list
    // cannot show up in another.
    EXPECT_NE(c.make()[1], list[1]) << c.name;
  }
}
