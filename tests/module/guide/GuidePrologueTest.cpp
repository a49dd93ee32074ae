// The prologue as the engine paces it, against the fixture world's prologue battle: step 2 comes at the later
// of its count and the end of the opening text, and a step that resumes the battle at its count replays
// nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/fight/DirectFight.h"
#include "module/fight/FightController.h"
#include "module/fight/player/FightPlayerController.h"
#include <algorithm>

#include "BuildSettings.h"
#include "module/fight/player/BattleUI.h"
#include "module/guide/GuideBubble.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideDiologue.h"
#include "module/guide/GuideMovie.h"
#include "module/guide/GuideShade.h"
#include "module/main/MainWorld.h"
#include "module/util/UrlManager.h"
#include "support/FakeBattleServer.h"
#include "ulvar/core/components/UMenuButton.h"

namespace {

class Prologue : public maintest::MainWorld {
protected:
  Prologue() { fake->setRecord(kAccount, "guide", rt::Value()); }  // a new player
  tarvek::GuideController& guide() { return *controllers().guideContriller; }
  tarvek::FightPlayerController& player() { return *controllers().fightPlayerController; }
  /// Runs the world frame by frame (loopback replies in between) until pred holds, at most `ms` of its time.
  bool until(const std::function<bool()>& pred, double ms = 120000) {
    for (double t = 0; t < ms; t += 33) {
      if (pred()) return true;
      loop.runUntil([] { return false; }, 0.5);
      loop.advance(33);
    }
    return pred();
  }
  void signIn() {
    world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    ASSERT_TRUE(until([&] { return guide().stepsPlayed() == 1 && guide().guideFightReady; }));
  }
  tarvek::FightController& fight() { return *controllers().fightController; }
  bool turn() { return fight().directFight && fight().directFight->directing; }
  static constexpr rt::Point kSlot[] = {{223, 902}, {336, 902}, {445, 902}};
  /// From the opening text's skip button, does what each step asks until step `last` shows.
  void playTo(int last) {
    driver.frame();
    ASSERT_TRUE(driver.tap(*guide().movie()->btn()));
    // A dialogue (0), a card at the turn (its slot + 1), the start-fight button (-1).
    const int taps[] = {0, 0, 0, 0, 2, 1, 3, -1, 0, 0, 1, 2, -1, 0, 0, 1, -1};
    for (int step = 2; step < last; ++step) {
      SCOPED_TRACE(step);
      const int tap = taps[step - 2];
      ASSERT_TRUE(until([&] {
        return guide().stepsPlayed() == step && (tap || guide().dialogue()) && (tap <= 0 || turn());
      }));
      driver.frame();
      if (tap == 0) ASSERT_TRUE(driver.tap(*guide().dialogue()));
      else if (tap < 0) ASSERT_TRUE(driver.tap(*fight().battleUI->btn_start_fight));
      else driver.tapAt(kSlot[tap - 1].x, kSlot[tap - 1].y);
    }
    ASSERT_TRUE(until([&] { return guide().stepsPlayed() == last; }));
  }
};

TEST_F(Prologue, StepTwoPlaysAtTheLaterOfItsCountAndTheOpeningTextsEnd) {
  for (bool textFirst : {true, false}) {
    SCOPED_TRACE(textFirst ? "the text ends first" : "the count comes first");
    if (!textFirst) {
      world.reset();
      server.clearRequests();
      fake = std::make_unique<testsupport::FixtureWorld>(server);
      fake->setRecord(kAccount, "guide", rt::Value());
      world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
    }
    signIn();
    if (HasFatalFailure()) return;
    ASSERT_NE(guide().movie(), nullptr);
    driver.screenshot(std::string("guide_prologue_opening_text_") + (textFirst ? "skipped" : "typed"));
    // The story covers the whole screen: the role creation left under it does not show through.
    const rt::Rect story = guide().movie()->getBounds(&driver.stage());
    EXPECT_LE(story.x, 0);
    EXPECT_LE(story.y, 0);
    EXPECT_GE(story.right(), 640);
    EXPECT_GE(story.bottom(), 960);
    if (textFirst) {
      ASSERT_LT(guide().count(), 110);
      ASSERT_TRUE(driver.tap(*guide().movie()->btn())) << "the skip button shows once the battle is ready";
      EXPECT_TRUE(guide().guideMovieEnd);
      EXPECT_EQ(guide().stepsPlayed(), 1) << "the count has not come";
      ASSERT_TRUE(until([&] { return guide().stepsPlayed() == 2; }));
      EXPECT_EQ(guide().count(), 110);
    } else {
      ASSERT_TRUE(until([&] { return guide().heldAtCount(); }));
      EXPECT_EQ(guide().count(), 110);
      EXPECT_TRUE(player().actionInterrupted()) << "paused at the count";
      EXPECT_EQ(guide().stepsPlayed(), 1) << "the text still runs";
      ASSERT_TRUE(until([&] { return guide().stepsPlayed() == 2; }));
      EXPECT_TRUE(guide().guideMovieEnd);
    }
    EXPECT_NE(guide().dialogue(), nullptr) << "step 2 is the guide's dialogue";
    EXPECT_EQ(guide().movie(), nullptr);
    EXPECT_TRUE(player().actionInterrupted());
  }
}

TEST_F(Prologue, AStepThatResumesTheBattleAtItsCountPlaysNoActionTwice) {
  signIn();
  if (HasFatalFailure()) return;
  driver.frame();
  ASSERT_TRUE(driver.tap(*guide().movie()->btn()));
  // Steps 2 and 3 pause at their counts; step 4, played at the count of 59, resumes the battle itself.
  for (int step : {2, 3}) {
    ASSERT_TRUE(until([&] { return guide().dialogue() && guide().stepsPlayed() == step; }));
    driver.frame();
    ASSERT_TRUE(driver.tap(*guide().dialogue()));
  }
  // Every report from here on, through the engine's own hook.
  std::vector<std::pair<std::string, const void*>> reports;
  auto engine = player().actionCallback;
  ASSERT_TRUE(engine);
  player().actionCallback = [&reports, engine](const std::string& phase, const rt::Value& action) {
    reports.emplace_back(phase, action.asObject().get());
    engine(phase, action);
  };
  ASSERT_TRUE(until([&] { return guide().stepsPlayed() == 4; }));
  EXPECT_FALSE(player().actionInterrupted()) << "step 4 let the battle go on";
  EXPECT_FALSE(guide().counting());
  ASSERT_TRUE(until([&] { return reports.size() >= 60; }, 30000)) << "the battle runs on after the count";
  // The battle was paused between an action's two reports: the first one seen is that action's end.
  ASSERT_EQ(reports[0].first, "end");
  reports.erase(reports.begin());
  std::set<const void*> started;
  for (size_t i = 0; i < reports.size(); ++i) {
    const auto& [phase, action] = reports[i];
    EXPECT_EQ(phase, i % 2 ? "end" : "start") << "report " << i;
    if (phase == "start") EXPECT_TRUE(started.insert(action).second) << "action of report " << i << " played twice";
    else EXPECT_EQ(action, reports[i - 1].second);
  }
}

// The last turn's step shows while the battle still plays up to the turn, and a server that dealt one card
// more the turn before left it in the hand: a tap on it in the hole opens its details over the battle. They lie
// over the step and close with a tap, and the step is back.
TEST_F(Prologue, ACardsDetailsOpenedUnderAStepCloseAndTheStepComesBack) {
  using testsupport::FakeGameServer;
  server.answer(4201, FakeGameServer::Responder([this](const FakeGameServer::Request&) {
    const std::string id = testsupport::FixtureWorld::prologueFightId();
    auto battle = testsupport::FakeBattleServer::prologue(id);
    // The last card comes with the second turn's two.
    rt::Value& second = battle.stretches[2];
    rt::Value& third = battle.stretches[3];
    second.push(third[third.length() - 1]);
    rt::Value shorter = rt::Value::array();
    for (size_t i = 0; i + 1 < third.length(); ++i) shorter.push(third[i]);
    third = shorter;
    server.battles().add(battle);
    FakeGameServer::Reply reply;
    reply.content = rt::Value(id);
    return std::optional<FakeGameServer::Reply>(reply);
  }));
  signIn();
  if (HasFatalFailure()) return;
  playTo(17);
  if (HasFatalFailure()) return;
  ASSERT_NE(guide().bubble(), nullptr) << "the bubble, the hole over hand slot 1";
  ASSERT_FALSE(turn()) << "the turn has not come yet";
  driver.frame();
  driver.tapAt(kSlot[0].x, kSlot[0].y);
  auto& info = *controllers().cardInfoController;
  ASSERT_TRUE(until([&] { return info.popHolder() && info.popHolder()->stage(); }, 5000)) << "the card's details";
  driver.frame(2);
  driver.screenshot("guide_prologue_card_details_over_a_step");
  ASSERT_TRUE(driver.tap(*info.view().window().ui()->box_mouse)) << "the details' close takes the tap";
  EXPECT_EQ(info.popHolder(), nullptr);
  driver.frame(2);
  EXPECT_FALSE(guide().lifted()) << "the step is shown again";
  ASSERT_NE(guide().bubble(), nullptr);
  EXPECT_TRUE(guide().bubble()->visible());
  ASSERT_TRUE(until([&] { return turn(); }));
  driver.frame();
  driver.tapAt(kSlot[0].x, kSlot[0].y);
  EXPECT_EQ(guide().stepsPlayed(), 18) << "at the turn the card goes in and the next step plays";
}

// The fixed first turn goes without the overlay: a reply that never comes still moves the prologue on, or a
// new player would watch its opening text for ever.
TEST_F(Prologue, AFixedTurnWhoseReplyNeverComesStillMovesTheBattleOn) {
  server.silence(1902, 1);
  signIn();
  if (HasFatalFailure()) return;
  EXPECT_EQ(server.requestsOf(1902).size(), 1u);
  EXPECT_TRUE(guide().guideFightReady);
}

// The closing text asks for the main window. When that request is never answered the overlay gives up and the
// window opens with what the stores hold: the story ends in the home page, not in a panel that takes no tap.
TEST_F(Prologue, TheClosingTextEndsInTheHomePageWhenTheMainWindowsRequestGoesUnanswered) {
  signIn();
  if (HasFatalFailure()) return;
  playTo(19);
  if (HasFatalFailure()) return;
  ASSERT_NE(guide().movie(), nullptr) << "the closing text";
  server.silence(901, 1);
  driver.frame();
  ASSERT_TRUE(driver.tap(*guide().movie()->btn()));
  ASSERT_TRUE(until([&] { return server.requestsOf(901).size() == 1; }, 5000)) << "asked";
  until([] { return false; }, 3000);
  EXPECT_TRUE(loader().isShowing()) << "the overlay stays while the request is out";
  ASSERT_TRUE(until([&] { return !loader().isShowing(); }, 15000)) << "the overlay gives up";
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) alerts().tap(), driver.frame();
  ASSERT_TRUE(until([&] { return homeShown(); }, 20000));
  EXPECT_EQ(guide().movie(), nullptr);
}

TEST_F(Prologue, WithoutItsPackageTheBattleStillShowsAndItsEndOpensTheMainWindow) {
  // Everything else still resolves (from storage); the tutorial loads from the installed directory only.
  tarvek::UrlManager::init(build::binaryDir, "/nonexistent/installed");
  world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
  auto& mainWin = *controllers().mainController;
  ASSERT_TRUE(until([&] { return guide().package() == tarvek::GuideController::Package::Failed; }));
  EXPECT_EQ(guide().stepsPlayed(), 0) << "no list plays";
  EXPECT_TRUE(guide().guideMovieEnd);
  // The player ends each turn; the battle runs to its end.
  bool shown = false;
  ASSERT_TRUE(until([&] {
    auto* ui = player().battleUI.get();
    shown = shown || (ui && ui->parent());
    if (ui && ui->parent() && ui->btn_round_over->visible() && !ui->btn_round_over->disabled())
      driver.tap(*ui->btn_round_over);
    return mainWin.windowShown();
  }, 600000));
  EXPECT_TRUE(shown) << "the battle screen showed without the opening text";
  EXPECT_EQ(player().state(), "close");
  const auto saves = server.requestsOf(802);
  EXPECT_TRUE(std::none_of(saves.begin(), saves.end(),
                           [](const auto& r) { return r.args["type"].toString() == "guide"; }))
      << "nothing played, nothing saved";
}

// A slow start: the count of 110 is reached before the player's first turn. The battle still gets there, the
// skip button shows, and step 2 follows the opening text.
TEST_F(Prologue, ACountReachedBeforeTheFirstTurnStillLeadsToStepTwo) {
  using testsupport::FakeGameServer;
  server.answer(4201, FakeGameServer::Responder([this](const FakeGameServer::Request&) {
    const std::string id = testsupport::FixtureWorld::prologueFightId();
    auto battle = testsupport::FakeBattleServer::prologue(id);
    const rt::Value first = battle.stretches[0];
    rt::Value longer = rt::Value::array({first[0]});
    for (int i = 0; i < 80; ++i)
      longer.push(rt::Value::object({{"type", "setAttribute"}, {"soldierId", "hero2"}, {"attribute", "ap"}, {"value", i % 7}}));
    for (size_t i = 1; i < first.length(); ++i) longer.push(first[i]);
    battle.stretches[0] = longer;
    server.battles().add(battle);
    FakeGameServer::Reply reply;
    reply.content = rt::Value(id);
    return std::optional<FakeGameServer::Reply>(reply);
  }));
  world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
  ASSERT_TRUE(until([&] { return guide().stepsPlayed() == 1 && guide().count() >= 110; }));
  ASSERT_FALSE(guide().guideFightReady) << "the count came first";
  ASSERT_TRUE(until([&] { return guide().guideFightReady; })) << "the battle reaches the player's first turn";
  ASSERT_NE(guide().movie(), nullptr);
  ASSERT_TRUE(until([&] { return guide().movie()->btn()->visible(); }));
  driver.frame();
  ASSERT_TRUE(driver.tap(*guide().movie()->btn()));
  ASSERT_TRUE(until([&] { return guide().stepsPlayed() == 2; }));
  EXPECT_NE(guide().dialogue(), nullptr) << "step 2 is the guide's dialogue";
  EXPECT_TRUE(player().actionInterrupted()) << "the battle waits for the dialogue";
}

TEST_F(Prologue, AFailedPrologueRequestOpensTheMainWindow) {
  server.fail(4201, 1);
  world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
  ASSERT_TRUE(until([&] { return controllers().mainController->windowShown(); }));
  EXPECT_EQ(player().state(), "close");
  EXPECT_EQ(guide().stepsPlayed(), 0);
  EXPECT_TRUE(guide().guideMovieEnd && guide().guideFightReady) << "a later battle's count is not held for a first turn";
}

// The prologue given up (its polls failed before the first turn) leaves nothing of its steps over the main
// window: not the opening text, not its blocker over the lower-left corner, no count running on, and the
// opening's flags as for any player, so a later battle's count pauses it.
TEST_F(Prologue, APrologueGivenUpLeavesNothingOfItsStepsOverTheMainWindow) {
  server.battles().failPolls(1, 4);
  world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
  ASSERT_TRUE(until([&] { return homeShown() && !loader().isShowing(); }));
  until([] { return false; }, 2000);
  EXPECT_EQ(player().state(), "close");
  EXPECT_EQ(guide().stepOverlayCount(), 0u);
  EXPECT_EQ(guide().stepBlocker(), nullptr);
  EXPECT_FALSE(guide().counting());
  EXPECT_TRUE(guide().guideMovieEnd && guide().guideFightReady);
  for (int i = 0; i < guide().layer()->numChildren(); ++i) {
    const rt::DisplayObject* d = guide().layer()->getChildAt(i).get();
    EXPECT_FALSE(dynamic_cast<const tarvek::GuideMask*>(d) || dynamic_cast<const tarvek::GuideMovie*>(d))
        << "nothing of the tutorial takes a tap";
  }
}

class GuideBubbleOnScreen : public maintest::MainWorld {};

TEST_F(GuideBubbleOnScreen, ShowsTheCardsNameAndLineAndNeverTakesATap) {
  openMain();
  if (HasFatalFailure()) return;
  auto below = std::make_shared<rt::Sprite>();
  below->graphics().beginFill(0x00FF00, 1);
  below->graphics().drawRect(0, 0, 640, 960);
  below->graphics().endFill();
  stage->addChild(below);
  auto bubble = std::make_shared<tarvek::GuideBubble>(nullptr, "曹操兵多将广，快派他上阵迎敌吧！", 1011);
  bubble->setY(435);
  stage->addChild(bubble);
  driver.frame();
  EXPECT_EQ(bubble->nametf()->text(), "曹操");
  EXPECT_EQ(bubble->txt()->text(), "曹操兵多将广，快派他上阵迎敌吧！");
  EXPECT_EQ(bubble->tips()->text(), "点击下方武将上阵");
  for (double y : {450.0, 760.0, 900.0}) EXPECT_EQ(stage->hitTarget(330, y), below.get()) << y;
  stage->removeChild(bubble);
  stage->removeChild(below);
}

}  // namespace
