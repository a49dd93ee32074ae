// The robber screen against the fixture world's robbers: what it shows for each robber state, its two
// countdowns, the cool-down's price and its end, a lost fight reloading it and the friend search and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/fight/FightResultUI.h"
#include "layouts/module/robbersTurnUp/RobbersTurnUpUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/fight/BattleRun.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/friend/FriendController.h"
#include "module/main/MainWorld.h"
#include "module/robbersTurnUp/RobbersTurnUpController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "support/Screens.h"
#include "support/StoreWorld.h"
#include "util/ModelManager.h"

namespace {

// Each test alters the fake server's robber state or its replies first and then opens the screen,
// since the screen shows what it loads on opening. Checks run against the labels and against the
// codes of the requests sent.
class RobberScreen : public maintest::MainWorld {
protected:
  tarvek::RobbersTurnUpController& robbers() { return *controllers().robbersTurnUpController; }
  tarvek::module::robbersTurnUp::RobbersTurnUpUI* screen() { return robbers().view().page().ui(); }
  /// The player's kill cool-down has `left` seconds to go at the server's time now.
  void coolDownLeft(int left) {
    // The cool-down ends 300 s after markCdTime, so the mark is put back by the part already
    // served: with 90 left it lies 210 s ago, and 300 - 210 = 90.
    fake->robberState().set("markCdTime", fake->robberNow() - 300 + left);
    fake->robberState().set("robberCD", 300);
  }
  void open() {
    robbers().showWindow();
    // The lambda asks for screen() at each poll, so no page pointer from an earlier opening is
    // held. A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(waitFor([&] { return onTop(screen()) && settled(); }));
    driver.frame(3);
  }
  std::string text(ulvar::Label* l) { return l->text(); }
  /// Plays the replay out to its result window and closes that.
  void fightThrough() {
    maintest::BattleRun run(*controllers().fightController, loader(), driver,
                            [this](const std::function<bool()>& p) { return waitFor(p); });
    // Without a result window the helper returns here, before closeResult() would look for one.
    ASSERT_TRUE(run.toResult(false));
    run.closeResult();
  }
};

TEST_F(RobberScreen, TheRobberStatesAndTheTwoCountdowns) {
  openMain();
  struct Case {
    const char* name;
    int state;
    int foundAgo;  // seconds before now
    const char* escape;
  };
  // The first robber is a 山贼, at large for 3600 s after it was found.
  const Case cases[] = {{"at large", 1, 600, "00:50:00"},
                        {"caught", 2, 600, "00:00:00"},
                        {"escaped", 3, 600, "00:00:00"},
                        {"found too long ago, still at large", 1, 3601, "00:00:00"}};
  // At large for 600 s leaves 3600 - 600 = 3000 s, shown as 00:50:00. Found 3601 s ago gives -1,
  // which has to show as zero and not as a negative time. States 2 and 3 show zero although 3000 s
  // would remain.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->robbers()[0].set("state", c.state);
    // Reckoned from the clock afresh for each case, because opening the screen and the first
    // case's extra second move the time on.
    fake->robbers()[0].set("findSeconds", tarvek::ModelManager::getTime() - c.foundAgo);
    coolDownLeft(90);
    open();
    EXPECT_EQ(text(screen()->label_level), "Lv3");
    EXPECT_EQ(text(screen()->label_name), "山贼");
    EXPECT_EQ(text(screen()->label_fight), "400/1000");
    // The bar takes the fraction, 400 / 1000, not the percentage.
    EXPECT_DOUBLE_EQ(screen()->progress_fight->value(), 0.4);
    EXPECT_EQ(text(screen()->label_escape_time), c.escape);
    EXPECT_EQ(text(screen()->label_left_time), "00:01:30");
    // One running case is enough to show that both labels count down: a second later each has lost
    // exactly one.
    if (c.state == 1 && c.foundAgo == 600) {
      driver.screenshot("robber_screen");
      driver.advance(1000);
      driver.frame();
      EXPECT_EQ(text(screen()->label_escape_time), "00:49:59");
      EXPECT_EQ(text(screen()->label_left_time), "00:01:29");
    }
    // Leaving the screen makes the next open() load the state which the next case sets.
    mainWindow().goToTop();
    waitFor([&] { return settled(); });
  }
}

TEST_F(RobberScreen, AnEmptyListShowsDefaultsAndTheFightDoesNothing) {
  openMain();
  fake->robbers() = rt::Value::array();
  open();
  EXPECT_EQ(text(screen()->label_level), "Lv0");
  EXPECT_EQ(text(screen()->label_fight), "0/0");
  // With 0/0 the fraction must come out as 0 and not as the result of dividing by zero.
  EXPECT_DOUBLE_EQ(screen()->progress_fight->value(), 0);
  EXPECT_EQ(text(screen()->label_escape_time), "00:00:00");
  EXPECT_EQ(text(screen()->label_left_time), "00:00:00");
  // The count before the tap marks where codesFrom() starts, so the requests of the opening are
  // left out.
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*screen()->btn_fight));
  driver.frame(3);
  // There is no robber whose id a 2304 could carry, so the tap must send nothing.
  EXPECT_TRUE(codesFrom(from).empty());
}

TEST_F(RobberScreen, TheClearingPriceIsTakenOneSecondBelowTheTimeShown) {
  openMain();
  struct Case {
    // `shown` is the cool-down left in seconds; `unit` is the number of seconds that one unit
    // price buys.
    int shown, unit;
    int64_t price;
  };
  // A unit price of 5 crystals; the counter is the time shown less one second.
  for (const Case& c : {Case{602, 600, 10}, Case{601, 600, 5}, Case{2, 600, 5}, Case{1, 600, 0}, Case{602, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.shown) + "/" + std::to_string(c.unit));
    // The price rule is handed straight to the data handler, so each case can have its own unit
    // without another start of the game.
    world->data()->handleData(
        2301, testsupport::reply(2301, testsupport::json((R"({"consumes": [{"term": 2, "amount": 5}], "second": )" +
                                                          std::to_string(c.unit) + "}").c_str())));
    coolDownLeft(c.shown);
    open();
    EXPECT_EQ(robbers().clearPrice(), c.price);
    // A price of 0 takes the same way: the dialog still opens and its confirmation still sends the
    // clear.
    ASSERT_TRUE(driver.tap(*screen()->btn_reduce));
    auto& charge = alerts().view().chargeAlert;
    ASSERT_TRUE(charge.built());
    EXPECT_EQ(charge().label_content->text(), "冷却时间清零需要花费\n[晶钻" + std::to_string(c.price) + "枚]");
    // Drawn before the tap: the dialog lays its buttons out as it is drawn.
    driver.screenshot("robber_clear_offer_" + std::to_string(c.shown) + "_" + std::to_string(c.unit));
    const size_t from = server.requests().size();
    ASSERT_TRUE(driver.tap(*charge().btn_confirm));
    driver.advance(500);
    driver.frame(3);
    // settled() alone could hold between the clear and the reload, so the three requests are
    // waited for as well.
    ASSERT_TRUE(waitFor([&] { return codesFrom(from).size() >= 3 && settled(); })) << testing::PrintToString(codesFrom(from));
    // The order matters: 2302 and 2303 must follow 2305, or the screen would be filled with the
    // state from before the clear.
    EXPECT_EQ(codesFrom(from), (std::vector<int>{2305, 2302, 2303})) << "cleared, then reloaded";
    driver.frame(3);
    EXPECT_EQ(text(screen()->label_left_time), "00:00:00");
    mainWindow().goToTop();
    waitFor([&] { return settled(); });
  }
}

TEST_F(RobberScreen, AClearIsSentOncePerConfirmationWhileItIsUnanswered) {
  openMain();
  coolDownLeft(200);
  open();
  auto& charge = alerts().view().chargeAlert;
  // Just one 2305 goes unanswered; the clear at the end of the test gets its reply.
  server.silence(2305, 1);
  // The first confirm, then one at once (the overlay holds it) and one after the overlay's limit has handed
  // input back, the first still unanswered.
  for (double wait : {0.0, 0.0, tarvek::LoaderController::kOverlayLimitMs + 500}) {
    SCOPED_TRACE(wait);
    driver.advance(wait);
    // Alerts would take the taps meant for the page. The bound of five keeps an alert that won't
    // close from hanging the test.
    for (int i = 0; i < 5 && alerts().alertShowing(); ++i) alerts().tap(), driver.frame();
    // A dialog left from the pass before is cancelled, so that this pass asks for its own.
    if (charge.showing()) driver.tap(*charge().btn_cancel);
    // The results of these taps are not asserted, because the overlay may swallow them; the number
    // of 2305 requests is what counts.
    driver.tap(*screen()->btn_reduce);
    driver.frame();
    if (charge.showing()) driver.tap(*charge().btn_confirm);
    driver.frame();
    // Counted from the start of the test, so it stays 1 through all three passes.
    EXPECT_EQ(server.requestsOf(2305).size(), 1u) << "one charge";
  }
  // Never answered: the page opened again may clear once more.
  if (charge.showing()) driver.tap(*charge().btn_cancel);
  mainWindow().goToTop();
  waitFor([&] { return settled(); });
  open();
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*screen()->btn_reduce));
  driver.frame();
  ASSERT_TRUE(driver.tap(*charge().btn_confirm));
  ASSERT_TRUE(waitFor([&] { return codesFrom(from).size() >= 3 && settled(); }));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2305, 2302, 2303}));
}

TEST_F(RobberScreen, ALostFightReloadsWithTheLoweredStrength) {
  openMain();
  // The fake takes 100 off the robber's strength per fight: 400 becomes the 300 checked below.
  fake->robberDamage = 100;
  open();
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*screen()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(2304).empty(); }));
  // Compared as text, so the names, the order and the types of the arguments are all fixed, with
  // the id as a number.
  EXPECT_EQ(rt::toJson(server.requestsOf(2304).back().args), R"({"robberId":501,"finderRoleName":"关羽"})");
  fightThrough();
  EXPECT_FALSE(controllers().fightController->getHasWin());
  // The result window's closing and the reload take several frames; waiting for the third code
  // keeps the labels from being read too early.
  ASSERT_TRUE(waitFor([&] { return onTop(screen()) && settled() && codesFrom(from).size() >= 3; }));
  driver.frame(3);
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2304, 2302, 2303}));
  EXPECT_EQ(text(screen()->label_fight), "300/1000");
  EXPECT_EQ(text(screen()->label_left_time), "00:05:00") << "the fight started the cool-down";
  // The mark has to be down again after the reload, ready for the next fight.
  EXPECT_FALSE(robbers().fightStarted());
}

TEST_F(RobberScreen, AFightReplyWithoutItsRecordStartsNoBattle) {
  openMain();
  open();
  // A result without the record to replay: there is nothing to play, so the screen must stay and
  // the fight must count as not started.
  server.answer(2304, testsupport::json(R"({"fightResultMap": {"robberDied": false}})"));
  ASSERT_TRUE(driver.tap(*screen()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(2304).empty() && settled(); }));
  driver.frame(3);
  EXPECT_TRUE(controllers().fightController->fightType().empty());
  EXPECT_FALSE(robbers().fightStarted());
  EXPECT_TRUE(onTop(screen()));
  bool logged = false;
  // The reason has to be logged, as the player sees no battle.
  for (const auto& l : lines) logged = logged || l.find("no fightRecordMap") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(RobberScreen, TheFriendSearchAndBackReloadsTheScreen) {
  openMain();
  open();
  ASSERT_TRUE(driver.tap(*screen()->btn_add_friend));
  ASSERT_TRUE(waitFor([&] { return !onTop(screen()) && mainWindow().shownRecord()->tag == "FriendFindUI" && settled(); }));
  // Taken once the friend search has settled, so its own requests stay out of the comparison.
  const size_t from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(screen()) && settled(); }));
  // Exact equality: going back loads this pair once and nothing else.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2302, 2303}));
}

}  // namespace
