// The competition hub as the home page opens it: each mode's picture and exchange button, the unlock checks
// of its buttons, and the mode kept when the page stack brings the hub back.
#include "../armyBattle/TerritoryScreen.h"
#include "layouts/module/competition/CompetitionUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/competition/CompetitionController.h"
#include "module/learnFight/LearnFightController.h"
#include "module/rankFight/RankFightController.h"
#include "ulvar/core/components/Clip.h"

using territorytest::TerritoryScreen;
using testsupport::json;

namespace {

// Runs on the territory fixture, which supplies signing in, the controllers, the map and the
// driver. What is added here opens the hub through its controller and waits until its page can be
// tapped.
class CompetitionHub : public TerritoryScreen {
protected:
  tarvek::CompetitionController& hub() { return *controllers().competitionController; }
  // Null while the hub has no window, as when another page covers it. Ask for it afresh after a
  // page change instead of keeping the pointer.
  tarvek::CompetitionView::UI* hubPage() { return hub().view().page.ui(); }
  void openHub(const std::string& type) {
    hub().showWindow(type);
    // The null check stands first so that onTop gets a real page. The helper returns void because
    // ASSERT_TRUE can't be used in a function that returns a value.
    ASSERT_TRUE(waitFor([&] { return hubPage() && onTop(hubPage()) && settled(); }));
    driver.frame(2);
  }
};

}  // namespace

TEST_F(CompetitionHub, EachModeShowsItsPictureAndItsExchange) {
  signIn();
  struct Case {
    const char* type;
    int frame;
    bool cultive, general;
  };
  // The order counts: the empty type opened after the loop has to show the last row's picture, so
  // a row added at the end changes the frame expected there.
  const Case cases[] = {{"TYPE_ARMY_BATTLE", 0, false, false},
                        {"TYPE_LEARN_FIGHT", 1, false, true},
                        {"TYPE_RANK_FIGHT", 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    openHub(c.type);
    EXPECT_EQ(hub().type(), c.type);
    EXPECT_EQ(hubPage()->clip_describe->frame(), c.frame);
    EXPECT_EQ(hubPage()->btn_exchange_cultive->visible(), c.cultive);
    EXPECT_EQ(hubPage()->btn_exchange_general->visible(), c.general);
    driver.screenshot(std::string("competition_") + c.type);
  }
  // No kind keeps the last one.
  openHub("");
  EXPECT_EQ(hubPage()->clip_describe->frame(), 2);
}

TEST_F(CompetitionHub, TheArenaButtonsCheckTheUnlockAndSparringsNever) {
  signIn();  // level 3: the arena opens at 10
  openHub("TYPE_RANK_FIGHT");
  // Both buttons are picked up once, before the loop. The second round therefore needs the same
  // page still in place, which the check that the hub stays on top confirms.
  for (auto* button : {hubPage()->btn_enter, hubPage()->btn_exchange_cultive}) {
    // Drops the request codes gathered so far, so that the reading at the end of the round covers
    // this tap alone.
    codes();
    ASSERT_TRUE(driver.tap(*button));
    driver.frame(2);
    EXPECT_EQ(alertText(), "10级此功能开放");
    EXPECT_TRUE(onTop(hubPage())) << "the hub stays";
    EXPECT_FALSE(controllers().rankFightController->view().page().isShown());
    closeAlert();
    settle();
    EXPECT_EQ(codes(), std::vector<int>{}) << "the arena sent its opening";
  }
  // Sparring is open (level 1), and its buttons never ask.
  auto& sparring = *controllers().learnFightController;
  // The first round enters through btn_enter and the second through btn_exchange_general. The hub
  // is opened again in between, since the sparring page lies on top by then.
  for (bool exchange : {false, true}) {
    openHub("TYPE_LEARN_FIGHT");
    ASSERT_TRUE(driver.tap(exchange ? *hubPage()->btn_exchange_general : *hubPage()->btn_enter));
    ASSERT_TRUE(waitFor([&] { return sparring.view().page().ui() && settled(); }));
    EXPECT_FALSE(alerts().alertShowing());
    EXPECT_TRUE(onTop(sparring.view().page().ui()));
  }
}

TEST_F(CompetitionHub, BackFromTheArenaShowsTheArenasHubAgain) {
  // Lowers the arena's unlock to level 1 so that the tap opens it instead of raising the level
  // alert. It is set before signing in.
  server.answer(2200, json(R"([{"type": 7, "level": 1, "describe": "竞技场"}])"));
  signIn();
  auto& arena = *controllers().rankFightController;
  for (bool exchange : {false, true}) {
    SCOPED_TRACE(exchange ? "the exchange" : "the arena");
    openHub("TYPE_RANK_FIGHT");
    ASSERT_TRUE(driver.tap(exchange ? *hubPage()->btn_exchange_cultive : *hubPage()->btn_enter));
    ASSERT_TRUE(waitFor([&] { return arena.view().page().ui() && onTop(arena.view().page().ui()) && settled(); }));
    EXPECT_FALSE(hubPage());
    mainWindow().goBack();
    ASSERT_TRUE(waitFor([&] { return hubPage() && onTop(hubPage()) && settled(); }));
    // Frame 2 with the cultive exchange is the TYPE_RANK_FIGHT look. goBack names no type, so the
    // hub must have kept it.
    EXPECT_EQ(hubPage()->clip_describe->frame(), 2);
    EXPECT_TRUE(hubPage()->btn_exchange_cultive->visible());
    EXPECT_FALSE(hubPage()->btn_exchange_general->visible());
  }
}

TEST_F(CompetitionHub, TheTerritoryHubOpensTheMapAndBackBringsTheHubAgain) {
  signIn();
  openHub("TYPE_ARMY_BATTLE");
  // Empties the list of codes that opening the hub may have left, because the comparison below is
  // exact, in content and in order.
  codes();
  ASSERT_TRUE(driver.tap(*hubPage()->btn_enter));
  ASSERT_TRUE(waitFor([&] { return map().view().page.ui() && onTop(map().view().page.ui()) && settled(); }));
  std::vector<int> sent = codes();
  std::erase(sent, 802);  // the unlock record, saved as the feature is first opened
  EXPECT_EQ(sent, (std::vector<int>{2901, 3001, 2918}));
  EXPECT_FALSE(hubPage()) << "the hub's window is dropped under the map";
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return hubPage() && onTop(hubPage()) && settled(); }));
  EXPECT_FALSE(map().view().page.isShown());
  // Frame 0 with neither exchange button is the TYPE_ARMY_BATTLE look, so the mode outlived the
  // dropped window.
  EXPECT_EQ(hubPage()->clip_describe->frame(), 0);
  EXPECT_FALSE(hubPage()->btn_exchange_cultive->visible());
  EXPECT_FALSE(hubPage()->btn_exchange_general->visible());
}
