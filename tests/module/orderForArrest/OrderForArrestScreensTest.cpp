// The arrest warrants against the fixture world's robbers: both doors, the rows by state, the highlight and
// the fight of the row chosen, the clearing price, and the reloads that escapes cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/fight/FightResultUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/orderForArrest/OrderForArrestItemRendererUI.h"
#include "layouts/module/orderForArrest/OrderForArrestUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/fight/BattleRun.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/main/MainWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/orderForArrest/OrderForArrestController.h"
#include "module/setting/SettingController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "support/Screens.h"
#include "support/StoreWorld.h"

namespace {

using tarvek::module::orderForArrest::OrderForArrestItemRendererUI;

// Drives the robber page through taps and simulated time, checking both what the rows show and
// which request codes are sent. The helpers work on two sides: `fake` holds the robbers the server
// replies with, while `page()` and `row()` read what the client built from the last reply. A
// change to `fake` therefore has to be made before the list request that should carry it. Tests
// note a request count first and compare what came after it, since the server's record also holds
// earlier requests. Opening the page sends 30, 2302 and 2303 in that order.
class Warrants : public maintest::MainWorld {
protected:
  tarvek::OrderForArrestController& warrants() { return *controllers().orderForArrestController; }
  // Asked for anew at each call, because it is null until the page has been built; a test that
  // expects no page relies on that null.
  tarvek::module::orderForArrest::OrderForArrestUI* page() { return warrants().view().page().ui(); }
  // Goes in by the setting menu's item 6. A failed ASSERT in here leaves just this helper, so the
  // calling test would run on with a page that may be null.
  void open() {
    controllers().settingController->openItem(6);
    ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
    driver.frame(3);
  }
  /// The row renderer showing the robber, null when none does.
  OrderForArrestItemRendererUI* row(int32_t id) {
    for (const auto& r : page()->list_thieves->items()) {
      auto vo = r->data.as<tarvek::OrderForArrestItemRendererVo>();
      // The parent and visible checks keep a renderer that the list has detached or hidden from
      // being taken for a row on screen.
      if (vo && vo->id == id && r->parent() && r->visible()) return dynamic_cast<OrderForArrestItemRendererUI*>(r.get());
    }
    return nullptr;
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  void dismissAlerts() {
    // Bounded to five taps, so an alert that refuses to close fails the test later instead of
    // hanging it.
    for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
      driver.tapAt(320, 120);
      driver.frame(3);
    }
  }
  /// Robber `index` of the world is at large and escapes `left` seconds from now (it is a 山贼: 3600 s).
  void escapesIn(size_t index, int left) {
    fake->robbers()[index].set("configId", 1);
    fake->robbers()[index].set("state", 1);
    // The time left works out as findSeconds + 3600 - now: with `left` = 2 the robber was found
    // 3598 s ago. The 3600 belongs to configId 1, so the kind set above and this sum must change
    // together.
    fake->robbers()[index].set("findSeconds", fake->robberNow() - 3600 + left);
  }
  // Counts the list requests so far; one more means the page has loaded again.
  size_t lists() { return server.requestsOf(2303).size(); }
};

TEST_F(Warrants, BothDoorsOpenTheListWithTheFirstRowSelected) {
  openMain();
  // Taken after the main screen is up, so that the codes compared below are those of opening the
  // page alone.
  const size_t from = server.requests().size();
  open();
  EXPECT_EQ(codesFrom(from), (std::vector<int>{30, 2302, 2303}));
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  ASSERT_NE(row(501), nullptr);
  // Frame 1 is the highlighted background and frame 0 the plain one, so these two lines together
  // show that exactly the first row is selected.
  EXPECT_EQ(row(501)->clip_back->frame(), 1);
  EXPECT_EQ(row(502)->clip_back->frame(), 0);
  EXPECT_EQ(row(501)->label_name->text(), "山贼");
  EXPECT_EQ(row(501)->label_level->text(), "Lv.3");
  EXPECT_EQ(row(501)->label_name2->text(), "关羽");
  EXPECT_EQ(row(501)->label_fight_value->text(), "<font color='#FFFF00'>400</font><font color='#ffffff'>/1000</font>");
  EXPECT_EQ(row(501)->label_round->text(), "2");
  EXPECT_EQ(row(501)->label_name3->text(), "------");
  EXPECT_TRUE(row(501)->box_escape->visible());
  EXPECT_EQ(row(503)->label_name3->text(), "刘备");
  // The marks of a row exclude each other: the caught robber shows label_killed and neither the
  // countdown box nor label_escaped.
  EXPECT_TRUE(row(503)->label_killed->visible());
  EXPECT_FALSE(row(503)->box_escape->visible());
  EXPECT_FALSE(row(503)->label_escaped->visible());
  driver.screenshot("warrants");

  // The second door is the menu's robber box, which shows up once the -2306 push has arrived. The
  // page must first be left, or finding it on top would prove nothing.
  mainWindow().goToTop();
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  server.push(-2306, rt::Value::object({{"robberAppear", true}}));
  auto* menu = controllers().menuController->window();
  ASSERT_TRUE(waitFor([&] { return menu->box_thief->visible(); }));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*menu->box_thief));
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
  ASSERT_NE(row(501), nullptr);
  EXPECT_EQ(row(501)->clip_back->frame(), 1);
}

TEST_F(Warrants, TheHighlightMovesAndEachStateFightsItsOwnWay) {
  openMain();
  // A name with markup in it reaches the alert as text.
  world->data()->handleData(2300, testsupport::reply(2300, testsupport::json(R"([
      {"configId": 1, "lang": "山贼", "existedSeconds": 3600}, {"configId": 2, "lang": "<b>大盗</b>", "existedSeconds": 7200},
      {"configId": 3, "lang": "普通盗贼", "existedSeconds": 1800}])")));
  open();
  // Moves the selection off the default row, so that the request below can tell the chosen robber
  // from the first one.
  ASSERT_TRUE(driver.tap(*row(502)));
  driver.frame(3);
  EXPECT_EQ(row(501)->clip_back->frame(), 0);
  EXPECT_EQ(row(502)->clip_back->frame(), 1);
  ASSERT_TRUE(driver.tap(*page()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(2304).empty(); }));
  // The request names the robber by id and finder; both must come from row 502 and not from the
  // row selected at opening.
  EXPECT_EQ(rt::toJson(server.requestsOf(2304).back().args), R"({"robberId":502,"finderRoleName":"张飞"})");
  maintest::BattleRun run(*controllers().fightController, loader(), driver,
                          [this](const std::function<bool()>& p) { return waitFor(p); });
  ASSERT_TRUE(waitFor([&] { return controllers().fightController->fightType() == "robbers"; }));
  ASSERT_TRUE(run.toResult(false));
  // Noted before the result window closes, because closing it is what starts the reload being
  // counted.
  const size_t from = server.requests().size();
  run.closeResult();
  ASSERT_TRUE(waitFor([&] { return codesFrom(from).size() >= 3 && onTop(page()) && settled(); }));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{30, 2302, 2303})) << "reloaded as the result window closed";
  // Rewards may play over the page after the fight. Each round gives them 200 ms and a tap, for at
  // most 30 rounds, until they stop running.
  for (int i = 0; i < 30 && controllers().rewardsController->view().running(); ++i) {
    driver.frame(3);
    driver.advance(200);
    driver.tapAt(320, 480);
  }
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
  driver.frame(3);
  EXPECT_EQ(row(501)->clip_back->frame(), 1) << "a reload selects the first row again";
  EXPECT_EQ(row(502)->label_fight_value->text(), "<font color='#FFFF00'>500</font><font color='#ffffff'>/800</font>");

  struct Case {
    int32_t id;
    const char* alert;
  };
  // Rows 3 and 4: the fourth lies below the three in view and is chosen through the list.
  for (const Case& c : {Case{503, "&lt;b&gt;大盗&lt;/b&gt;已被捕获!"}, Case{504, "山贼已逃跑!"}}) {
    SCOPED_TRACE(c.id);
    // Clears the alert of the case before, so that it does not take the taps meant for the page.
    dismissAlerts();
    if (c.id == 503) {
      ASSERT_TRUE(driver.tap(*row(c.id)));
    } else {
      page()->list_thieves->setSelectedIndex(3);
    }
    // Confirms that both ways of choosing, by tap and by index, reach the controller before the
    // fight button is tried.
    ASSERT_EQ(warrants().selectedRow()->id, c.id);
    // Both counts are baselines for this case: one new alert and no new request show that a caught
    // or escaped robber is turned down without asking the server.
    const size_t seen = alertTexts().size(), sent = server.requests().size();
    ASSERT_TRUE(driver.tap(*page()->btn_fight));
    driver.frame(3);
    ASSERT_EQ(alertTexts().size(), seen + 1);
    EXPECT_EQ(alertTexts().back(), c.alert);
    EXPECT_TRUE(codesFrom(sent).empty());
  }
}

TEST_F(Warrants, AnEmptyListCostsNothingAndFightsNothing) {
  openMain();
  // Must come before `open()`, since the page takes its rows from the reply to the opening
  // request.
  fake->robbers() = rt::Value::array();
  open();
  EXPECT_EQ(page()->list_thieves->array().length(), 0u);
  EXPECT_EQ(page()->label_left_time->text(), "00:00:00");
  EXPECT_EQ(warrants().clearPrice(), 0);
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*page()->btn_fight));
  driver.frame(3);
  // With no row selected the fight button has no robber to name, so it sends nothing.
  EXPECT_TRUE(codesFrom(from).empty());
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  auto& charge = alerts().view().chargeAlert;
  ASSERT_TRUE(charge.built());
  // The offer still opens with nothing to clear, and states a price of 0.
  EXPECT_EQ(charge().label_content->text(), "[冷却时间清零]需要花费0枚晶钻!");
}

TEST_F(Warrants, TheClearingPriceCountsTheCoolDownOneSecondBelowItsTime) {
  openMain();
  // One second on the counter, a unit of 600 s at 2 a unit (the fixture settings).
  fake->robberState().set("markCdTime", fake->robberNow() - 300 + 2);
  open();
  EXPECT_EQ(page()->label_left_time->text(), "00:00:02");
  // The label shows 2 s while the counter stands at 1, and the price follows the counter. That 1 s
  // is a small part of the 600 s unit but costs the whole unit, 2.
  EXPECT_EQ(warrants().coolDownCounter(), 1);
  EXPECT_EQ(warrants().clearPrice(), 2);
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  auto& charge = alerts().view().chargeAlert;
  ASSERT_TRUE(charge.built());
  EXPECT_EQ(charge().label_content->text(), "[冷却时间清零]需要花费2枚晶钻!");
  driver.screenshot("warrants_clear_offer");
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*charge().btn_confirm));
  ASSERT_TRUE(waitFor([&] { return codesFrom(from).size() >= 4 && settled(); }));
  // The clear itself goes first, then the same three requests as at opening, so the page shows the
  // state after the clear.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2305, 30, 2302, 2303}));
}

TEST_F(Warrants, AClearIsSentOncePerConfirmationWhileItIsUnanswered) {
  openMain();
  // Leaves 200 s of cool-down, enough to outlast the 7.5 s that pass below, so there is still
  // something to clear at each attempt.
  fake->robberState().set("markCdTime", fake->robberNow() - 300 + 200);
  open();
  auto& charge = alerts().view().chargeAlert;
  auto reduceAndConfirm = [&] {
    driver.tap(*page()->btn_reduce);
    driver.frame();
    // The offer may not open when the tap is held back, so the confirm button is pressed only when
    // it is there.
    if (charge.showing()) driver.tap(*charge().btn_confirm);
    driver.frame();
  };
  // Lets one clear request go unanswered, which keeps the client waiting for the rest of this
  // visit to the page.
  server.silence(2305, 1);
  reduceAndConfirm();
  ASSERT_EQ(server.requestsOf(2305).size(), 1u);
  // Tapped again at once, and again once the overlay's limit has handed the input back.
  reduceAndConfirm();
  EXPECT_EQ(server.requestsOf(2305).size(), 1u) << "the overlay holds the second tap";
  // Runs past the overlay's limit. From here the overlay no longer blocks the tap, so the next
  // check tests the page's own guard.
  loop.advance(7500);
  dismissAlerts();
  if (charge.showing()) driver.tap(*charge().btn_cancel);
  reduceAndConfirm();
  EXPECT_EQ(server.requestsOf(2305).size(), 1u) << "still unanswered: no second charge";
  // Never answered: the page opened again may clear once more.
  if (charge.showing()) driver.tap(*charge().btn_cancel);
  // Leaving the page is what drops the guard; waiting longer on the same page is not what this
  // part tests.
  mainWindow().goBack();
  settle();
  open();
  const size_t from = server.requests().size();
  reduceAndConfirm();
  ASSERT_TRUE(waitFor([&] { return codesFrom(from).size() >= 4 && settled(); }));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2305, 30, 2302, 2303}));
}

TEST_F(Warrants, EscapesReloadOnceEvenWhenTwoRobbersRunOutTogether) {
  openMain();
  escapesIn(0, 2);
  escapesIn(1, 2);
  // Robber 504 arrives run out: it shows 00:00:00 and never reloads.
  fake->robbers()[3].set("state", 1);
  open();
  EXPECT_EQ(row(504)->label_escape_time->text(), "00:00:00");
  EXPECT_EQ(row(501)->label_escape_time->text(), "00:00:02");
  // Taken after opening, so the first load is not counted as a reload.
  const size_t at = lists();
  driver.advance(1000);
  driver.frame();
  EXPECT_EQ(row(501)->label_escape_time->text(), "00:00:01");
  driver.advance(1000);
  driver.frame();
  EXPECT_EQ(row(502)->label_escape_time->text(), "00:00:00");
  EXPECT_EQ(lists(), at) << "00:00:00 is shown first";
  // The reload brings both back with time left again: they have reloaded once already.
  escapesIn(0, 2);
  escapesIn(1, 2);
  // The third second is the one that reloads: the countdown goes 2, 1, 0, and the request follows
  // on the tick after 0 has been shown.
  driver.advance(1000);
  driver.frame();
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  EXPECT_EQ(lists(), at + 1) << "one reload for the two";
  // Five seconds take the renewed 2 s countdowns through 0 and past the tick that would reload, so
  // an unchanged count means the robbers are remembered across the reload.
  for (int i = 0; i < 5; ++i) {
    driver.advance(1000);
    driver.frame();
    waitFor([&] { return settled(); });
  }
  EXPECT_EQ(lists(), at + 1) << "each robber reloads the page once while it stays open";
  EXPECT_EQ(row(501)->label_escape_time->text(), "00:00:00");

  // Left and opened again, the page starts afresh.
  mainWindow().goToTop();
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  EXPECT_FALSE(warrants().view().page().isShown());
  // Gives time to the first robber alone; the other countdowns have run out by now and arrive at
  // 0, so the single reload below is its own.
  escapesIn(0, 1);
  open();
  EXPECT_EQ(row(501)->label_escape_time->text(), "00:00:01");
  const size_t again = lists();
  for (int i = 0; i < 3; ++i) {
    driver.advance(1000);
    driver.frame();
    waitFor([&] { return settled(); });
  }
  EXPECT_EQ(lists(), again + 1);
}

TEST_F(Warrants, ARobberRunningOutDuringAReloadReloadsOnceItEnds) {
  openMain();
  escapesIn(0, 1);
  open();
  driver.advance(1000);
  driver.frame();
  EXPECT_EQ(row(501)->label_escape_time->text(), "00:00:00");
  // The list comes late: the robber runs out while the reload waits for it, still at large in its reply.
  server.answer(2303, testsupport::FakeGameServer::Responder([this](const auto&) {
    testsupport::FakeGameServer::Reply late;
    // Going through text gives the reply its own copy of the robbers as they are when the request
    // comes in, so the state set afterwards does not slip into it.
    late.content = rt::parseJson(rt::toJson(fake->robbers()), "robbers").value();
    // Longer than the one second advanced below, so the robber's reload falls due while this reply
    // is still on its way.
    late.delayMs = 1500;
    return std::optional(late);
  }));
  const size_t at = lists();
  ASSERT_TRUE(driver.tap(*page()->btn_refresh));
  ASSERT_TRUE(waitFor([&] { return lists() == at + 1; }));
  // Set once the request is out: the first reply still has the robber at large, and just a further
  // request can bring state 3.
  fake->robbers()[0].set("state", 3);
  driver.advance(1000);
  driver.frame();
  // Two requests in all: the one from the refresh button and the one the robber caused, which was
  // kept until the first had ended and not lost.
  ASSERT_TRUE(waitFor([&] { return lists() == at + 2 && settled(); }));
  driver.frame(3);
  EXPECT_TRUE(row(501)->label_escaped->visible());
  EXPECT_FALSE(row(501)->box_escape->visible());
}

TEST_F(Warrants, AFailedClockRefreshOpensNothing) {
  openMain();
  // Request 30 is the first of the opening sequence, so its failure must stop the two robber
  // requests behind it.
  server.fail(30, 1, 1);
  const size_t from = server.requests().size();
  controllers().settingController->openItem(6);
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(30).empty() && settled(); }));
  driver.frame(3);
  EXPECT_FALSE(loader().isShowing());
  EXPECT_EQ(page(), nullptr);
  EXPECT_TRUE(homeShown());
  // A flag left set here would make the page look as if it were still loading at the next attempt.
  EXPECT_FALSE(warrants().reloading());
  EXPECT_EQ(codesFrom(from), std::vector<int>{30}) << "no robber requests";
}

}  // namespace
