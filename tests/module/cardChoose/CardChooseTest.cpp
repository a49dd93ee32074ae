// The card and rune picker opened directly with a recording handler: its fetch, boxes and places, the ids it
// hands over, the check boxes against the filter buttons, select-all, the kept filter choices, the detail
// and the tutorial's hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/cardChoose/PickerWorld.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/guide/GuideController.h"

namespace pickertest {
namespace {

using tarvek::CardChooseType;

// The tests share one cycle: open() takes a kind, optional preselected ids and an optional filter,
// the test taps items or filters, and confirm() returns the handed ids as text and drops the
// window. listed() gives the whole list in order, with a "*" after each chosen id.
class Picker : public PickerWorld {};

// Single and multiple kinds differ in their boxes and in what they list at first, while the fetch,
// the places and the empty result are the same for all four.
TEST_F(Picker, OpensBehindItsFetchWithTheBoxesOfItsKindAtTheirPlaces) {
  struct Case {
    const char* kind;
    // Multiple kinds show select-all, the unstrengthened box and the count label; single kinds
    // show the in-deck box instead.
    bool several;
    const char* listed;
  };
  const Case cases[] = {
      {CardChooseType::CARD_SINGLE, false, "46 44 42"},  // in-deck only at first
      {CardChooseType::CARD_MULTY, true, "48 47 46 45 44 43 42 41"},
      {CardChooseType::RUNE_SINGLE, false, "21"},
      {CardChooseType::RUNE_MULTY, true, "25 24 23 22 21"},
  };
  openAt(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    heard.clear();
    // A listener is added on each pass and none is removed, so one opening may record the event
    // several times. The check below therefore looks for its presence, not for an exact list.
    controllers().guideContriller->layer()->addEventListener("selectStrengthCard",
                                                            [this](rt::Event&) { heard.push_back("selectStrengthCard"); });
    const size_t from = server.requests().size();
    open(c.kind);
    // Cards and runes are both fetched whatever the kind, in this order.
    EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(201 {"ids":null})", R"(301 {"ids":null})"}));
    EXPECT_NE(std::find(heard.begin(), heard.end(), "selectStrengthCard"), heard.end());
    EXPECT_EQ(page()->parent(), windows().getPopWindowContainer().get());
    EXPECT_EQ(listed(), c.listed);
    EXPECT_EQ(page()->box_choose_current->visible(), c.several);
    EXPECT_EQ(page()->box_show_unstrength->visible(), c.several);
    EXPECT_EQ(page()->label_choose->visible(), c.several);
    EXPECT_EQ(page()->box_show_configed_cards->visible(), !c.several);
    // Ticked even where its box is hidden, but it limits only the single kinds: CARD_MULTY still
    // lists all eight cards.
    EXPECT_EQ(page()->checkbox_show_configed_cards->selected(), true);
    EXPECT_FALSE(page()->check_selectAll->selected());
    EXPECT_FALSE(page()->check_unstrength->selected());
    EXPECT_EQ(count(), "已选择0张");
    // Where the tutorial's rectangles expect the list, the select-all box and the confirm button.
    EXPECT_EQ(page()->localToGlobal({0, 0}).x, 0);
    EXPECT_EQ(page()->localToGlobal({0, 0}).y, 0);
    EXPECT_EQ(list()->x(), 12);
    EXPECT_EQ(list()->y(), 181);
    EXPECT_EQ(page()->box_choose_current->localToGlobal({0, 0}).x, 109);
    EXPECT_EQ(page()->box_choose_current->localToGlobal({0, 0}).y, 783);
    EXPECT_EQ(page()->btn_confirm->localToGlobal({0, 0}).x, 7);
    EXPECT_EQ(page()->btn_confirm->localToGlobal({0, 0}).y, 868);
    // Wrapped in std::string so that the text is compared and not the pointers.
    if (c.kind == std::string(CardChooseType::CARD_MULTY)) driver.screenshot("picker_card_multy");
    if (c.kind == std::string(CardChooseType::CARD_SINGLE)) driver.screenshot("picker_card_single");
    EXPECT_EQ(confirm(), "[]");
    EXPECT_EQ(page(), nullptr) << "the confirm drops the window";
  }
}

// The fetches only refresh the stores. When both fail, the picker still opens and lists the cards
// already held, so an error must not block the opening.
TEST_F(Picker, FailedFetchesStillOpenWithWhatTheStoresHold) {
  openAt(10);
  server.fail(201, 1);
  server.fail(301, 1);
  const size_t from = server.requests().size();
  open(CardChooseType::CARD_MULTY);
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(201 {"ids":null})", R"(301 {"ids":null})"}));
  EXPECT_EQ(listed(), "48 47 46 45 44 43 42 41");
}

// Ids are handed over as new picks in list order followed by the surviving preselected ones. With
// 41 and 43 preselected and 45, 42, 47 tapped in that order, the result is 47, 45, 42 and then 41,
// 43.
TEST_F(Picker, HandsOverTheChosenIdsOfItsKind) {
  struct Case {
    const char* name;
    const char* kind;
    // Ids given to open(). For CARD_SINGLE they are all in-deck cards, since the list starts with
    // those only and would forget others.
    std::vector<int32_t> preselected;
    std::vector<int> taps;
    const char* handed;
  };
  const Case cases[] = {
      {"single, kept main card", CardChooseType::CARD_SINGLE, {44}, {}, "[44]"},
      {"single, a selection", CardChooseType::CARD_SINGLE, {44}, {42}, "[42]"},
      {"single, none", CardChooseType::CARD_SINGLE, {}, {}, "[]"},
      // Several kept ids, all listed and marked, and no tap: still one id, the first the list shows.
      {"single, several preselected", CardChooseType::CARD_SINGLE, {44, 46}, {}, "[46]"},
      {"rune single", CardChooseType::RUNE_SINGLE, {}, {21}, "[21]"},
      {"multiple, new picks in list order then the set", CardChooseType::CARD_MULTY, {41, 43}, {45, 42, 47}, "[47,45,42,41,43]"},
      {"multiple, a preselected one unpicked", CardChooseType::CARD_MULTY, {44, 41}, {44}, "[41]"},
      {"rune multiple", CardChooseType::RUNE_MULTY, {25}, {22, 24}, "[24,22,25]"},
  };
  openAt(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.kind, c.preselected);
    // A tap toggles: on a preselected id it takes the choice away, which is how 44 leaves {44,
    // 41}. In a single kind a tap on another item replaces the choice.
    for (int id : c.taps) ASSERT_TRUE(tapItem(id)) << id;
    EXPECT_EQ(confirm(), c.handed);
  }
}

// Hidden choices fare differently by control. Changing a check box forgets whatever it hides,
// while changing a country filter keeps hidden choices counted, restores their marks later and
// hands them over on confirm.
TEST_F(Picker, ACheckBoxDropsHiddenChoicesAndAFilterButtonKeepsThem) {
  openAt(10);
  open(CardChooseType::CARD_MULTY);
  ASSERT_TRUE(tapItem(43));
  ASSERT_TRUE(tapItem(45));
  EXPECT_EQ(count(), "已选择2张");
  ASSERT_TRUE(tapped(page()->check_unstrength));
  EXPECT_EQ(listed(), "48 47 45* 42 41");
  // The box hides 46, 44 and 43. Of the two chosen cards only 45 is still listed, so the count
  // goes from 2 to 1.
  EXPECT_EQ(count(), "已选择1张");
  ASSERT_TRUE(tapped(page()->check_unstrength));
  EXPECT_EQ(listed(), "48 47 46 45* 44 43 42 41") << "43 was forgotten";
  pick(page()->btn_all_contry, "btn_wei");
  EXPECT_EQ(listed(), "46");
  EXPECT_EQ(count(), "已选择1张") << "the hidden choice stays";
  pick(page()->btn_all_contry, "btn_all");
  EXPECT_EQ(listed(), "48 47 46 45* 44 43 42 41") << "and comes back marked";
  pick(page()->btn_all_contry, "btn_wei");
  // Handed over although the 魏国 filter lists only 46 at this moment.
  EXPECT_EQ(confirm(), "[45]");
  // Preselected materials of another country than the kept one go at the opening.
  open(CardChooseType::CARD_MULTY, {45});
  // The country filter is kept from the previous opening, so 45 is not in the list from the start
  // and is dropped, unlike a choice hidden by a filter change within one opening.
  EXPECT_EQ(listed(), "46");
  EXPECT_EQ(count(), "已选择0张");
  EXPECT_EQ(confirm(), "[]");
}

// Select-all works on every listed item, not just the visible page, and leaves alone choices the
// country filter hides. Unticking clears all listed choices, including those made by hand.
TEST_F(Picker, SelectAllTakesTheCheapLowItemsOfTheWholeListAndUntickingLetsGoOfThem) {
  openAt(10);
  heard.clear();
  controllers().guideContriller->layer()->addEventListener("selectAllCards",
                                                          [this](rt::Event&) { heard.push_back("selectAllCards"); });
  open(CardChooseType::CARD_MULTY);
  ASSERT_TRUE(tapItem(46));  // chosen by hand, then hidden by the country filter
  pick(page()->btn_all_contry, "btn_shu");
  ASSERT_TRUE(tapItem(41));  // cost 12: only a hand pick takes it
  ASSERT_TRUE(tapped(page()->check_selectAll));
  // 42 has four stars, 43 level 5; 44 and 45 lie within every bound, 44 on the list's second page.
  EXPECT_EQ(listed(), "45* 44* 43 42 41*");
  // 45 and 44 by select-all, 41 by hand, and 46 chosen earlier and now hidden by the country
  // filter.
  EXPECT_EQ(count(), "已选择4张");
  // Read before the box is ticked a second time, so exactly one event is expected.
  EXPECT_EQ(heard, std::vector<std::string>{"selectAllCards"});
  driver.screenshot("picker_select_all");
  ASSERT_TRUE(tapped(page()->check_selectAll));
  EXPECT_EQ(listed(), "45 44 43 42 41") << "hand picks too";
  EXPECT_EQ(count(), "已选择1张") << "the hidden choice stays";
  ASSERT_TRUE(tapped(page()->check_selectAll));
  // Before this tap 45, 44 and the hidden 46 are chosen. The unstrengthened box hides 44 and drops
  // it together with 46, leaving 45 alone, and it also unticks select-all without clearing what
  // remains.
  ASSERT_TRUE(tapped(page()->check_unstrength));
  EXPECT_FALSE(page()->check_selectAll->selected());
  EXPECT_EQ(listed(), "45* 42 41") << "the choices stay, the hidden ones dropped by the box";
  EXPECT_EQ(confirm(), "[45]");
}

// The in-deck box decides what a single picker can keep at its opening: a preselected card outside
// the deck groups is forgotten, and showing all cards afterwards does not bring it back.
TEST_F(Picker, SingleKindsStartInDeckOnlyAndATapMovesTheChoice) {
  openAt(10);
  // The main card lies in no deck group: not listed, forgotten.
  open(CardChooseType::CARD_SINGLE, {45});
  EXPECT_EQ(listed(), "46 44 42");
  EXPECT_EQ(confirm(), "[]");
  open(CardChooseType::CARD_SINGLE, {45});
  ASSERT_TRUE(tapped(page()->checkbox_show_configed_cards));
  // 45 is listed again but carries no mark.
  EXPECT_EQ(listed(), "48 47 46 45 44 43 42 41");
  ASSERT_TRUE(tapItem(44));
  ASSERT_TRUE(tapItem(42));
  EXPECT_EQ(listed(), "48 47 46 45 44 43 42* 41");
  // The choice can be read before the confirm and already holds one id only, 44 having given way
  // to 42.
  EXPECT_EQ(picker().chosenIds(), std::vector<int32_t>{42});
  EXPECT_EQ(confirm(), "[42]");
  // A filter that admits only cards in no deck group (an evolution material) starts empty.
  open(CardChooseType::CARD_SINGLE, {}, [](const tarvek::CardItemVo& vo) { return !tarvek::ModelManager::getIsCardInGroup(vo.sId); });
  // The in-deck box and this filter exclude each other, so nothing passes both. Unticking the box
  // leaves the filter alone in force: the eight cards without 46, 44 and 42.
  EXPECT_EQ(listed(), "");
  ASSERT_TRUE(tapped(page()->checkbox_show_configed_cards));
  EXPECT_EQ(listed(), "48 47 45 43 41");
  EXPECT_EQ(confirm(), "[]");
}

// Each row picks one option and checks the button's label, the stored text and the resulting list.
// The rows are not independent, because a choice stays in force until another one in the same slot
// replaces it.
TEST_F(Picker, FilterAndSortOptionsFollowTheirTable) {
  struct Case {
    int slot;  // 2 country or type, 3 stars, 4 order
    const char* option;
    const char* label;
    // The text kept in sortArr. It differs from the label for orders, where the direction is
    // added: the button reads 攻击力 while 攻击力+ is stored.
    const char* content;
    const char* listed;
  };
  // Each slot's rows end on btn_all or btn_default, which restores the whole list for the next
  // slot. Without that, 群雄 would stay in force and the star rows could list nothing but 48.
  const Case cards[] = {
      {2, "btn_wei", "魏国", "魏国", "46"},
      {2, "btn_shu", "蜀国", "蜀国", "45 44 43 42 41"},
      {2, "btn_wu", "吴国", "吴国", "47"},
      {2, "btn_qun", "群雄", "群雄", "48"},
      {2, "btn_all", "全国家", "全国家", "48 47 46 45 44 43 42 41"},
      {3, "btn_1", "1星级", "1星级", ""},
      {3, "btn_3", "3星级", "3星级", "45 44 43 41"},
      {3, "btn_4", "4星级", "4星级", "47 42"},
      {3, "btn_5", "5星级", "5星级", "48 46"},
      {3, "btn_all", "全星级", "全星级", "48 47 46 45 44 43 42 41"},
      // Ties keep the owned list's order (41 to 48), whatever order was shown before.
      {4, "btn_attack_up", "攻击力", "攻击力+", "45 42 47 43 44 41 46 48"},
      {4, "btn_attack_down", "攻击力", "攻击力-", "48 46 41 44 43 47 42 45"},
      {4, "btn_action_up", "行动力", "行动力+", "43 44 45 47 41 46 48 42"},
      {4, "btn_action_down", "行动力", "行动力-", "42 48 41 46 43 44 45 47"},
      {4, "btn_cost_up", "领导力", "领导力+", "42 43 44 45 47 41 46 48"},
      {4, "btn_cost_down", "领导力", "领导力-", "48 46 41 43 44 45 47 42"},
      {4, "btn_level_up", "等级", "等级+", "41 42 45 47 48 46 44 43"},
      {4, "btn_level_down", "等级", "等级-", "43 44 46 41 42 45 47 48"},
      {4, "btn_default", "排序", "排序", "48 47 46 45 44 43 42 41"},
  };
  // For runes slot 2 filters by type instead of country; the button is the same one.
  const Case runes[] = {
      {2, "btn_feng", "风", "风", "23"},
      {2, "btn_lin", "林", "林", "22"},
      {2, "btn_huo", "火", "火", "25 21"},
      {2, "btn_shan", "山", "山", "24"},
      {2, "btn_all", "全属性", "全属性", "25 24 23 22 21"},
      {3, "btn_2", "2星级", "2星级", "23"},
      {3, "btn_4", "4星级", "4星级", "24 22"},
      {3, "btn_all", "全星级", "全星级", "25 24 23 22 21"},
      {4, "btn_level_up", "等级", "等级+", "21 24 23 25 22"},
      {4, "btn_level_down", "等级", "等级-", "22 23 25 21 24"},
      {4, "btn_default", "排序", "排序", "25 24 23 22 21"},
  };
  openAt(10);
  // Generic over the table because the two arrays differ in length. The last argument is the sort
  // state that the kind must write to: CardUtils for cards, RuneUtils for runes.
  auto run = [this](const char* kind, const auto& table, tarvek::ItemSortState& set) {
    open(kind);
    for (const auto& c : table) {
      SCOPED_TRACE(std::string(kind) + " " + c.option);
      // The slot number chooses the button here and also indexes sortArr below.
      auto* button = c.slot == 2 ? page()->btn_all_contry : c.slot == 3 ? page()->btn_all_star : page()->btn_sort;
      pick(button, c.option);
      EXPECT_EQ(button->label_name->text(), c.label);
      EXPECT_EQ(set.sortArr[static_cast<size_t>(c.slot)], c.content);
      // The cost rows show the stable ties: 43 44 45 47 stand in that order under both 领导力+ and
      // 领导力-, where simply reversing the list would turn them round.
      EXPECT_EQ(listed(), c.listed);
    }
    confirm();
  };
  run(CardChooseType::CARD_MULTY, cards, tarvek::CardUtils::instance());
  run(CardChooseType::RUNE_MULTY, runes, tarvek::RuneUtils::instance());
}

// Both card kinds share one set of choices and runes have their own. The fields ending in 2 form a
// further set, which the picker must leave at its defaults.
TEST_F(Picker, ChoicesPersistAcrossOpeningsCardsApartFromRunesBothApartFromTheEditor) {
  openAt(10);
  open(CardChooseType::CARD_MULTY);
  pick(page()->btn_all_contry, "btn_wei");
  pick(page()->btn_sort, "btn_level_up");
  // Taken from the first window, to be compared with the button of the next one: the icon has to
  // be restored along with the label.
  const std::string icon = page()->btn_all_contry->image_icon->url();
  EXPECT_FALSE(icon.empty());
  confirm();
  open(CardChooseType::CARD_SINGLE);
  EXPECT_EQ(page()->btn_all_contry->label_name->text(), "魏国");
  EXPECT_EQ(page()->btn_all_contry->image_icon->url(), icon);
  EXPECT_EQ(page()->btn_sort->label_name->text(), "等级");
  EXPECT_EQ(page()->btn_all_star->label_name->text(), "全星级");
  // Two limits apply together: the kept 魏国 filter and the in-deck box of a single kind. 46 passes
  // both.
  EXPECT_EQ(listed(), "46");
  confirm();
  open(CardChooseType::RUNE_MULTY);
  EXPECT_EQ(page()->btn_all_contry->label_name->text(), "全属性");
  EXPECT_EQ(page()->btn_sort->label_name->text(), "排序");
  EXPECT_EQ(listed(), "25 24 23 22 21");
  pick(page()->btn_all_star, "btn_4");
  confirm();
  auto& cards = tarvek::CardUtils::instance();
  auto& runes = tarvek::RuneUtils::instance();
  // Index 1 stands for the unfiltered choice, as the untouched starIndex shows. Picking btn_wei
  // gave 2, and btn_4 on the runes gave 5.
  EXPECT_EQ(cards.countryIndex, 2);
  EXPECT_EQ(cards.starIndex, 1);
  EXPECT_EQ(runes.starIndex, 5);
  EXPECT_EQ(runes.countryIndex, 1);
  // The casts give both pointers the common base type, which the braced list needs to deduce its
  // element type.
  for (tarvek::ItemSortState* s : {static_cast<tarvek::ItemSortState*>(&cards), static_cast<tarvek::ItemSortState*>(&runes)}) {
    EXPECT_EQ(s->countryIndex2, 1);
    EXPECT_EQ(s->starIndex2, 1);
    EXPECT_EQ(s->sortIndex2, 1);
  }
  EXPECT_EQ(cards.sortArr2[2], "全国家");
  EXPECT_EQ(runes.sortArr2[3], "全星级");
}

// The info icon lies inside the item, so its tap must open the detail without also toggling the
// selection underneath.
TEST_F(Picker, TheInfoIconOfASelectedItemOpensItsDetailAboveThePicker) {
  openAt(10);
  open(CardChooseType::CARD_MULTY);
  auto* item = itemOf(45);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->image_check_info->visible()) << "shown on selected items only";
  ASSERT_TRUE(tapItem(45));
  // Looked up again after the tap, so that the check does not rest on a pointer from before the
  // selection changed.
  item = itemOf(45);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->image_check_info->visible());
  ASSERT_TRUE(tapped(item->image_check_info));
  auto* info = controllers().cardInfoController;
  // The detail does not open within the tap itself, so the test waits for its window before
  // reading it.
  ASSERT_TRUE(waitFor([&] { return info->view().window().ui() != nullptr; }));
  settle();
  EXPECT_EQ(info->view().state, "NO_BUTTONS");
  EXPECT_TRUE(info->isPop());
  auto* pages = info->view().window().ui()->list_page;
  // The detail gets the tapped card alone, not the picker's list of eight.
  ASSERT_EQ(pages->length(), 1) << "no paging";
  EXPECT_EQ(pages->array()[0].as<tarvek::CardItemVo>()->sId, 45);
  EXPECT_EQ(listed(), "48 47 46 45* 44 43 42 41") << "the tap changed no selection";
  EXPECT_NE(page(), nullptr);
}

// The tutorial reaches for the window before it is opened. That same object must then be the one
// opened, or the listener and the drag lock set on it would be lost.
TEST_F(Picker, TheTutorialsWindowIsTheOpeningsAndItsDragLockLastsUntilTheConfirm) {
  openAt(10);
  PickerUI* early = &picker().view().window();
  int selectHero = 0;
  early->addEventListener("selectHero", [&selectHero](rt::Event&) { ++selectHero; });
  // Set before open(), so the opening must not reset it.
  picker().setCardListDisDrag();
  open(CardChooseType::CARD_MULTY);
  EXPECT_EQ(page(), early);
  ASSERT_TRUE(tapItem(46));
  EXPECT_EQ(selectHero, 1);
  // Starting on the first page makes the next check meaningful: an upward drag would have further
  // pages to move to.
  ASSERT_EQ(list()->pageIndex(), 0);
  driver.drag("list_cards", 0, -400);
  settle();
  EXPECT_EQ(list()->pageIndex(), 0) << "locked";
  confirm();
  open(CardChooseType::CARD_MULTY);
  driver.fling("list_cards", 0, -300);
  settle();
  // The lock belonged to the confirmed window. The second opening never asked for one, so an
  // upward fling moves the list off page 0.
  EXPECT_GT(list()->pageIndex(), 0) << "a new window follows drags again";
}

}  // namespace
}  // namespace pickertest
