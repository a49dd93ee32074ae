// The deck editor as a player uses it: its fetch and places, the slot rules of cards and runes, the cost
// label, the filters of its own set, the view-details image, the detail pop-ups and saving.
#include <gtest/gtest.h>

#include <algorithm>

#include "extendComponents/UList.h"
#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/cardInfo/RuneInfoUI.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/publicComponents/SortBtnUI.h"
#include "module/cardGroup/DeckWorld.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/CardUtils.h"
#include "util/RuneUtils.h"

namespace decktest {
namespace {

using EditorUI = tarvek::module::configCardGroup::ConfigCardGroupUI;

// An opening tag alone: the label closes it right after the used cost, so the limit behind the
// slash stays uncoloured.
constexpr const char* kRed = "<font color='#ff0000'>";
// The bonus of runes 21 and 22 together, 2 + 3. It follows the base limit and is not added into
// it: 30 and +5 stand for a limit of 35.
constexpr const char* kPlus5 = "<font color='#46ff01'>+5</font>";

// Holds the deck editor open over a fake server record. Tests store a group, open the editor, edit
// by taps or through the controller, then compare three strings (slots, carousel entries, cost
// label) and the requests sent.
class DeckEditor : public DeckWorld {
protected:
  DeckEditor() {
    // A cost limit of 30 at every level.
    rt::Value hero = testsupport::loadJsonFixture("900.json");
    // The same limit fills all 40 places, so the level passed to openAt changes which slots are
    // open but not the cost sums. The tests count on 30 plus the rune bonus.
    rt::Value costs = rt::Value::array();
    for (int i = 0; i < 40; ++i) costs.push(30);
    hero.set("maxCost", costs);
    server.answer(900, hero);
    loadPackage(std::string(build::binaryDir) + "/assets/alert.pkg");
    // Past every tutorial list a save could start.
    fake->setRecord(kAccount, "guide",
                    testsupport::json(R"(["fightguide","mapguide","firstFightOver","secondLevelOver","returnLevel"])"));
  }
  // CardUtils and RuneUtils are single instances that outlast a test. Without this reset the
  // country filter chosen in one test would still narrow the carousel in the next. The members
  // ending in 2 are the editor's own set; the picker's set is left as it is.
  void TearDown() override {
    // The filter sets live for the app: every test starts from the defaults.
    for (tarvek::ItemSortState* s : {static_cast<tarvek::ItemSortState*>(&tarvek::CardUtils::instance()),
                                    static_cast<tarvek::ItemSortState*>(&tarvek::RuneUtils::instance())}) {
      for (size_t i = 2; i <= 4; ++i) s->setSortState2(i, "");
      s->countryIndex2 = s->starIndex2 = s->sortIndex2 = 1;
      s->countrySkin2 = s->starSkin2 = s->sortSkin2 = "";
    }
  }
  tarvek::ConfigCardGroupController& editor() { return *controllers().configCardGroupController; }
  // Null when the editor has no window, which the tests use as the sign that a save has led away
  // from it.
  EditorUI* page() { return editor().view().window().ui(); }
  /// Stores group `index` with these cards and runes before the editor fetches it.
  void setGroup(int index, const char* cards, const char* runes, int beauty = 0) {
    // Writes into the fake server's record, not into the client's data, so it takes effect with
    // the fetch made on opening. The beauty id can't be edited in these tests; it is there to be
    // found unchanged in the save request.
    fake->deckRecord()["groups"].setAt(static_cast<size_t>(index),
                                        rt::Value::object({{"cards", testsupport::json(cards)},
                                                           {"runes", testsupport::json(runes)},
                                                           {"beautyId", beauty}}));
  }
  void openEditor(bool cards, int index) {
    if (cards) editor().showWindow(index);
    else editor().showRuneWindow(index);
    // A page pointer alone is not enough: the window must also be the one the main window shows,
    // and the loader must be gone, before taps can be expected to reach the page.
    ASSERT_TRUE(waitFor([this] { return page() && mainWindow().shownRecord() &&
                                        mainWindow().shownRecord()->window.get() == page() && !loader().isShowing(); }));
    settle();
  }
  // One word per slot: an instance id, 0 for an open empty slot, L for a locked one. At level 10 a
  // card deck reads as seven open slots and three L.
  std::string editorSlots() { return slots(editor().view().slotList()); }
  std::string cost() { return page()->label_cost->text(); }
  /// The carousel's entries by instance id, a selected one with "*".
  std::string entries() {
    std::string out;
    for (const auto& r : page()->list_scale->simulateArray()) {
      auto vo = r->data.as<tarvek::CardItemVo>();
      out += (out.empty() ? "" : " ") + std::to_string(vo->sId) + (vo->selected ? "*" : "");
      // Selection is held twice, on the carousel record and on the card data. Each reading of the
      // entries also checks that the two agree, so the tests need no separate check.
      EXPECT_EQ(r->selected, vo->selected) << "the record follows its entry";
    }
    return out;
  }
  /// Focuses the entry of the instance and taps it.
  bool tapEntry(int sId) {
    // The list is first moved to the entry and given three frames, and only then is the record
    // asked for its item, which may be missing. False means the id is not listed, for instance
    // when filtered out, or that no item could be tapped. Tapping an entry already in a slot takes
    // it out.
    auto* list = page()->list_scale;
    const auto& recs = list->simulateArray();
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i]->data.as<tarvek::CardItemVo>()->sId != sId) continue;
      list->setPageIndex(static_cast<int>(i));
      driver.frame(3);
      auto item = recs[i]->item;
      if (!item) return false;
      const bool reached = driver.tap(*item);
      settle();
      return reached;
    }
    return false;
  }
  /// The card face the carousel shows the entry of the instance on.
  tarvek::module::publicComponents::CardItemRendererUI* entryFace(int sId) {
    // Gives null when the id is not listed, when the record has no item, or when the item is of
    // another class, since dynamic_cast turns the last two into null.
    for (const auto& r : page()->list_scale->simulateArray())
      if (r->data.as<tarvek::CardItemVo>()->sId == sId)
        return dynamic_cast<tarvek::module::publicComponents::CardItemRendererUI*>(r->item.get());
    return nullptr;
  }
  // Counts from 0, while the remarks in the tests speak of slot 1 onwards.
  ulvar::UItemRenderer* slotItem(int i) { return editor().view().slotList()->items()[static_cast<size_t>(i)].get(); }
  // Reads the oldest alert in the queue, and an empty string when there is none. Tables can thus
  // write "" for a step that should raise no alert, provided earlier alerts were closed.
  std::string alertText() { return alerts().queue().empty() ? "" : alerts().queue().front().text; }
  void closeAlerts() {
    // Loops because more than one alert can be queued. With none showing it just settles, so
    // callers need not ask first.
    while (alerts().alertShowing()) {
      alerts().tap();
      driver.frame(2);
    }
    settle();
  }
};

TEST_F(DeckEditor, OpensAfterItsFetchWithTheSlotsTheCarouselAndItsPlaces) {
  openAt(10);
  // Marks where the request log stands, so that requestsFrom leaves out what signing in and
  // earlier steps sent.
  const size_t from = server.requests().size();
  openEditor(true, 0);
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(201 {"ids":null})", R"(301 {"ids":null})",
                                                          R"(401 {"ids":null})"}));
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL_NONE");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "clickSetHeroButton"), heard.end());
  EXPECT_EQ(editorSlots(), "7 0 0 0 0 0 0 L L L");
  EXPECT_EQ(entries(), "18 17 16 15 12 7*");
  EXPECT_TRUE(page()->box_cost->visible());
  EXPECT_FALSE(page()->box_runes->visible());
  // Card 7 costs 12. The rune bonus of 2 is shown beside the base limit of 30, so the deck may
  // cost up to 32.
  EXPECT_EQ(cost(), "12/30<font color='#46ff01'>+2</font>");
  driver.advance(200);
  EXPECT_TRUE(page()->image_check_info->visible());
  EXPECT_EQ(page()->image_check_info->x(), 169);
  EXPECT_EQ(page()->image_check_info->alpha(), 1);
  // Where the tutorial's rectangles expect the save button and the carousel.
  EXPECT_EQ(page()->btn_save->localToGlobal({0, 0}).x, 7);
  EXPECT_EQ(page()->btn_save->localToGlobal({0, 0}).y, 868);
  EXPECT_EQ(page()->list_scale->localToGlobal({0, 0}).x, 213);
  EXPECT_EQ(page()->list_scale->localToGlobal({0, 0}).y, 501);
  driver.screenshot("deck_editor_cards");
}

TEST_F(DeckEditor, CardsGoIntoTheFirstFreeOpenSlotAndOutAgain) {
  setGroup(0, "[7, 0, 15, 0, 0, 0, 0, 0, 0, 0]", "[0, 0, 0, 0]");
  openAt(3);  // card slots 1-4 open
  openEditor(true, 0);
  EXPECT_EQ(editorSlots(), "7 0 15 0 L L L L L L");
  int clickHero = 0;
  page()->addEventListener("clickHero", [&clickHero](rt::Event&) { ++clickHero; });
  // Slots 2 and 4 are free, so card 12 must land in 2 and the next one, 16, in 4. Card 17 then
  // finds nothing but locked slots and stays unselected in the carousel.
  ASSERT_TRUE(tapEntry(12));
  EXPECT_EQ(editorSlots(), "7 12 15 0 L L L L L L") << "slot 2, between the filled ones";
  EXPECT_EQ(clickHero, 1) << "told on the editor's window, where the tutorial listens";
  driver.advance(100);
  EXPECT_TRUE(entryFace(12)->image_selected->visible()) << "the carousel marks what sits in a slot";
  ASSERT_TRUE(tapEntry(16));
  EXPECT_EQ(editorSlots(), "7 12 15 16 L L L L L L");
  ASSERT_TRUE(tapEntry(17));
  EXPECT_EQ(editorSlots(), "7 12 15 16 L L L L L L") << "a locked slot is never filled";
  EXPECT_EQ(entries(), "18 17 16* 15* 12* 7*");
  // The first argument is the instance id, the second the configuration id. All four open slots
  // are full here, so this call would change nothing even without the check for duplicates.
  editor().putIn(7, 1);
  EXPECT_EQ(editorSlots(), "7 12 15 16 L L L L L L");
  // Slot 2 becomes a gap and the cards behind it keep their places. Gaps are closed up later, in
  // the save request.
  ASSERT_TRUE(tapEntry(12));  // selected: out
  EXPECT_EQ(editorSlots(), "7 0 15 16 L L L L L L");
  EXPECT_EQ(entries(), "18 17 16* 15* 12 7*");
  // Now slot 2 is free, so fullness can't be what stops card 7. The log line looked for below
  // shows that the duplicate check did.
  editor().putIn(7, 1);
  EXPECT_EQ(editorSlots(), "7 0 15 16 L L L L L L") << "an id already in a slot goes in no second time";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("already sits") != std::string::npos; }));
  driver.screenshot("deck_editor_cards_edited");
}

TEST_F(DeckEditor, TheCostLabelShowsTheLimitWithTheRuneBonusAndACostAtTheLimitSaves) {
  openAt(10);
  struct Case {
    const char* cards;
    std::string label;
    bool saves;
  };
  // With runes 21 and 22 the limit is 30 + 2 + 3 = 35. Card 16 costs 13, which gives 12 + 10 + 13
  // = 35, exactly allowed; card 18 costs 14, which gives 36 and turns the used cost red.
  const Case cases[] = {
      {"[7, 12, 17, 0, 0, 0, 0, 0, 0, 0]", "33/30" + std::string(kPlus5), true},            // 12+10+11 within 35
      {"[7, 12, 16, 0, 0, 0, 0, 0, 0, 0]", "35/30" + std::string(kPlus5), true},            // the limit itself
      {"[7, 12, 18, 0, 0, 0, 0, 0, 0, 0]", std::string(kRed) + "36</font>/30" + kPlus5, false},  // 12+10+14
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    // The group is stored and fetched anew in each round, so no case depends on the deck the one
    // before it saved.
    setGroup(0, c.cards, "[21, 22, 0, 0]");
    openEditor(true, 0);
    EXPECT_EQ(cost(), c.label);
    if (!c.saves) driver.screenshot("deck_editor_cost_over");
    const size_t from = server.requests().size();
    ASSERT_TRUE(tapped(page()->btn_save));
    if (c.saves) {
      const auto sent = requestsFrom(from);
      ASSERT_GE(sent.size(), 3u);
      EXPECT_EQ(sent[0].substr(0, 4), "403 ");
      EXPECT_EQ(page(), nullptr) << "saved and gone back";
    } else {
      EXPECT_EQ(alertText(), "COST不足,提升英雄等级可增加COST值!");
      // The cost is checked before anything goes out: a refused deck leaves no request, not even
      // the first one.
      EXPECT_TRUE(requestsFrom(from).empty());
      closeAlerts();
    }
  }
}

TEST_F(DeckEditor, RunesFollowTheSameRuneAndTheCostRules) {
  // Cards 7, 12 and 17 cost 33 against 30 + the stored runes' 2 + 3.
  setGroup(0, "[7, 12, 17, 0, 0, 0, 0, 0, 0, 0]", "[21, 22, 0, 0]");
  openAt(10);
  openEditor(false, 0);
  EXPECT_TRUE(page()->box_runes->visible());
  EXPECT_FALSE(page()->box_cost->visible());
  EXPECT_EQ(editorSlots(), "21 22 0 L");
  EXPECT_EQ(entries(), "25 24 23 22* 21*");
  driver.screenshot("deck_editor_runes");
  struct Step {
    const char* what;
    int id;
    bool in;
    const char* alert;
    const char* slots;
  };
  // The steps share one open page, so each starts from the slots of the row above. Runes 21, 22
  // and 23 add 2, 3 and 1, and the cards cost 33. Taking 22 out of 21 and 22 leaves 32, which is
  // refused; with 23 in as well it leaves 33, which is enough. Taking 21 out needs 22 and 23 to
  // stay: 30 + 3 + 1 = 34.
  const Step steps[] = {
      {"a second fire rune", 25, true, "一个卡组内同一个锦囊只能放置一个", "21 22 0 L"},
      {"out with 3 of the bonus: 33 > 32", 22, false, "卸下后cost不足，请先调整武将。", "21 22 0 L"},
      {"a rune put in counts", 23, true, "", "21 22 23 L"},
      {"now 33 > 33 is false", 22, false, "", "21 0 23 L"},
      {"no slot free after this one", 24, true, "", "21 24 23 L"},
      {"no added cost: always out", 24, false, "", "21 0 23 L"},
      {"the first fire rune out: 33 > 31", 21, false, "卸下后cost不足，请先调整武将。", "21 0 23 L"},
      {"the water rune back", 22, true, "", "21 22 23 L"},
      {"now the first fire rune comes out", 21, false, "", "0 22 23 L"},
      {"the second goes in then", 25, true, "", "25 22 23 L"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    // The configuration id is what tells that runes 21 and 25 are the same rune under two instance
    // ids, so it must come from the model and not be made up. Taking out needs the instance id
    // alone.
    if (st.in) editor().putIn(st.id, ModelManager::getRuneItemVo(st.id)->configId);
    else editor().takeOut(st.id);
    settle();
    EXPECT_EQ(alertText(), st.alert);
    EXPECT_EQ(editorSlots(), st.slots);
    // Alerts are read from the front of the queue, so one left open here would be taken for the
    // next step's.
    closeAlerts();
  }
  // The runes go out as the slots hold them, the cards as the group stores them.
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_save));
  const auto sent = requestsFrom(from);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], R"(403 {"index":0,"cards":[7,12,17],"runes":[25,22,23],"beautyId":0})");
}

TEST_F(DeckEditor, SavingSendsTheGroupWholeRefreshesMakesItCurrentAndGoesBack) {
  // Cards 12, 15 and 16 cost 31 against 30 + rune 23's 1.
  setGroup(1, "[12, 15, 16, 0, 0, 0, 0, 0, 0, 0]", "[23, 0, 0, 0]");
  // Replaces the fixture's guide record with one lacking "returnLevel", so that this one list is
  // still to be started by the save. It has to be in place before openAt.
  fake->setRecord(kAccount, "guide", testsupport::json(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])"));
  openAt(10);
  // The editor is reached through the overview this time, so that the save has a page to go back
  // to. Tab 1 is the second group, counted from 0.
  decks().showWindow();
  ASSERT_TRUE(waitFor([this] { return overview() && !loader().isShowing(); }));
  settle();
  ASSERT_TRUE(tapped(decks().view().tab(1)));
  ASSERT_TRUE(tapped(overview()->btn_config_cards));
  ASSERT_TRUE(waitFor([this] { return page() != nullptr && !loader().isShowing(); }));
  settle();
  EXPECT_EQ(editorSlots(), "12 15 16 0 0 0 0 L L L");
  ASSERT_TRUE(tapEntry(15));  // out: the card behind it moves forward in the request
  EXPECT_EQ(editorSlots(), "12 0 16 0 0 0 0 L L L");
  // Set only now because opening the editor sends a 401 of its own, which should succeed.
  server.fail(401, 1, 1);  // the refresh refused: the 402 goes out all the same
  // Forgets the events heard on the way here, so that the front of the list is the first one after
  // the save.
  heard.clear();
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_save));
  ASSERT_TRUE(waitFor([this] { return overview() != nullptr && !loader().isShowing(); }));
  settle();
  const auto sent = requestsFrom(from);
  ASSERT_GE(sent.size(), 3u);
  // Only the first three requests are compared, as the overview sends its own fetches once it is
  // back. The order is save, refresh, then make current.
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3),
            (std::vector<std::string>{R"(403 {"index":1,"cards":[12,16],"runes":[23],"beautyId":0})",
                                      R"(401 {"ids":null})", R"(402 {"index":1})"}));
  EXPECT_EQ(heard.front(), "saveHeroEnd");
  // Asked for, it waits for the deck overview over the stage list, where its back step leads.
  EXPECT_EQ(controllers().guideContriller->waitingLists(), std::vector<std::string>{"returnLevel"})
      << "the hero is at level 3 or more";
  EXPECT_EQ(page(), nullptr);
  // The gap left by card 15 is gone: the request carried 12 and 16 without the zero between them,
  // and the overview shows what was stored from it.
  EXPECT_EQ(slots(overview()->list_cards), "12 16 0 0 0 0 0 L L L") << "the overview fetched the deck anew";
  EXPECT_EQ(groupName(), "卡组2");
}

TEST_F(DeckEditor, RefusedSavesKeepThePageAndItsEdits) {
  setGroup(0, "[7, 0, 0, 0, 0, 0, 0, 0, 0, 0]", "[21, 0, 0, 0]", 3);
  openAt(10);
  struct Case {
    const char* what;
    bool cards;
    int group;
    std::function<void()> edit;
    std::string alert;
    std::vector<std::string> sent;
  };
  // Edits run after the editor is open, since opening fetches the group again. That is why the
  // third case still has card 7, taken out but not saved in the first, and sends 7 and 12. Its
  // edit also arms the refusal, so the 403 it meets is this save's.
  const Case cases[] = {
      {"no card left", true, 0, [this] { editor().takeOut(7); }, "卡组编成需要至少一张卡牌!", {}},
      {"runes of a group without cards", false, 2, [this] { editor().putIn(23, 3); }, "卡组编成需要至少一张卡牌!", {}},
      {"the server refuses", true, 0, [this] { server.fail(403, 1, 1), editor().putIn(12, 2); }, "",
       {R"(403 {"index":0,"cards":[7,12],"runes":[21],"beautyId":3})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openEditor(c.cards, c.group);
    c.edit();
    // Read after the edit, so the comparison at the end asks for the edited slots, not the stored
    // ones.
    const std::string before = editorSlots();
    const size_t from = server.requests().size();
    ASSERT_TRUE(tapped(page()->btn_save));
    // An empty alert here means that the text is not compared, not that no alert may appear.
    if (!c.alert.empty()) {
      EXPECT_EQ(alertText(), c.alert);
    }
    EXPECT_EQ(requestsFrom(from), c.sent);
    closeAlerts();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(mainWindow().shownRecord()->window.get(), page());
    EXPECT_EQ(editorSlots(), before);
    EXPECT_FALSE(loader().isShowing());
  }
}

TEST_F(DeckEditor, FiltersOfTheirOwnSetNarrowTheCarouselAndSurviveReopening) {
  openAt(10);
  openEditor(true, 0);
  ASSERT_TRUE(tapped(page()->btn_all_contry));
  ASSERT_TRUE(driver.tap("btn_wei"));
  settle();
  // Card 7 still sits in slot 1 but is no longer listed, so it can't be taken out through the
  // carousel. The detail pop-up opened from the slot is the way left.
  EXPECT_EQ(entries(), "16") << "the one card of 魏";
  EXPECT_EQ(page()->btn_all_contry->label_name->text(), "魏国");
  EXPECT_EQ(page()->btn_all_contry->image_icon->url(), "png.alert.menubtn_魏");
  EXPECT_EQ(tarvek::CardUtils::instance().countryIndex2, 2);
  EXPECT_EQ(tarvek::CardUtils::instance().countryIndex, 1) << "the picker's set is another";
  // The slot of a card the filter hides is still cleared from its detail pop-up.
  ASSERT_TRUE(tapped(slotItem(0)));
  auto* info = controllers().cardInfoController;
  ASSERT_TRUE(waitFor([&] { return info->view().window().ui() != nullptr; }));
  settle();
  // Opened from a filled slot the pop-up is in the state for taking out; opened from the carousel
  // image, as in the next test, it is in CONFIG_UP_DOWN and offers putting in.
  EXPECT_EQ(info->view().state, "CONFIG_DOWN");
  ASSERT_TRUE(tapped(info->view().window().ui()->btn_disboard));
  EXPECT_EQ(editorSlots(), "0 0 0 0 0 0 0 L L L");
  // Nothing was saved in between. The filter returns because it is held by CardUtils and not by
  // the page.
  openEditor(true, 0);
  EXPECT_EQ(entries(), "16");
  EXPECT_EQ(page()->btn_all_contry->label_name->text(), "魏国");
  ASSERT_TRUE(tapped(page()->btn_all_star));
  ASSERT_TRUE(driver.tap("btn_3"));
  settle();
  EXPECT_EQ(entries(), "") << "no three-star card of 魏";
  driver.advance(200);  // its fade-out
  EXPECT_FALSE(page()->image_check_info->visible());
  const size_t from = server.requests().size();
  // The x is the image's 169 plus 100, a point inside it. Neither a pop-up nor a request may
  // follow, which shows that the hidden image takes no taps.
  driver.tapAt(169 + 100, 240 + 454 + 19);  // where the image stood
  settle();
  EXPECT_EQ(info->view().window().ui(), nullptr);
  EXPECT_EQ(requestsFrom(from).size(), 0u);
}

TEST_F(DeckEditor, TheViewDetailsImageFollowsTheCarouselAndOpensTheDetailWithPutIn) {
  openAt(10);
  openEditor(true, 0);
  auto* image = page()->image_check_info;
  auto* list = page()->list_scale;
  driver.advance(200);
  ASSERT_TRUE(image->visible());
  // Index 2 is the third entry of 18 17 16 15 12 7, so the detail must open on card 16.
  list->moveToIndex(2);
  driver.frame(1);
  // The image is looked at twice: early in the move, when it must be hidden, and after a further
  // 500, when the list has come to rest and the image is back in its place.
  driver.advance(150);
  EXPECT_FALSE(image->visible()) << "hidden while the carousel moves";
  driver.advance(500);
  driver.frame(2);
  EXPECT_EQ(list->pageIndex(), 2);
  EXPECT_TRUE(image->visible());
  EXPECT_EQ(image->x(), 169);
  ASSERT_TRUE(tapped(image));
  auto* info = controllers().cardInfoController;
  ASSERT_TRUE(waitFor([&] { return info->view().window().ui() != nullptr; }));
  settle();
  EXPECT_EQ(info->view().state, "CONFIG_UP_DOWN");
  EXPECT_EQ(info->view().getSelectedVo()->sId, 16);
  driver.screenshot("deck_editor_detail");
  ASSERT_TRUE(tapped(info->view().window().ui()->btn_go_into));
  // Putting in from the pop-up follows the same rule as a tap on the entry: the card takes the
  // first free slot, here the second.
  EXPECT_EQ(editorSlots(), "7 16 0 0 0 0 0 L L L");
  EXPECT_EQ(entries(), "18 17 16* 15 12 7*");
}

TEST_F(DeckEditor, ADragLockLastsUntilTheNextOpening) {
  openAt(10);
  openEditor(true, 0);
  editor().setCardListDisDrag();
  driver.drag("list_scale", -300, 0);
  driver.advance(800);
  driver.frame(3);
  EXPECT_EQ(page()->list_scale->pageIndex(), 0);
  // Opening again lifts the lock. The same drag then has to turn the page, which proves that the
  // lock, and not too short a drag, held the list at 0 before.
  openEditor(true, 0);
  driver.drag("list_scale", -300, 0);
  driver.advance(800);
  driver.frame(3);
  EXPECT_GT(page()->list_scale->pageIndex(), 0);
}

}  // namespace
}  // namespace decktest
