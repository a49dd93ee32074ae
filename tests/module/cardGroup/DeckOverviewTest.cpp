// The deck overview as a player taps it: its fetch, the tabs by level, switching groups, the slots, the
// rings, help, back, and another player's lineup as a pop-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/HeroData.h"
#include "extendComponents/UList.h"
#include "layouts/module/alert/VipSimpleAlertUI.h"
#include "layouts/module/main/MainWindowUI.h"
#include "module/alert/AlertView.h"
#include "module/beauty/BeautyController.h"
#include "module/cardGroup/DeckWorld.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/unlock/UnlockController.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/UMenuButton.h"

namespace decktest {
namespace {

// Signs in at a chosen hero level, opens the deck overview against the fake server and compares
// what the page shows with short strings. DeckWorld turns tabs, slots, rings and requests into
// those strings, so one comparison covers a whole row of widgets and its order. Changes to the
// server's answers or to the deck record go in before the call that fetches them, since the page
// is drawn from the fetched data. The log lines, the tutorial events heard and the request list
// grow through a test, so a test clears them or notes their size before the step it measures.
class DeckOverview : public DeckWorld {
protected:
  tarvek::UnlockController& unlock() { return *controllers().unlockController; }
  bool logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(DeckOverview, OpensAfterItsFetchOnTheCurrentGroup) {
  openAt(10);
  // Taken after sign-in, so the list below holds just what opening the overview sends. The
  // comparison covers order as well, and a request without arguments appears as its bare code,
  // like the 901.
  const size_t from = server.requests().size();
  openOverview();
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(201 {"ids":null})", R"(1701 {"ids":null})",
                                                          R"(301 {"ids":null})", "901", R"(401 {"ids":null})"}));
  EXPECT_EQ(mainWindow().shownRecord()->style, "HERO_INFO");
  EXPECT_EQ(groupName(), "卡组1");
  EXPECT_EQ(tabs(), "[1] 2");
  // Card slots open by level 10; rune slots by VIP 1 for the first three.
  EXPECT_EQ(slots(overview()->list_cards), "7 0 0 0 0 0 0 L L L");
  // The fixture's rune 21 fills the first slot, two open ones are empty and the fourth stays
  // locked.
  EXPECT_EQ(slots(overview()->list_runes), "21 0 0 L");
  EXPECT_EQ(overview()->label_beauty_name->text(), "小\n乔");
  EXPECT_FALSE(overview()->box_title->visible());
  EXPECT_FALSE(overview()->image_back->visible());
  EXPECT_FALSE(overview()->label_click_return->visible());
  EXPECT_EQ(rings(), "general rune") << "open slots are free";
  EXPECT_NE(std::find(heard.begin(), heard.end(), "clickHeroButton"), heard.end());
  // Where the tutorial's rectangles expect the three buttons.
  for (auto [button, x] : {std::pair{overview()->btn_config_cards, 7.0}, {overview()->btn_config_runes, 167.0},
                           {overview()->btn_config_harem, 327.0}}) {
    // The position is in stage coordinates and compared exactly: the buttons stand 160 apart, so a
    // layout shift of one pixel on any parent fails here.
    const rt::Point p = button->localToGlobal({0, 0});
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, 868);
  }
  driver.screenshot("deck_overview");
}

TEST_F(DeckOverview, TabsOpenByHeroLevel) {
  openAt(3);
  struct Case {
    int level;
    const char* tabs;
  };
  // 9 and 10 stand on both sides of the second tab's threshold; 20 and 30 are the first levels
  // with three and four tabs.
  for (const Case& c : {Case{3, "[1]"}, Case{9, "[1]"}, Case{10, "[1] 2"}, Case{20, "[1] 2 3"}, Case{30, "[1] 2 3 4"}}) {
    SCOPED_TRACE(c.level);
    rt::Value hero = testsupport::loadJsonFixture("901.json");
    hero.set("level", c.level);
    // The overview asks for 901 each time it opens, so the new level reaches the tabs without
    // another sign-in.
    server.answer(901, hero);
    openOverview();
    EXPECT_EQ(tabs(), c.tabs);
  }
}

TEST_F(DeckOverview, ATabWithCardsBecomesCurrentAndARefusedSwitchStillRefreshes) {
  openAt(10);
  openOverview();
  struct Step {
    int tab;
    bool refused;
    const char* index;
    const char* tabs;
    const char* name;
    const char* cards;
  };
  // The order matters, as each step starts from the group the one before left current. After the
  // refusal in step three the tabs still read "1 [2]", and step four repeats the same tap with
  // success.
  const Step steps[] = {
      {1, false, "1", "1 [2]", "卡组2", "12 0 0 0 0 0 0 L L L"},
      {1, false, "1", "1 [2]", "卡组2", "12 0 0 0 0 0 0 L L L"},  // the current tab again
      {0, true, "0", "1 [2]", "卡组2", "12 0 0 0 0 0 0 L L L"},   // refused: group 2 stays current
      {0, false, "0", "[1] 2", "卡组1", "7 0 0 0 0 0 0 L L L"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.tab) + (s.refused ? " refused" : ""));
    // The failure is used up by this step's 402; the 401 behind it is still answered, and so is
    // the next step's 402.
    if (s.refused) server.fail(402, 1, 1);
    const size_t from = server.requests().size();
    ASSERT_TRUE(tapped(decks().view().tab(s.tab)));
    // A tap sends the zero-based index, then fetches the decks again, whether the switch was
    // accepted, refused or aimed at the group already current.
    EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{std::string(R"(402 {"index":)") + s.index + "}",
                                                            R"(401 {"ids":null})"}));
    EXPECT_EQ(tabs(), s.tabs);
    EXPECT_EQ(groupName(), s.name);
    EXPECT_EQ(slots(overview()->list_cards), s.cards);
    EXPECT_EQ(mainWindow().shownRecord()->window.get(), overview()) << "rebuilt in place";
  }
}

TEST_F(DeckOverview, AnEmptyTabShowsItsSlotsWithoutARequestAndTheRingsKeepTheCurrentGroup) {
  openAt(20);
  // State 2 makes the third tab's ring play; the tap below moves the key on to 3, which stops it.
  unlock().setClickState("BTN_GENERAL_GROUP_3", 2);
  // The third group gets a beauty but no cards, so the test can tell the shown tab's data from the
  // current group's.
  fake->deckRecord()["groups"][2].set("beautyId", 1);
  openOverview();
  EXPECT_EQ(rings(), "general rune group3");
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(decks().view().tab(2)));
  // Saving the key goes out as an 802. A 402 here would mean that an empty group had been made
  // current.
  for (const std::string& r : requestsFrom(from)) EXPECT_EQ(r.substr(0, 4), "802 ") << "nothing but the key's save";
  EXPECT_EQ(tabs(), "1 2 [3]");
  // At level 20 all ten card slots are open, hence no "L" in the row.
  EXPECT_EQ(slots(overview()->list_cards), "0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(overview()->label_beauty_name->text(), "貂\n蝉") << "the shown group's beauty";
  EXPECT_EQ(groupName(), "卡组1");
  EXPECT_EQ(rings(), "general rune") << "the tab's ring stops, the others describe group 1";
  EXPECT_EQ(unlock().getClickState("BTN_GENERAL_GROUP_3"), 3);
  // The tap changed the tab on show and left the current group at 0, where battles and the group
  // name still find it.
  EXPECT_EQ(ModelManager::getCurrentGroupId(), 0);
  driver.screenshot("deck_overview_empty_tab");
}

TEST_F(DeckOverview, SlotTapsOpenTheDetailOrTheVipOffer) {
  openAt(3);
  openOverview();
  // A locked card slot and an open empty one do nothing.
  for (int slot : {9, 1}) {
    ASSERT_TRUE(tapped(overview()->list_cards->items()[slot].get()));
    EXPECT_EQ(mainWindow().shownRecord()->window.get(), overview());
  }
  auto& vip = alerts().view().vipSimpleAlert;
  // The fixture's VIP 1 opens three rune slots, so the one at index 3 is locked and its offer
  // names VIP 2.
  ASSERT_TRUE(tapped(overview()->list_runes->items()[3].get()));
  ASSERT_TRUE(vip.showing());
  EXPECT_EQ(vip().label_content->text(), "VIP2即可立即解锁该锦囊位");
  driver.screenshot("deck_overview_vip_offer");
  // The offer has to go first, so that the next tap lands on the card slot.
  ASSERT_TRUE(tapped(vip().btn_cancel));
  ASSERT_TRUE(tapped(overview()->list_cards->items()[0].get()));
  // The detail window is built after the tap has settled or later, so the test waits for its ui
  // before reading the state and the card.
  ASSERT_TRUE(waitFor([this] { return controllers().cardInfoController->view().window().ui() != nullptr; }));
  EXPECT_EQ(controllers().cardInfoController->view().state, "NO_DISBOARD_BUTTON");
  EXPECT_EQ(controllers().cardInfoController->showVo()->sId, 7);
}

TEST_F(DeckOverview, HelpTellsHowCardsAreDealtAndBackReportsTheTutorialEvent) {
  openAt(3);
  openOverview();
  ASSERT_TRUE(tapped(overview()->btn_help));
  ASSERT_FALSE(alerts().queue().empty());
  EXPECT_EQ(alerts().queue().front().text, "每场战斗优势卡优先发牌,\n其他武将随机发牌.");
  driver.screenshot("deck_overview_help");
  alerts().tap();
  settle();
  // Opening the overview has already reported clickHeroButton; clearing leaves just what the back
  // button reports.
  heard.clear();
  ASSERT_TRUE(tapped(ui().btn_back));
  EXPECT_EQ(heard, std::vector<std::string>{"clickEntryLevel2again"});
  EXPECT_TRUE(homeShown());
  EXPECT_EQ(overview(), nullptr) << "the window is dropped with the page";
}

TEST_F(DeckOverview, ACurrentGroupOutsideTheFourSelectsNoTab) {
  openAt(10);
  // Set before the overview opens, whose 401 brings the record in. Tab indices run from 0 to 3, so
  // 5 matches none.
  fake->deckRecord().set("currentGroup", 5);
  openOverview();
  // No number stands in brackets, yet both tabs for level 10 are shown. The slots below are
  // likewise drawn by level, seven open and three locked, with nothing in them.
  EXPECT_EQ(tabs(), "1 2");
  EXPECT_TRUE(logged("no group 0-3"));
  EXPECT_EQ(slots(overview()->list_cards), "0 0 0 0 0 0 0 L L L");
}

TEST_F(DeckOverview, ALineupPopUpShowsAnotherPlayersDeckAndAnyTapClosesIt) {
  openAt(3);
  // Counted across both passes: the lineup is drawn from the arguments alone and sends no request.
  const size_t from = server.requests().size();
  // The null keeps its place in the row: card 91 stays in the third slot and the second shows as
  // empty.
  const rt::Value cards = testsupport::json(R"([{"id": 90, "configId": 6, "level": 1}, null, {"id": 91, "configId": 4, "level": 0}])");
  const rt::Value runes = testsupport::json(R"([{"id": 95, "configId": 2, "level": 1}])");
  // A lineup may bring an empty list of beauties or no value at all; both must leave the beauty's
  // name blank.
  for (const rt::Value& beautys : {rt::Value::array(), rt::Value()}) {
    decks().showBattleArray("对手", 12, "", cards, runes, beautys);
    ASSERT_TRUE(waitFor([this] { return decks().popHolder() != nullptr; }));
    driver.frame(3);
    // Looked up again in each pass, because the tap at the end of a pass closes the pop-up and its
    // window goes with it.
    OverviewUI* u = overview();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->box_title->visible());
    EXPECT_EQ(u->label_name->text(), "对手");
    EXPECT_EQ(u->label_level->text(), "12");
    EXPECT_FALSE(u->btn_help->visible());
    EXPECT_FALSE(u->box_buttons->visible());
    EXPECT_FALSE(u->box_labels->visible());
    EXPECT_TRUE(u->label_click_return->visible());
    EXPECT_TRUE(u->image_back->visible());
    EXPECT_EQ(u->label_beauty_name->text(), "");
    // Slots open by the lineup's level 12.
    EXPECT_EQ(slots(u->list_cards), "90 0 91 0 0 0 0 0 L L");
    EXPECT_EQ(rings(), "");
    if (beautys.isArray()) driver.screenshot("deck_lineup");
    // The tap is aimed at a filled slot, which on the player's own overview would open the card's
    // detail; here it closes the pop-up.
    ASSERT_TRUE(tapped(u->list_cards->items()[0].get()));
    EXPECT_EQ(decks().popHolder(), nullptr);
    EXPECT_EQ(overview(), nullptr);
    EXPECT_EQ(controllers().cardInfoController->view().window().ui(), nullptr) << "slots take no taps here";
  }
  EXPECT_EQ(requestsFrom(from).size(), 0u);
  EXPECT_TRUE(homeShown());
}

TEST_F(DeckOverview, TheBeautyBoxOpensTheBeautyPageOnceTheFeatureIsOpenAndItsKeyThenGlows) {
  openAt(3);  // no row for the beauties in the level-open table: open from level 0
  openOverview();
  EXPECT_EQ(rings(), "general rune");
  lines.clear();
  ASSERT_TRUE(tapped(overview()->box_beauty));
  ASSERT_TRUE(waitFor([this] { return controllers().beautyController->view().page().isShown() && !loader().isShowing(); }));
  EXPECT_EQ(controllers().beautyController->targetGroup(), 0) << "the beauty screen for the selected tab";
  // The overview is opened a second time because the beauty key reaches state 2 through the visit,
  // and the ring is read from a fresh page.
  openOverview();
  EXPECT_EQ(unlock().getClickState("BTN_BEAUTY"), 2);
  EXPECT_EQ(rings(), "beauty general rune");
}

TEST_F(DeckOverview, ALockedBeautyFeatureOnlyTellsItsLevel) {
  // The table is replaced before sign-in and puts the beauties at level 20, above the hero's 3.
  // The alert's text takes its number from this row.
  server.answer(2200, testsupport::json(R"([{"type": 2, "level": 20, "describe": "美人开放"}])"));
  openAt(3);
  openOverview();
  // Drops the lines logged while opening, so the check after the tap sees only what the tap itself
  // logged.
  lines.clear();
  ASSERT_TRUE(tapped(overview()->btn_config_harem));
  EXPECT_FALSE(logged("beauty page"));
  ASSERT_FALSE(alerts().queue().empty());
  EXPECT_EQ(alerts().queue().front().text, "20级此功能开放");
}

}  // namespace
}  // namespace decktest
