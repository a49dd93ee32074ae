// The territory war map as a player meets it: opened as the hub opens it, territories tapped through the
// pixel hit test, against the fixture world over loopback on the virtual clock.
#include <algorithm>
#include <memory>

#include "TerritoryScreen.h"
#include "data/ArmyBattleData.h"
#include "extendComponents/UList.h"
#include "layouts/module/armyBattle/ArmyBattleTimeRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"
#include "support/TestSupport.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextArea.h"
#include "util/ModelManager.h"

using tarvek::ArmyBattleChooseView;
using territorytest::TerritoryScreen;
using testsupport::json;

namespace {

/// The fixture's states as they stand, whatever the clock says.
void answerFixedStates(testsupport::FakeGameServer& server) { server.answer(3001, testsupport::loadJsonFixture("3001.json")); }

// Reads the battle times as the player sees them. The list may hold items that show nothing, so a
// row counts only when it is attached, visible and has data.
std::vector<std::string> timeRows(tarvek::ArmyBattleChooseView::UI& ui) {
  std::vector<std::string> out;
  for (auto& item : ui.list_recently->items()) {
    auto* row = dynamic_cast<tarvek::ArmyBattleChooseView::TimeRow*>(item.get());
    if (row && row->parent() && row->visible() && !row->data.isNullish())
      out.push_back(row->label_name->text() + " " + row->label_time->text());
  }
  return out;
}

}  // namespace

TEST_F(TerritoryScreen, TheChainAsksTheCorpsDetailOnlyInACorps) {
  // Set before signing in, so the slots checked below do not depend on the time of day.
  answerFixedStates(server);
  signIn(9);
  open();
  EXPECT_EQ(codes(), (std::vector<int>{2901, 3001, 2918}));
  // The last request of the chain is 2918, which carries the corps id.
  EXPECT_EQ(lastRequest().args["id"].toInt32(), 9);
  // Slot 7 is closed; every other territory has a state row that draws it.
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(ArmyBattleChooseView::picture(page(), slot)->visible(), slot != 7) << slot;
  // Only the occupied territory shows its occupier.
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(ArmyBattleChooseView::badge(page(), slot)->visible(), slot == 5) << slot;
  EXPECT_EQ(ArmyBattleChooseView::badge(page(), 5)->label_name->text(), "曹魏");
  // Rows run by open time, 20:0 before 21:0, and show no end time.
  EXPECT_EQ(timeRows(page()), (std::vector<std::string>{"五丈原(中) 20:0", "虎牢关(小) 20:0", "赤壁(大) 20:0",
                                                        "街亭(大) 21:0", "定军山(小) 21:0"}));
  driver.screenshot("territory_map");

  // Corps id 0 means no corps. The new 2901 reply brings it in, and the chain then ends after
  // 3001.
  fake->corpsState().set("corpsId", 0);
  open();
  EXPECT_EQ(codes(), (std::vector<int>{2901, 3001}));
}

TEST_F(TerritoryScreen, EachStateAnswersATapAsThePlayersCorpsAllows) {
  rt::Value states = testsupport::loadJsonFixture("3001.json");
  // The array counts from 0 and the slots from 1, so index 8 is slot 9.
  states["territorySet"][8].set("state", 4);  // slot 9: waiting, with nobody bidding
  server.answer(3001, states);
  signIn(9);
  struct Case {
    int slot;
    int corps, rank;
    const char* alert;  // the start of the alert's text; "" for none
    int popUps;         // the windows opened over the map
  };
  // The rows below keep c_str() pointers into this string, so it has to outlive them and stay
  // unchanged.
  const std::string bids = "该领地军团战场将于20:0开放,参加本次军团战战斗的军团为:\n蜀汉,竞价:1500\n曹魏,竞价:1800\n";
  // Slots 1, 5 and 6 turn away a player without a corps before anything else, while 2, 3 and 4
  // answer him too. Rank matters for slot 1, where rank 2 gets the refusal and rank 4 the list.
  const Case cases[] = {
      {6, 9, 4, "该领地暂时无法报名!", 0},
      {6, 0, 0, "您还未加入军团!", 0},
      {1, 9, 4, "", 1},  // the applied-corps list
      {1, 9, 2, "军团职位为大将军或骠骑大将军才可以代表军团报名参加军团战！", 0},
      {1, 0, 0, "您还未加入军团!", 0},
      {2, 9, 4, bids.c_str(), 0},
      {2, 0, 0, bids.c_str(), 0},
      {9, 9, 4, "当前没有军团报名!", 0},
      {3, 9, 4, "", 1},  // the join window
      {3, 0, 0, "", 1},
      {4, 0, 0, "该领地军团战已经开战!", 0},
      {5, 9, 4, "该领地已经被 曹魏 军团占领\n 占领时间将于", 0},
      {5, 0, 0, "您还未加入军团!", 0},
      {7, 9, 4, "", 0},  // closed: its picture is hidden, the press hits nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " corps " + std::to_string(c.corps) + " rank " + std::to_string(c.rank));
    // The corps and rank change on the server first; open() then fetches them, so the tap is
    // judged by this case's values.
    fake->corpsState().set("corpsId", c.corps);
    fake->corpsState().set("militaryRankType", c.rank);
    open();
    tapSlot(c.slot);
    // Only the start is compared, because the occupation text goes on with a running countdown.
    EXPECT_EQ(alertText().substr(0, std::string(c.alert).size()), c.alert);
    EXPECT_EQ(popUps(), c.popUps);
    // Taps are off while anything opened by the tap shows, and on again once it is gone.
    EXPECT_EQ(map().view().mouseEnabled(), !alerts().alertShowing() && c.popUps == 0);
    // Whatever the tap opened is closed here. Left open, it would keep taps off and the next case
    // could not reach the map.
    if (alerts().alertShowing()) closeAlert();
    if (auto* join = map().view().joinWindowIfBuilt()) driver.tap(*join->btn_close);
    if (auto* list = map().view().applyListWindowIfBuilt()) driver.tap(*list->btn_cancel);
    driver.frame(2);
    EXPECT_EQ(popUps(), 0);
    EXPECT_TRUE(map().view().mouseEnabled());
  }
}

TEST_F(TerritoryScreen, TheJoinWindowNamesTheCorpsItHas) {
  rt::Value states = testsupport::loadJsonFixture("3001.json");
  server.answer(3001, states);
  signIn(9);
  struct Case {
    const char* bids;
    bool second, enabled;
    const char* content;
  };
  // A lone bidder has no opponent: the text says it takes the territory at 21:5, five minutes
  // after the opening, and both buttons are off. With three bidders the first two in list order
  // are named, the third is left out, and the buttons are on.
  const Case cases[] = {
      {R"([{"corpsId": 4, "corpsName": "曹魏", "bidAmount": 1800}])", false, false,
       "21:0开战的[定军山(小)]争夺战只有曹魏军团报名参加！该领地将在21:5被曹魏军团占领"},
      {R"([{"corpsId": 4, "corpsName": "曹魏"}, {"corpsId": 5, "corpsName": "东吴"}, {"corpsId": 9, "corpsName": "蜀汉"}])",
       true, true, ""},
  };
  for (const Case& c : cases) {
    // The answer is not registered again, so the test relies on the server seeing this edit of the
    // same value. It has to come before open(), which asks for the states.
    states["territorySet"][2].set("territoryBidUnitList", json(c.bids));
    open();
    tapSlot(3);
    auto* join = map().view().joinWindowIfBuilt();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->label_title->text(), "定军山(小)");
    EXPECT_TRUE(join->item_1->visible());
    EXPECT_EQ(join->item_1->label_name->text(), "曹魏");
    EXPECT_EQ(join->item_2->visible(), c.second);
    // The second name is checked only when its item shows.
    if (c.second) { EXPECT_EQ(join->item_2->label_name->text(), "东吴"); }
    EXPECT_EQ(join->label_content->text(), c.content);
    EXPECT_EQ(join->btn_join->disabled(), !c.enabled);
    EXPECT_EQ(join->btn_watch->disabled(), !c.enabled);
    if (c.second) driver.screenshot("territory_join");
    driver.tap(*join->btn_close);
    driver.frame(2);
  }
}

TEST_F(TerritoryScreen, TheHitTestReadsThePicturesPixelsInSlotOrder) {
  // Every territory drawn and taking taps without an answer (an unknown state), slot 3 closed.
  rt::Value states = testsupport::loadJsonFixture("3001.json");
  // State 99 opens no window or alert, so the taps can follow one another with nothing to close.
  // Index 2 is slot 3, closed by state 1.
  for (size_t i = 0; i < 12; ++i) states["territorySet"][i].set("state", i == 2 ? 1 : 99);
  server.answer(3001, states);
  signIn(9);
  open();
  // Hand-drawn masks: 1 and 2 overlap at (150..200, 150..200); hidden 3 lies over shown 4 at (400..500, 400..500).
  auto mask = [](std::initializer_list<rt::Rect> areas) {
    // The bitmap starts fully transparent and only the given rectangles become opaque. A rectangle
    // is x, y, width, height, so {100, 100, 100, 100} covers 100 to 200 both ways.
    auto bits = std::make_shared<rt::BitmapData>(640, 960, true, 0);
    for (const auto& r : areas) bits->fillRect(r, 0xFF336699);
    return bits;
  };
  // Every picture is emptied first, so slots 5 to 12 have no pixel to hit and cannot answer for
  // the four masks below.
  for (int slot = 1; slot <= 12; ++slot) ArmyBattleChooseView::picture(page(), slot)->setBitmapData(mask({}));
  ArmyBattleChooseView::picture(page(), 1)->setBitmapData(mask({{100, 100, 100, 100}}));
  ArmyBattleChooseView::picture(page(), 2)->setBitmapData(mask({{150, 150, 150, 150}}));
  ArmyBattleChooseView::picture(page(), 3)->setBitmapData(mask({{400, 400, 100, 100}}));
  ArmyBattleChooseView::picture(page(), 4)->setBitmapData(mask({{400, 400, 200, 200}}));
  driver.frame();
  struct Case {
    const char* name;
    rt::Point press, release;
    int tapped;  // the configId handled after the tap; 0 for none
  };
  // A tap counts only when press and release find the same territory. In the first row the release
  // at (190, 190) lies in both 1 and 2, but 1 comes first, so it still matches. At (450, 450)
  // hidden 3 has a pixel: the search ends there without a tap and does not fall through to 4.
  const Case cases[] = {
      {"inside 1 alone", {120, 120}, {190, 190}, 1},
      {"where 1 and 2 overlap, 1 first", {175, 175}, {175, 175}, 1},
      {"2 alone", {250, 250}, {250, 250}, 2},
      {"press on 1, release on 2", {120, 120}, {250, 250}, 0},
      {"press on 1, release off every territory", {120, 120}, {20, 20}, 0},
      {"hidden 3 over shown 4", {450, 450}, {450, 450}, 0},
      {"4 where 3 has no pixel", {550, 550}, {550, 550}, 4},
      {"no territory", {20, 20}, {20, 20}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A press on no territory clears the territory handled.
    tapBetween(onMap(20, 20), onMap(20, 20));
    // The handled territory outlasts a tap, so without this reset a row expecting 0 could see the
    // one left by the row before.
    EXPECT_FALSE(map().handled());
    // The masks use map coordinates, which are converted before the driver presses.
    const rt::Point p = onMap(c.press.x, c.press.y), r = onMap(c.release.x, c.release.y);
    driver.press(p.x, p.y);
    // The glow exists only between press and release, so it is looked for here. After the release
    // no slot may keep it, even when the release lands elsewhere.
    if (c.tapped == 1) { EXPECT_FALSE(ArmyBattleChooseView::picture(page(), 1)->filters().empty()) << "the press glow"; }
    driver.release(r.x, r.y);
    driver.frame();
    // No handled territory is a null result, written as 0 to compare with the table.
    EXPECT_EQ(map().handled() ? map().handled()->configId : 0, c.tapped);
    for (int slot = 1; slot <= 12; ++slot)
      EXPECT_TRUE(ArmyBattleChooseView::picture(page(), slot)->filters().empty()) << "glow left on " << slot;
  }
}

TEST_F(TerritoryScreen, ATerritoryOutsideTheTwelveSlotsIsNotDrawn) {
  // Slot numbers come from matchCode: 13 is one past the last slot, while 2 is an ordinary one
  // that must still be drawn. Opening the map does not ask for 3000, so this answer has to be in
  // place before signIn().
  server.answer(3000, json(R"([{"configId": 1, "lang": "街亭", "matchCode": 13, "territoryScale": 0},
                               {"configId": 2, "lang": "五丈原", "matchCode": 2, "territoryScale": 1}])"));
  answerFixedStates(server);
  signIn();
  open();
  // The fixture has state rows for other territories as well, but without a configuration row they
  // draw nothing.
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(ArmyBattleChooseView::picture(page(), slot)->visible(), slot == 2) << slot;
  EXPECT_FALSE(map().view().getFieldVo(13));
  // The skipped territory leaves a line with its id and slot. It is searched for as a part of a
  // line, so text around it does not matter.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("army battle: territory 1 names slot 13") != std::string::npos;
  }));
}
