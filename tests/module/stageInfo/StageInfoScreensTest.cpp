// The stage detail as a player reaches it from the stage list of the fixture campaign: its drawing after the
// stage-before story, the battle for the next condition and what follows a win or a loss, and the explore
// window's fight again and sweep, with the hand-over to the robber screen and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FightData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/fight/FightResultUI.h"
#include "layouts/module/map/MapStageItemRendererUI.h"
#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoUI.h"
#include "layouts/module/stageInfo/StageInfoWipeOutUI.h"
#include "layouts/module/store/StoreUI.h"
#include "module/fight/BattleRun.h"
#include "module/fight/FightController.h"
#include "module/fight/FightStrategy.h"
#include "module/fight/player/BattleUI.h"
#include "module/guide/GuideEvent.h"
#include "module/main/MainWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/map/MapController.h"
#include "module/robbersTurnUp/RobbersTurnUpController.h"
#include "layouts/module/robbersTurnUp/RobbersTurnUpUI.h"
#include "module/stageInfo/StageInfoController.h"
#include "module/store/StoreController.h"
#include "module/story/StoryController.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "support/FakeBattleServer.h"
#include "support/Screens.h"
#include "ulvar/core/components/FrameClip.h"

namespace {

using tarvek::MapStageItemRendererVo;
using tarvek::module::map::MapStageItemRendererUI;
using tarvek::module::stageInfo::StageInfoItemRendererUI;

// Drives the real screens against a fake server: the tests change the fake's campaign, tap their
// way through the pages, then check widgets, alerts and the codes requested. The page getters
// return null while a page is not up, so helpers wait on them before use. The navigation helpers
// use ASSERT, which leaves the helper but not the calling test.
class StageScreens : public maintest::MainWorld {
protected:
  StageScreens() {
    // Automatic play opens at level 3 (feature 12), the fixture hero's level: battles are played out by it.
    rt::Value open = testsupport::loadJsonFixture("2200.json");
    open.push(testsupport::json(R"({"type": 12, "level": 3, "describe": "自动战斗"})"));
    open.push(testsupport::json(R"({"type": 11, "level": 1, "describe": "探索"})"));
    // Set in the constructor, so it is in place before any test opens the main window. A test that
    // needs other levels answers 2200 again before openMain, as the one with explore at level 20
    // does.
    server.answer(2200, open);
    // Midway through chapter 1: stage 1 passed once and invaded, stage 2 open.
    fake->campaign(kAccount) = testsupport::loadJsonFixture("campaign/invaded.json");
  }
  tarvek::MapController& map() { return *controllers().mapController; }
  tarvek::StageInfoController& info() { return *controllers().stageInfoController; }
  tarvek::module::map::MapStagesUI* stages() { return map().view().stagePage().ui(); }
  tarvek::module::stageInfo::StageInfoUI* detail() { return info().view().page().ui(); }
  tarvek::module::stageInfo::StageInfoWipeOutUI* explore() { return info().view().wipeOut(); }
  // The listener keeps the pointer and not a copy of the text, so e must outlive the window; the
  // GuideEvent constants do. Events pile up in one vector in the order they fire, and a test with
  // several cases clears it between them.
  void listen(const char* e) {
    windows().getAlertWindowLayer()->addEventListener(e, [this, e](rt::Event&) { events.push_back(e); });
  }
  /// Home → the chapter list → chapter 1's stage list.
  void openStages() {
    openMain();
    goStages();
  }
  /// From the home page to chapter 1's stage list.
  void goStages() {
    // Starts from the home page, because the fight button belongs to its menu. A test that is deep
    // in other pages has to go home first.
    ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_fight));
    ASSERT_TRUE(waitFor([&] { return map().view().chapterPage().ui() && settled(); }));
    driver.frame(3);
    // Found first: the tap leaves the chapter list, whose rows go back to their pool.
    ulvar::ComponentPtr first;
    // Looks the row up by its configId and not by its place, so the order of the chapter list does
    // not matter. Holding a ComponentPtr keeps the row alive during the tap.
    for (const auto& r : map().view().chapterPage().ui()->list_chapter->items())
      if (r->data.as<tarvek::MapItemRendererVo>() && r->data.as<tarvek::MapItemRendererVo>()->configId == 1) first = r;
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver.tap(*first));
    // Entering the chapter may or may not start a story, so either outcome is accepted before the
    // stage list is required on top.
    tapThroughStories([&] { return onTop(stages()); });
    ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
    driver.frame(3);
  }
  /// Taps through any story showing until the predicate holds.
  void tapThroughStories(const std::function<bool()>& done) {
    // Waits for whichever comes first, a story or the wanted page. Without this the loop below
    // could look before the story has started and leave it standing over the page.
    waitFor([&] { return controllers().storyController->isShowing() || done(); });
    // The bound of 20 taps keeps a story that does not end from hanging the run; the caller's own
    // wait then reports the failure.
    for (int i = 0; i < 20 && controllers().storyController->isShowing(); ++i) {
      waitFor([&] { return settled(); });
      driver.frame(3);
      driver.tap("box_all");
      driver.advance(300);
    }
  }
  // Gives null while the stage list is not up or the stage has no displayed row. The parent and
  // visibility checks pass over items that are in the list's collection but not on show, which
  // could not be tapped.
  MapStageItemRendererUI* stageRow(int32_t id) {
    if (!stages()) return nullptr;
    for (const auto& r : stages()->list_stages->items()) {
      auto vo = r->data.as<MapStageItemRendererVo>();
      if (vo && vo->configId == id && r->parent() && r->visible()) return dynamic_cast<MapStageItemRendererUI*>(r.get());
    }
    return nullptr;
  }
  /// Taps the stage on the list and through its stage-before story to its detail.
  void openDetail(int32_t id) {
    // The stage list must be on top already. Opening a detail fetches the progress anew, so
    // changes made to the fake's campaign before this call are what the detail shows.
    ASSERT_NE(stageRow(id), nullptr);
    ASSERT_TRUE(driver.tap(*stageRow(id)));
    tapThroughStories([&] { return onTop(detail()); });
    ASSERT_TRUE(waitFor([&] { return onTop(detail()) && settled(); }));
    driver.frame(3);
  }
  // Finds the i-th displayed condition. The counter stands last in the && chain, so a row that is
  // detached, hidden or without data does not advance it: conditionRow(1) is the second row on
  // show, whatever lies between.
  StageInfoItemRendererUI* conditionRow(size_t i) {
    size_t n = 0;
    for (const auto& r : detail()->list_info->items())
      if (r->parent() && r->visible() && r->data.as<tarvek::StageInfoItemRendererVo>() && n++ == i)
        return dynamic_cast<StageInfoItemRendererUI*>(r.get());
    return nullptr;
  }
  // Tests take the size of this list before a tap and expect one more after it, so earlier alerts
  // do not disturb the check.
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  // Makes a new runner on each call around the current fight controller, with this class's
  // waitFor, so it holds nothing between battles.
  maintest::BattleRun battle() {
    return maintest::BattleRun(*controllers().fightController, loader(), driver,
                               [this](const std::function<bool()>& p) { return waitFor(p); });
  }
  /// Plays the open battle out on automatic play up to its result window.
  bool playToResult() { return battle().toResult(true); }
  void closeResult() { battle().closeResult(); }
  /// Taps the screen's middle (reward cards, stories) until the predicate holds or taps run out.
  bool tapUntil(const std::function<bool()>& done, int taps = 40) {
    // The predicate is asked up to twice a round and once more at the end, so it may gather state
    // as it goes but must bear repeated calls. It is asked before the first tap, so nothing is
    // tapped if it holds already.
    for (int i = 0; i < taps && !done(); ++i) {
      waitFor([&] { return settled(); });
      driver.frame(3);
      driver.advance(200);
      // Asked again after the waiting, as the wanted page may have come up meanwhile and the tap
      // would then land on it, perhaps pressing something there.
      if (done()) break;
      if (controllers().storyController->isShowing()) driver.tap("box_all");
      else driver.tapAt(320, 480);
    }
    return done();
  }
  /// A loss instead of the recorded win for the battle just handed out.
  void makeItALoss(const std::string& fightId) {
    // Starts from a campaign battle and replaces its result alone. It is filed under the fight's
    // id, so it can be called once the id is known, and must be before the battle is played out.
    auto b = testsupport::FakeBattleServer::campaign(fightId, -712);
    b.result = testsupport::loadJsonFixture("-715.json");
    server.battles().add(b);
  }

  std::vector<std::string> events;
};

TEST_F(StageScreens, TheButtonsFollowTheConditionPassedLast) {
  struct Case {
    const char* name;
    std::vector<bool> flags;
    bool battle, search;
    const char* condition;
  };
  // The battle button goes off when no condition is left to fight for, and the search button comes
  // on with the first condition passed. The middle case is the one where both are on.
  const Case cases[] = {{"none passed", {false, false, false}, true, false, "战斗胜利"},
                        {"the first passed", {true, false, false}, true, true, "5回合内胜利"},
                        {"all passed", {true, true, true}, false, true, ""}};
  openStages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Value flags = fake->campaign(kAccount)[0]["mapBattles"][1]["mapClashsPass"];
    for (size_t i = 0; i < 3; ++i) flags.setAt(i, c.flags[i]);
    // The detail asks for 701 as it opens, which brings the flags just set to the client without
    // leaving the stage list.
    openDetail(2);
    EXPECT_EQ(detail()->btn_battle->disabled(), !c.battle);
    EXPECT_EQ(detail()->btn_search->disabled(), !c.search);
    EXPECT_EQ(info().stageVo()->condition, c.condition);
    EXPECT_EQ(detail()->label_name->text(), "广宗");
    EXPECT_EQ(detail()->label_action->text(), "4");
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_NE(conditionRow(i), nullptr);
      EXPECT_EQ(conditionRow(i)->image_done->visible(), c.flags[i]) << i;
      // Row 1 alone has a chest, and it goes once that condition is passed, so the last case
      // expects no chest at all.
      EXPECT_EQ(conditionRow(i)->image_box->visible(), i == 1 && !c.flags[i]) << "the chest of row " << i;
      EXPECT_EQ(conditionRow(i)->clip_flag->frame(), static_cast<int>(i));
    }
    if (c.flags[0] && !c.flags[1]) driver.screenshot("stage_detail");
    // Back to the stage list, where the next case's openDetail has to begin.
    mainWindow().goBack();
    ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
    driver.frame(3);
  }
}

TEST_F(StageScreens, AWonBattlePlaysTheStageAfterStoryThenTheOpenCheck) {
  // Stage 1 freed of its invasion and stage 2 closed, so its win opens stage 2; stage 2's win opens stage 3.
  fake->campaign(kAccount)[0]["counterattacks"].setAt(0, false);
  // The glow checked below marks a newly opened stage, so stage 2 has to be closed for the win on
  // stage 1 to open it.
  fake->campaign(kAccount)[0]["mapBattles"][1].set("enable", false);
  struct Case {
    const char* name;
    int32_t stage, opens;
    bool story;
    const char* entryEvent;
  };
  // The cases depend on their order: stage 2 can be entered in the second because the win in the
  // first opened it.
  const Case cases[] = {{"with a stage-after story", 1, 2, true, tarvek::GuideEvent::CLICK_ENTRY_LEVEL1},
                        {"without one: the check at once", 2, 3, false, tarvek::GuideEvent::CLICK_ENTRY_LEVEL2}};
  openStages();
  for (const char* e : {tarvek::GuideEvent::CLICK_ENTRY_LEVEL1, tarvek::GuideEvent::CLICK_ENTRY_LEVEL2,
                        tarvek::GuideEvent::GUIDE_END})
    listen(e);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // Request counts are taken as marks before each step, so codesFrom tells what that step alone
    // has sent.
    const size_t from = server.requests().size();
    openDetail(c.stage);
    EXPECT_EQ(codesFrom(from), (std::vector<int>{500, 701}));
    // Compares the whole vector, so a second event or the other stage's event would fail too.
    EXPECT_EQ(events, std::vector<std::string>{c.entryEvent});
    EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
    if (c.story) driver.screenshot("stage_detail_before_battle");

    const size_t tapAt = server.requests().size();
    ASSERT_TRUE(driver.tap(*detail()->btn_battle));
    // The fight type is filled once the battle has been handed out, so waiting for it covers the
    // round trip of the request.
    ASSERT_TRUE(waitFor([&] { return !controllers().fightController->fightType().empty(); }));
    EXPECT_EQ(events.back(), tarvek::GuideEvent::GUIDE_END);
    ASSERT_FALSE(codesFrom(tapAt).empty());
    EXPECT_EQ(codesFrom(tapAt).front(), 711);
    // The request speaks of zero-based positions and not of ids: chapter 1 is dungeonIndex 0, and
    // stage 2 is battleIndex 1.
    EXPECT_EQ(rt::toJson(server.requestsOf(711).back().args),
              R"({"dungeonIndex":0,"battleIndex":)" + std::to_string(c.stage - 1) + "}");
    EXPECT_EQ(controllers().fightController->fightType(), "normal");
    // Read while the detail is still up, since the end of the battle takes the player back to the
    // stage list.
    const std::string condition = info().stageVo()->condition;
    ASSERT_TRUE(playToResult());
    EXPECT_NE(controllers().fightController->view().result.ui()->label_tip->text().find(condition), std::string::npos)
        << "the result window names the condition fought for";
    const size_t closeAt = server.requests().size();
    closeResult();
    ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
    EXPECT_EQ(codesFrom(closeAt).front(), 701) << "the stage list refreshes itself";
    bool storySeen = false;
    // The story may be over by the time the glow appears, so the predicate notes it on every call;
    // looking once at the end would miss it.
    ASSERT_TRUE(tapUntil([&] {
      storySeen = storySeen || controllers().storyController->isShowing();
      return map().stageGlow() != nullptr;
    }));
    EXPECT_EQ(storySeen, c.story);
    // The glow hangs on the row of the stage that the win opened, not on the one just fought: 2
    // after stage 1, 3 after stage 2.
    EXPECT_EQ(map().stageGlow()->parent(), stageRow(c.opens));
    if (c.story) driver.screenshot("stage_after_win_glow");
  }
}

TEST_F(StageScreens, ALostBattleReturnsToTheStageListWithNoStoryOrCheck) {
  // Also with the shop pushed over the detail while the result shows: the end takes both off.
  fake->campaign(kAccount)[0]["counterattacks"].setAt(0, false);
  openStages();
  auto& store = *controllers().storeController;
  for (bool shopOverDetail : {false, true}) {
    SCOPED_TRACE(shopOverDetail ? "the shop over the detail" : "the detail on top");
    openDetail(1);
    ASSERT_TRUE(driver.tap(*detail()->btn_battle));
    // Waits for the id and not the type as in the won battle, because the loss has to be filed
    // under it.
    ASSERT_TRUE(waitFor([&] { return !controllers().fightController->fightId().empty(); }));
    makeItALoss(controllers().fightController->fightId());
    ASSERT_TRUE(playToResult());
    // Counted with the detail on top and before the shop is pushed. Both cases must end one below
    // it: without the shop one record goes, with it the stack rises to depth + 1 and two go.
    const size_t depth = mainWindow().windowList().size();
    if (shopOverDetail) {
      store.showWindow();
      ASSERT_TRUE(waitFor([&] { return onTop(store.view().page().ui()) && settled(); }));
    }
    closeResult();
    ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
    bool storySeen = false;
    // The predicate returns false on purpose, so all 12 rounds run and a story or open check that
    // came late would still be caught. The result of tapUntil says nothing here.
    tapUntil([&] {
      storySeen = storySeen || controllers().storyController->isShowing();
      return false;
    }, 12);
    EXPECT_FALSE(controllers().fightController->getHasWin());
    EXPECT_FALSE(storySeen);
    EXPECT_FALSE(map().checkPending());
    EXPECT_EQ(map().stageGlow(), nullptr);
    EXPECT_TRUE(onTop(stages()));
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(store.view().page().ui(), nullptr);
    EXPECT_EQ(mainWindow().windowList().size(), depth - 1) << "the detail's record went, and the shop's with it";
  }
}

TEST_F(StageScreens, BackTappedAgainWhileTheStageListsRefreshIsOutAsksOnce) {
  fake->campaign(kAccount)[0]["counterattacks"].setAt(0, false);
  openStages();
  openDetail(1);
  const size_t before = server.requestsOf(701).size();
  // Leaves the next 701 unanswered, which keeps the refresh started by the first back tap open
  // while the second one arrives.
  server.silence(701, 1);
  driver.tap(*ui().btn_back);
  driver.frame();
  driver.tap(*ui().btn_back);
  driver.frame(3);
  // Counts 701 alone: the first tap accounts for the one request, and the second must add none.
  EXPECT_EQ(server.requestsOf(701).size(), before + 1);
}

TEST_F(StageScreens, AStageGoneFromTheProgressLeadsBackToTheStageList) {
  openStages();
  // Taps the row directly, because openDetail would insist on the detail coming up, and here it
  // must not.
  ASSERT_TRUE(driver.tap(*stageRow(2)));
  // The progress changes between the tap and the detail's 701.
  fake->campaign(kAccount)[0]["mapBattles"][1].set("enable", false);
  // The stage list is on top before the tap as well, so that alone would not show that anything
  // happened; the wait also wants a 500 to have been sent.
  ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled() && server.requestsOf(500).size() > 0; }));
  driver.frame(3);
  // The failed opening must also take down the loading overlay, or the stage list would be there
  // but take no input.
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(onTop(stages()));
  EXPECT_EQ(info().stageVo(), nullptr);
  bool logged = false;
  for (const auto& l : lines) logged = logged || l.find("no open progress entry") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(StageScreens, StrategyByPositionsExploreBehindItsUnlockAndTheHeroRing) {
  rt::Value open = testsupport::loadJsonFixture("2200.json");
  open.push(testsupport::json(R"({"type": 12, "level": 3, "describe": "自动战斗"})"));
  open.push(testsupport::json(R"({"type": 11, "level": 20, "describe": "探索"})"));
  // Replaces the constructor's answer: explore now opens at level 20, above the hero's level 3,
  // while automatic play stays at 3.
  server.answer(2200, open);
  // With the first condition passed the search button is enabled, so the tap below is stopped by
  // the unlock level and not by a disabled button.
  fake->campaign(kAccount)[0]["mapBattles"][1]["mapClashsPass"].setAt(0, true);
  openMain();
  // Sets the generals' highlight to state 2, for which the detail shows its ring. The tap on the
  // hero button at the end moves it to 3, and the ring goes.
  controllers().unlockController->setClickState("BTN_MAIN_GENERAL", 2, false);
  goStages();
  openDetail(2);
  EXPECT_TRUE(detail()->frame_general->visible()) << "the ring while the generals' highlight glows";

  const size_t seen = alertTexts().size();
  ASSERT_TRUE(driver.tap(*detail()->btn_search));
  driver.frame(3);
  EXPECT_EQ(explore(), nullptr);
  ASSERT_EQ(alertTexts().size(), seen + 1);
  EXPECT_EQ(alertTexts().back(), "20级此功能开放");
  // Clears the alert so that it does not cover the strategy button; the bound of five keeps the
  // loop finite.
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
    driver.tapAt(320, 120);
    driver.frame(3);
  }

  ASSERT_TRUE(driver.tap(*detail()->btn_strategy));
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(720).empty() && settled(); }));
  // Stage 2 of chapter 1 is asked for as positions 0 and 1, and the report read below must carry
  // the same stage index.
  EXPECT_EQ(rt::toJson(server.requestsOf(720).back().args), R"({"dungeonIndex":0,"battleIndex":1})");
  // The server's reports name their players, at the stage asked.
  const auto reports =
      tarvek::FightStrategy::getStrategyRecords(world->data()->getSubData<tarvek::FightData>()->strategyRecordsData);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].name, "关羽");
  EXPECT_EQ(reports[0].stageIndex, 1);
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(detail()) && settled(); }));
  driver.frame(3);

  ASSERT_TRUE(driver.tap(*detail()->btn_hero));
  EXPECT_EQ(controllers().unlockController->getClickState("BTN_MAIN_GENERAL"), 3);
  EXPECT_FALSE(detail()->frame_general->visible());
}

// ---- The explore window

class ExploreScreens : public StageScreens {
protected:
  /// Stage 1 freed of its invasion (its first condition is passed) with the explores and tickets given, its
  /// detail open and the explore window opened from it.
  void openExplore(int explores, int tickets) {
    // An invaded stage 1 would not lead to its detail as these tests need, so the invasion is
    // lifted each time, along with fresh explore and ticket counts.
    fake->campaign(kAccount)[0]["counterattacks"].setAt(0, false);
    fake->campaign(kAccount)[0]["mapBattles"][0].set("remainExploreCount", explores);
    fake->setTickets(tickets);
    // The main window is opened once per test. Later calls go on from the home page, so a test
    // with several cases must end each one with home().
    if (!mainWindow().hasInit()) openMain();
    goStages();
    openDetail(1);
    ASSERT_FALSE(detail()->btn_search->disabled());
    ASSERT_TRUE(driver.tap(*detail()->btn_search));
    driver.frame(3);
    ASSERT_NE(explore(), nullptr);
  }
  /// Alerts tapped away, then the home page.
  void dismissAlerts() {
    for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
      driver.tapAt(320, 120);
      driver.frame(3);
    }
  }
  // Alerts go first, as they lie over the page. Waiting for the home page to settle lets the next
  // openExplore tap its menu straight away.
  void home() {
    dismissAlerts();
    mainWindow().goToTop();
    ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
    driver.frame(3);
  }
  bool backShown() { return mainWindow().window()->btn_back->visible(); }
  /// Taps away reward cards and the battle's windows until the explore window is back with nothing over it.
  bool backAtExplore() {
    // The explore window belongs to the detail, so the detail is the page that must be on top. The
    // rewards and the battle's own view are checked separately, since either can still be showing
    // while the page below is already right.
    return tapUntil([&] {
      return explore() && onTop(detail()) && !controllers().rewardsController->view().running() && settled() &&
             !controllers().fightController->battleUI;
    });
  }
};

TEST_F(ExploreScreens, TheWindowShowsTheCountsAndHidesTheBackButtonWhileOpen) {
  openExplore(3, 2);
  // The first number is what is left of the explores and the second the maximum, so 3 given to
  // openExplore reads 3/5.
  EXPECT_EQ(explore()->label_challenge->text(), "3/5");
  EXPECT_EQ(explore()->label_ticke_count->text(), "x2");
  EXPECT_EQ(explore()->label_tieckt_name->text(), "扫荡券");
  EXPECT_EQ(explore()->list_icons->array().length(), 5u);
  EXPECT_TRUE(explore()->item_ticket->clip_coins->visible());
  EXPECT_FALSE(explore()->item_ticket->image_head->visible());
  EXPECT_FALSE(backShown());
  driver.screenshot("stage_explore");
  // Closing by the label must bring the back button back, and opening the window again must hide
  // it once more, so both directions are checked twice over one detail.
  ASSERT_TRUE(driver.tap(*explore()->label_click_back));
  driver.frame(3);
  EXPECT_EQ(explore(), nullptr);
  EXPECT_TRUE(backShown());
  ASSERT_TRUE(driver.tap(*detail()->btn_search));
  EXPECT_NE(explore(), nullptr);
  EXPECT_FALSE(backShown());
}

TEST_F(ExploreScreens, TheClientRefusesWithoutExploresBeforeItLooksAtTickets) {
  struct Case {
    const char* name;
    int explores, tickets;
    bool sweep;
    const char* alert;  // null: the request goes out
  };
  // The second case has neither explores nor tickets, so either alert would be possible; the one
  // expected shows that the explore count is looked at first. The last case shows that fight again
  // does not need a ticket.
  const Case cases[] = {
      {"no tickets: the sweep is refused", 3, 0, true, "扫荡券不足\n\n<font color='#02FFE2' size='26'>VIP每天可免费获得[扫荡卷]</font>"},
      {"nothing left: the count is told, not the tickets", 0, 0, true, "本关挑战次数已达上限"},
      {"nothing left: no fight again either", 0, 3, false, "本关挑战次数已达上限"},
      {"no tickets: fight again still goes", 3, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openExplore(c.explores, c.tickets);
    const size_t seen = alertTexts().size();
    const size_t from = server.requests().size();
    ASSERT_TRUE(driver.tap(c.sweep ? *explore()->btn_wipe_out : *explore()->btn_fight));
    driver.frame(3);
    // Lets the screen settle before the codes are read, so that a request sent a little after the
    // tap would still be counted.
    waitFor([&] { return settled(); });
    if (c.alert) {
      EXPECT_TRUE(codesFrom(from).empty());
      ASSERT_EQ(alertTexts().size(), seen + 1);
      EXPECT_EQ(alertTexts().back(), c.alert);
    } else {
      ASSERT_FALSE(codesFrom(from).empty());
      EXPECT_EQ(codesFrom(from).front(), 714);
      // The battle is played to its end so that home() can leave from the explore window, as in
      // the refused cases.
      ASSERT_TRUE(playToResult());
      closeResult();
      ASSERT_TRUE(backAtExplore());
    }
    home();
  }
}

TEST_F(ExploreScreens, TheLastExploreIsSpentThenRefusedWithoutARequest) {
  for (const bool sweep : {false, true}) {
    SCOPED_TRACE(sweep ? "sweep" : "fight again");
    // One of each: a sweep uses up both, fight again leaves the ticket. Either way the explores
    // are at 0, and both buttons must then name the explore count as the reason.
    openExplore(1, 1);
    const size_t from = server.requests().size();
    ASSERT_TRUE(driver.tap(sweep ? *explore()->btn_wipe_out : *explore()->btn_fight));
    if (sweep) {
      ASSERT_TRUE(waitFor([&] { return controllers().rewardsController->view().running(); }));
      // The ticket count and the progress are fetched before the rewards appear, so the window
      // under them already holds the new numbers.
      EXPECT_EQ(codesFrom(from), (std::vector<int>{713, 500, 701})) << "the rewards once the counts are fresh";
      if (sweep) driver.screenshot("stage_sweep_rewards");
    } else {
      ASSERT_TRUE(waitFor([&] { return !controllers().fightController->fightType().empty(); }));
      EXPECT_EQ(controllers().fightController->fightType(), "normal_again");
      // The battle opened must be the one the fake handed out last for an explore, not one left
      // from elsewhere.
      EXPECT_EQ(controllers().fightController->fightId(), fake->exploreFights().back());
      EXPECT_EQ(codesFrom(from).front(), 714);
      EXPECT_EQ(codesFrom(from)[1], 701) << "the progress before the battle starts";
      EXPECT_FALSE(controllers().fightController->fightEndHandler()) << "fight again has no battle-end callback";
      ASSERT_TRUE(playToResult());
      closeResult();
    }
    ASSERT_TRUE(backAtExplore());
    EXPECT_EQ(explore()->label_challenge->text(), "0/5");
    const size_t after = server.requests().size();
    for (auto* button : {explore()->btn_fight, explore()->btn_wipe_out}) {
      const size_t seen = alertTexts().size();
      ASSERT_TRUE(driver.tap(*button));
      driver.frame(3);
      ASSERT_EQ(alertTexts().size(), seen + 1);
      EXPECT_EQ(alertTexts().back(), "本关挑战次数已达上限");
      // The alert is cleared so that the second button can be reached.
      dismissAlerts();
    }
    // Covers both taps together: each refusal is made by the client, without asking the server.
    EXPECT_TRUE(codesFrom(after).empty());
    home();
  }
}

TEST_F(ExploreScreens, ARobberFoundWhileExploringIsShownAndTheExploreWindowComesBack) {
  // Stays on for the whole test, so the fight again and the later sweep both find a robber.
  fake->setRobberOnExplore(true);
  auto robberOnTop = [&] {
    return onTop(controllers().robbersTurnUpController->view().page().ui()) && settled();
  };
  // Fight again: the robber screen after the battle's rewards; a won robber fight leads back.
  openExplore(3, 2);
  ASSERT_TRUE(driver.tap(*explore()->btn_fight));
  ASSERT_TRUE(playToResult());
  closeResult();
  // The battle's reward cards come first and need tapping away, unlike after the sweep below,
  // where a plain wait is enough.
  ASSERT_TRUE(tapUntil(robberOnTop));
  // The flag is what remembers, during the robber screen, that the explore window was open. It
  // must be down again after the return, or the window could come up once more unasked.
  EXPECT_TRUE(info().wipeOutReopen());
  // Set before the robber fight is asked for, so that this fight ends in a win, as checked after
  // its result closes.
  fake->robberDamage = 1000;
  ASSERT_TRUE(driver.tap(*controllers().robbersTurnUpController->view().page().ui()->btn_fight));
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "robbers"; }));
  ASSERT_TRUE(battle().toResult(false));
  closeResult();
  EXPECT_TRUE(fight.getHasWin());
  ASSERT_TRUE(backAtExplore());
  EXPECT_FALSE(info().wipeOutReopen());
  // One explore went from 3 to 2 for the fight again; the robber fight in between costs none.
  EXPECT_EQ(explore()->label_challenge->text(), "2/5");
  EXPECT_FALSE(backShown());
  driver.screenshot("stage_explore_after_robber");
  home();

  // Sweep: the robber screen at once, no reward pop-up; its back button leads back as well.
  openExplore(3, 2);
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*explore()->btn_wipe_out));
  ASSERT_TRUE(waitFor(robberOnTop));
  // With a robber found, the two robber requests follow the sweep directly, in place of the 500
  // and 701 of an ordinary one.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{713, 2302, 2303}));
  EXPECT_FALSE(controllers().rewardsController->view().running());
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return explore() && onTop(detail()) && settled(); }));
  // openExplore had set the counts back to 3 and 2, so 2/5 and x1 are the cost of this one sweep,
  // fetched by the time the window is back.
  EXPECT_EQ(explore()->label_challenge->text(), "2/5");
  EXPECT_EQ(explore()->label_ticke_count->text(), "x1");
}

TEST_F(ExploreScreens, WhileASweepsRefreshIsOutNeitherButtonSendsAndItsRewardsShowAfter) {
  for (const bool sweepAgain : {true, false}) {
    SCOPED_TRACE(sweepAgain ? "a second sweep" : "fight again");
    openExplore(2, 2);
    // Comes after openExplore, whose own 701 must still be answered; the one left open is the
    // refresh after the sweep.
    server.silence(701, 1);
    const size_t from = server.requests().size();
    ASSERT_TRUE(driver.tap(*explore()->btn_wipe_out));
    ASSERT_TRUE(waitFor([&] { return codesFrom(from) == std::vector<int>{713, 500, 701}; }));
    // Even once the overlay has given input back, the window waits for its sweep.
    driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
    driver.frame(3);
    // Any alert that came up during the long wait would catch the tap meant for the button.
    dismissAlerts();
    const size_t tapped = server.requests().size();
    // The tap itself has to succeed, which shows that the button can be reached and that it is the
    // window holding the request back.
    ASSERT_TRUE(driver.tap(sweepAgain ? *explore()->btn_wipe_out : *explore()->btn_fight));
    driver.frame(3);
    EXPECT_TRUE(codesFrom(tapped).empty());
    // Delivers the progress that was held back. It ends the waiting, and the first sweep's rewards
    // appear as if the answer had come in time.
    server.push(701, fake->campaign(kAccount));
    ASSERT_TRUE(waitFor([&] { return controllers().rewardsController->view().running(); }))
        << "the first sweep's rewards";
    ASSERT_TRUE(backAtExplore());
    // From 2 explores and 2 tickets one of each is gone, so the second tap has cost nothing.
    EXPECT_EQ(explore()->label_challenge->text(), "1/5");
    EXPECT_EQ(explore()->label_ticke_count->text(), "x1");
    home();
  }
}

}  // namespace
