// The boss page as a player uses it: the boss and the player's record, the two countdowns, the price of
// ending the cool-down as it runs, the live hit points, the fight and the leaving that tells the server.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameCommand.h"
#include "data/DevilData.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertView.h"
#include "module/fight/FightController.h"
#include "module/devilGod/DevilGodWorld.h"
#include "runtime/display/MouseEvent.h"

namespace {

using namespace devilgodtest;

// Drives the boss page through real taps and pushes, and checks two things after each step: the
// text on the page and the request codes the server received. sent() returns the codes since its
// last call and moves the mark forward, so a test calls it once to drop earlier traffic, acts, and
// then calls it again to compare. Replies and counters are put on the fake server before the page
// is opened, because the page takes them from its opening requests 2402 and 2403. Time moves
// through the driver's clock, so the countdowns are stepped by tick().
class BossPage : public DevilGodWorld {
protected:
  std::string endShown() { return page()->label_end_time->text(); }
  std::string cdShown() { return page()->label_left_time->text(); }
  // Moves the driver's clock by whole seconds and then draws one frame, so the labels are read
  // after the page has had a chance to update. With 0 it only draws.
  void tick(int seconds = 1) {
    driver.advance(seconds * 1000.0);
    driver.frame();
  }
  tarvek::AlertWindowSlot<tarvek::module::alert::ChargeAlertUI>& charge() { return alerts().view().chargeAlert; }
};

TEST_F(BossPage, ShowsTheBossTheRecordAndTheRulesFromFreshReplies) {
  openBoss();
  EXPECT_EQ(sent(), (std::vector<int>{2402, 2403}));
  DevilGodUI& ui = *page();
  EXPECT_EQ(ui.label_devil_name->text(), "混世魔王");
  EXPECT_EQ(ui.label_fight_value->text(), "64000/100000");
  EXPECT_DOUBLE_EQ(ui.progress_fighe_value->value(), 0.64);
  EXPECT_EQ(ui.label_achievement->text(), "1200");
  ASSERT_EQ(ui.label_describe->entries().size(), 1u);
  EXPECT_EQ(ui.label_describe->entries().front()->text(), "魔神入侵");
  EXPECT_TRUE(ui.item_card_1->visible());
  EXPECT_EQ(ui.item_card_1->label_name->text(), "刘备");
  EXPECT_EQ(ui.item_card_2->label_name->text(), "关羽");
  driver.screenshot("devil_god_boss_page");

  // A boss with one exploit card leaves both cells empty.
  rt::Value boss = testsupport::loadJsonFixture("2403.json");
  // The list is cut to one id, and the page is opened again to fetch it. The first cell must go
  // empty too, although there is an id for it.
  boss.set("exploitCardConfigIdList", rt::Value::array({1}));
  server.answer(2403, boss);
  devil().showWindow();
  settle();
  EXPECT_FALSE(page()->item_card_1->visible());
  EXPECT_FALSE(page()->item_card_2->visible());
}

TEST_F(BossPage, CountersShowTheirSecondsThenCountDownToZero) {
  openMain();
  struct Case {
    const char* name;
    int cd, endIn;
    const char* cdAtFill;
    const char* endAtFill;
    const char* cdLater;
    const char* endLater;
  };
  // The second number counts from now to the invasion's end, which setCounters places 7200 s after
  // the appearance. So -5 is an invasion that ended five seconds ago, and it must show zeros
  // instead of a negative time. 3661 is 1 h, 1 min and 1 s, which fills all three fields of the
  // label.
  const Case cases[] = {
      {"the invasion over, the cool-down running", 100, -5, "00:01:40", "00:00:00", "00:01:39", "00:00:00"},
      {"neither above 0", 0, 0, "00:00:00", "00:00:00", "00:00:00", "00:00:00"},
      {"both running", 2, 3661, "00:00:02", "01:01:01", "00:00:01", "01:01:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both counters are stored relative to the current time, so they are set anew for each case,
    // right before the opening that reads them.
    setCounters(c.cd, c.endIn);
    openBoss();
    EXPECT_EQ(cdShown(), c.cdAtFill);
    EXPECT_EQ(endShown(), c.endAtFill);
    tick();
    EXPECT_EQ(cdShown(), c.cdLater);
    EXPECT_EQ(endShown(), c.endLater);
    // Four seconds have now run since the fill. A cool-down of 2 has passed its end and must stay
    // at zero, while the one of 100 is still running and is not checked again.
    tick(3);
    if (c.cd <= 3) {
      EXPECT_EQ(cdShown(), "00:00:00");
    }
  }
}

TEST_F(BossPage, ThePriceOfClearingFollowsTheCountdownAndEndsWithIt) {
  openMain();
  setCounters(62, 3600);
  openBoss();
  struct Case {
    int after;  // seconds run before the tap
    // Worked through from 62 s: the label shows 62 and the counter holds 61, which starts two
    // units, so 20. One second later the counter holds 60, exactly one unit, so 10. The waits add
    // up, so the third case is 60 s after the opening: the label shows 2, the counter holds 1, and
    // a started unit still costs 10.
    const char* shown;
    const char* text;
  };
  // The unit is 60 s at 10 crystal: what the counter holds (one below the label) in started units.
  const Case cases[] = {{0, "00:01:02", "冷却时间清零需要花费\n[晶钻20枚]"},
                        {1, "00:01:01", "冷却时间清零需要花费\n[晶钻10枚]"},
                        {59, "00:00:02", "冷却时间清零需要花费\n[晶钻10枚]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    tick(c.after);
    EXPECT_EQ(cdShown(), c.shown);
    ASSERT_TRUE(driver.tap(*page()->btn_reduce));
    driver.frame();
    ASSERT_TRUE(charge().built());
    EXPECT_EQ(charge()().label_content->text(), c.text);
    if (c.after == 0) driver.screenshot("devil_god_clear_alert");
    // Cancelling closes the alert without a clear, so the countdown runs on and the next case
    // opens a new alert with its own price.
    ASSERT_TRUE(driver.tap(*charge()().btn_cancel));
    driver.frame();
  }

  // The alert opened at two seconds is confirmed once the label shows one: nothing goes out.
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  driver.frame();
  ASSERT_TRUE(charge().built());
  // The counter falls from 1 to 0 while the alert is open, so the confirm has to look at the time
  // left at that moment and not at the price it was opened with.
  tick();
  EXPECT_EQ(cdShown(), "00:00:01");
  sent();
  ASSERT_TRUE(driver.tap(*charge()().btn_confirm));
  settle();
  EXPECT_TRUE(sent().empty());
  // And the button itself does nothing now.
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  driver.frame();
  EXPECT_FALSE(charge().built());
}

TEST_F(BossPage, AConfirmedClearEndsTheCoolDownAndReloadsWithoutLoading) {
  openMain();
  setCounters(300, 3600);
  openBoss();
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  driver.frame();
  ASSERT_TRUE(driver.tap(*charge()().btn_confirm));
  settle();
  // The clear goes first and the two opening requests follow it. The zero on the label comes with
  // that reload, since the test itself sets no new counter.
  EXPECT_EQ(sent(), (std::vector<int>{2407, 2402, 2403}));
  EXPECT_EQ(cdShown(), "00:00:00");

  // A refused clear leaves the page as it was.
  setCounters(300, 3600);
  openBoss();
  sent();
  server.fail(2407, 2401, 1);
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  driver.frame();
  ASSERT_TRUE(driver.tap(*charge()().btn_confirm));
  settle();
  EXPECT_EQ(sent(), (std::vector<int>{2407}));
  EXPECT_FALSE(loader().isShowing());
  // Checks just that the cool-down still runs, not its exact value.
  EXPECT_NE(cdShown(), "00:00:00");
}

TEST_F(BossPage, AHitPointPushChangesOnlyTheHitPointsAlsoUnderABattle) {
  openMain();
  setCounters(100, 3600);
  openBoss();
  rt::Value boss = testsupport::loadJsonFixture("2403.json");
  boss.set("leftHp", 30000);
  boss.set("exploitCardConfigIdList", rt::Value::array({3, 4}));
  server.answer(2403, boss);
  // The boss reply and the player's record are both changed on the server, hit points, cards and
  // exploit alike. Whatever the page shows differently afterwards tells which parts the push
  // refreshed.
  fake->devilState().set("exploit", 9999);
  sent();
  // The push carries 1 but the page must show 30000: the push is a signal to fetch 2403 again, and
  // its own number is not displayed.
  server.push(tarvek::GameCommand::ROCKY_HP_CHANGE_NOTIFY, rt::Value::object({{"leftHp", 1}}));
  ASSERT_TRUE(waitFor([&] { return page()->label_fight_value->text() == "30000/100000"; }));
  EXPECT_EQ(sent(), std::vector<int>{2403});
  EXPECT_DOUBLE_EQ(page()->progress_fighe_value->value(), 0.3);
  // Still the old exploit, because 2402 is not requested. The cards stay as well, although the new
  // 2403 reply names others, and the cool-down goes on from where it was.
  EXPECT_EQ(page()->label_achievement->text(), "1200");
  EXPECT_EQ(page()->item_card_1->label_name->text(), "刘备");
  EXPECT_EQ(cdShown(), "00:01:40");
  tick();
  EXPECT_EQ(cdShown(), "00:01:39");

  // The fight: its recorded battle plays over the page, which stays.
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(driver.tap(*page()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return fight.battleUI != nullptr; }));
  EXPECT_EQ(sent(), std::vector<int>{2406});
  EXPECT_EQ(fight.fightType(), "devil_god");
  EXPECT_EQ(fight.fightId(), "");
  // The battle is handed the same method that opens the page, so its end takes the ordinary
  // opening path with both requests.
  EXPECT_TRUE(fight.fightEndHandler().sameAs(rt::Handler(&devil(), &tarvek::DevilGodController::showWindow)));
  ASSERT_NE(page(), nullptr);
  boss.set("leftHp", 20000);
  server.answer(2403, boss);
  // An empty payload must work just as well, and the page must take it while the battle lies over
  // it.
  server.push(tarvek::GameCommand::ROCKY_HP_CHANGE_NOTIFY, rt::Value::null());
  ASSERT_TRUE(waitFor([&] { return page()->label_fight_value->text() == "20000/100000"; }));
  EXPECT_EQ(sent(), std::vector<int>{2403});
  driver.advance(3000);
  driver.frame();
  driver.screenshot("devil_god_battle");

  // The battle's end reloads the page.
  fight.fightEndHandler().execute();
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
  EXPECT_EQ(sent(), (std::vector<int>{2402, 2403}));
  driver.frame(3);
  // The full reload now brings in what the pushes had left alone: 9999 set above plus 320 from the
  // fight gives 10319, and the first card is the one with id 3.
  EXPECT_EQ(page()->label_achievement->text(), "10319") << "the exploit the fight gave";
  EXPECT_EQ(page()->item_card_1->label_name->text(), "张飞");
}

TEST_F(BossPage, AFightReplyWithoutARecordStartsNoBattle) {
  openBoss();
  // The reply has a result but no battle to play. The request still counts as answered, and the
  // page stays usable on top.
  server.answer(2406, testsupport::json(R"({"fightResultMap": {"exploit": 5, "rockyDied": false}})"));
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_fight));
  settle();
  EXPECT_EQ(sent(), std::vector<int>{2406});
  EXPECT_EQ(controllers().fightController->battleUI, nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "devil god: the fight reply holds no battle record; no battle is shown"),
            lines.end());
  EXPECT_TRUE(onTop(page()));
}

TEST_F(BossPage, TheFightBelowItsUnlockLevelAlertsAndSendsNothing) {
  // Must be set before openBoss, which signs in first. The level 10 given here is the number that
  // appears in the alert text.
  server.answer(2200, testsupport::json(R"([{"type": 50, "level": 10, "describe": "魔神"}])"));
  openBoss();
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_fight));
  settle();
  EXPECT_TRUE(sent().empty());
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), "10级此功能开放");
}

TEST_F(BossPage, LeavingOrCoveringThePageTellsTheServerAndComingBackReloads) {
  openBoss();
  sent();
  mainWindow().goBack();
  // arrived() searches from the mark that sent() moves, so it has to come before the sent() that
  // compares the codes.
  ASSERT_TRUE(arrived(2410));
  settle();
  EXPECT_EQ(sent(), std::vector<int>{2410});
  EXPECT_EQ(page(), nullptr);

  openBoss();
  sent();
  ASSERT_TRUE(driver.tap(*page()->btn_rank));
  ASSERT_TRUE(waitFor([&] { return onTop(rank()) && settled(); }));
  ASSERT_TRUE(arrived(2410));
  // Covering the page drops it just as going back does, so 2410 goes out in both cases. Coming
  // back therefore builds the page anew with both opening requests.
  EXPECT_EQ(sent(), (std::vector<int>{2404, 105, 2410}));
  EXPECT_EQ(page(), nullptr);
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(page()) && settled(); }));
  EXPECT_EQ(sent(), (std::vector<int>{2402, 2403}));
}

TEST_F(BossPage, AFailedOpeningOpensNothing) {
  openMain();
  // Fails each of the two opening requests in turn: the page needs both replies, and a failure of
  // either must leave the home page showing with no loading display.
  for (int code : {2402, 2403}) {
    SCOPED_TRACE(code);
    server.fail(code, 2400, 1);
    devil().showWindow();
    settle();
    EXPECT_EQ(page(), nullptr);
    EXPECT_FALSE(loader().isShowing());
    EXPECT_TRUE(homeShown());
  }
}

}  // namespace
