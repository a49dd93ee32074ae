// Interactive battles as a player meets them: the battle control against the fake game server's battles over
// loopback, the battle screen tapped through the hit test, its buttons read at every step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/FightData.h"
#include "data/HeroData.h"
#include "data/RankFightData.h"
#include "data/VipData.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/component/List.h"
#include "module/fight/player/battle/component/ScrollableList.h"
#include "module/guide/GuideController.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "support/FakeBattleServer.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UMenuButton.h"

using rt::Value;
using tarvek::FightController;
using tarvek::FightHeadItemRendererUI_1;
using testsupport::FakeBattleServer;

namespace {

// The three hand cards of the first turn and what they cost.
constexpr const char* kA = "c1";  // 3
constexpr const char* kB = "c2";  // 2
constexpr const char* kC = "c3";  // 4

class BattleControl : public maintest::MainWorld {
protected:
  BattleControl() {
    // The card rows with their action points; the effects found where the app installs them.
    Value facade = testsupport::loadJsonFixture("facade/world.json");
    Value cards = facade["200"];
    const std::map<int, int> costs = {{1001, 3}, {1002, 2}, {1004, 4}, {1005, 1}};
    for (size_t i = 0; i < cards.length(); ++i)
      if (auto it = costs.find(cards[i]["configId"].toInt32()); it != costs.end())
        cards[i].set("actionPoint", it->second);
    server.answer(200, cards);
    for (const char* code : {"210", "300"})
      if (facade.has(code)) server.answer(std::stoi(code), facade[code]);
    // Auto fight opens at level 3 (feature 12), the fixture hero's level.
    Value open = testsupport::loadJsonFixture("2200.json");
    open.push(testsupport::json(R"({"type": 12, "level": 3, "describe": "自动战斗"})"));
    server.answer(2200, open);
    // The tip rules: stage 7 of chapter 5 has a fixed tip for its first clash; a level-2 hero taps through group 10.
    server.answer(3800, testsupport::json(R"([{"configId": 1, "lang": "一"}, {"configId": 2, "lang": "二"},
                                              {"configId": 3, "lang": "三"}])"));
    server.answer(3801, testsupport::json(R"([{"configId": 10, "tipConfigIds": [1, 2, 3]}])"));
    server.answer(3802, testsupport::json(R"({"duration": 4,
        "battleFightTips": [{"battleConfigId": 7, "clashIndex": 1, "fixTipConfigId": 3}], "dungeonFightTips": [],
        "levelFightTips": [{"level": 2, "tipGroupConfigId": 10}]})"));
    std::error_code ec;
    std::filesystem::create_directories(installed, ec);
    std::filesystem::create_directory_symlink(std::string(build::binaryDir) + "/assets/fight", installed / "fight", ec);
    std::filesystem::create_directory_symlink(std::string(build::binaryDir) + "/assets", installed / "assets", ec);
    tarvek::UrlManager::init(build::binaryDir, installed.string());
    openMain();
  }
  ~BattleControl() override {
    std::error_code ec;
    std::filesystem::remove_all(installed, ec);
  }

  /// Two turns between three stretches; the result push goes out with the last.
  FakeBattleServer::Battle battle(const std::string& id, int resultCode = -712) {
    FakeBattleServer::Battle b;
    b.fightId = id;
    b.init = testsupport::loadJsonFixture("battles/campaign.json")["init"];
    // The campaign's opening (round 1, every card to its heap), then the first turn.
    Value first = Value::array();
    Value campaign = testsupport::loadJsonFixture("battles/campaign.json")["actionList"];
    for (size_t i = 0; i < 8; ++i) first.push(campaign[i]);
    Value turn = FakeBattleServer::turn("h1", 5, {kA, kB, kC});
    for (size_t i = 0; i < turn.length(); ++i) first.push(turn[i]);
    b.stretches = {first, FakeBattleServer::turn("h1", 6, {"c4"}),
                   testsupport::json(R"([{"type": "setRound", "round": 2}])")};
    b.resultCode = resultCode;
    b.result = testsupport::json(R"({"fightResult": "win", "isPass": true, "rewards": {"experience": 5}})");
    return b;
  }

  FightController& fight() { return *controllers().fightController; }
  tarvek::FightPlayerController& playback() { return *controllers().fightPlayerController; }
  tarvek::BattleUI& ui() { return *fight().battleUI; }

  void start(const std::string& kind, const std::string& id) {
    fight().showView(kind, id, rt::Handler([this](const rt::Args&) { ++fightEnds; }),
                     rt::Handler([this](const rt::Args&) { ++rewardsEnds; }));
    ASSERT_TRUE(waitFor([&] { return fight().battleUI != nullptr; }));
  }
  /// The player's turn is open: the poll rests and round over is enabled.
  bool turnOpen() {
    return fight().battleUI && fight().directFight && fight().directFight->directing &&
           !ui().btn_round_over->disabled() && !loader().isShowing();
  }
  bool waitTurn() { return waitFor([&] { return turnOpen(); }); }
  /// A tap that reaches the control even while the busy overlay is up (a tap in the instant before it).
  void tapThrough(rt::DisplayObject& control) {
    const rt::Point p = driver.centreOf(control);
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    click.stageX = p.x;
    click.stageY = p.y;
    control.dispatchEvent(click);
  }
  FightHeadItemRendererUI_1& hand(const std::string& id) {
    for (int i = 0; i < ui().handList->numChildren(); ++i) {
      auto* item = dynamic_cast<FightHeadItemRendererUI_1*>(ui().handList->getChildAt(i).get());
      if (item && item->tag()["id"].toString() == id) return *item;
    }
    throw std::runtime_error("no hand card " + id);
  }
  void tapCard(const std::string& id) {
    rt::Point p = driver.centreOf(*hand(id).image_head);
    driver.tapAt(p.x, p.y);
    driver.frame();
  }
  /// A tapped card's detail pop-up closed by a tap on its lower box.
  bool closeDetails() {
    auto* details = controllers().cardInfoController->view().window().ui();
    if (!details || !driver.tap(*details->box_mouse)) return false;
    driver.frame();
    return true;
  }
  /// Which cards are playable now, as "id+" / "id-" (marker shown or not), and the label.
  std::string markers() {
    std::string out;
    for (const char* id : {kA, kB, kC}) {
      auto& item = hand(id);
      out += std::string(id) + (item.enterField ? "*" : item.canEnterField ? "+" : "-") +
             (item.d && item.d->visible() ? "m " : " ");
    }
    return out + "ap " + ui().label_action->text();
  }
  /// The six buttons as "name:shown/hidden[,disabled]" for the visible ones.
  std::string buttons() {
    std::string out;
    const std::pair<const char*, ulvar::Component*> all[] = {
        {"auto", ui().btn_auto_fight},   {"x1", ui().btn_mode_1},        {"x2", ui().btn_mode_2},
        {"start", ui().btn_start_fight}, {"over", ui().btn_round_over}, {"skip", ui().btn_skip}};
    for (auto& [name, b] : all)
      if (b->visible()) out += std::string(out.empty() ? "" : " ") + name + (b->disabled() ? "(off)" : "");
    return out;
  }
  /// Waits for the result window, shoots it, taps it away and the reward pop-ups after it.
  bool leaveResult(const std::string& shot = "") {
    if (!waitFor([&] { return fight().view().result.ui() && fight().view().result.ui()->stage(); })) return false;
    driver.frame(2);
    if (!shot.empty()) driver.screenshot(shot);
    EXPECT_EQ(fightEnds, 0);
    tapThrough(*fight().view().result.ui());  // the window's placeholder art leaves gaps the hit test misses
    driver.frame();
    EXPECT_EQ(fightEnds, 1);
    for (int i = 0; i < 40 && rewardsEnds == 0; ++i) {
      driver.frame(3);
      driver.advance(200);
      if (rewardsEnds == 0) driver.tapAt(320, 480);
    }
    return rewardsEnds > 0;
  }
  std::vector<std::string> sent(int code) {
    std::vector<std::string> out;
    for (auto& r : server.requestsOf(code)) out.push_back(rt::toJson(r.args));
    return out;
  }

  bool tipShown() { return ui().box_tip->parent() != nullptr; }
  /// A press on the action-points box, as the finger comes down.
  void pressAction() {
    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN);
    ui().box_action->dispatchEvent(down);
  }
  void wonByAuto() {
    ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
    ASSERT_TRUE(leaveResult());
  }

  std::filesystem::path installed =
      std::filesystem::temp_directory_path() / ("fight-control-" + std::to_string(::getpid()));
  int fightEnds = 0, rewardsEnds = 0;
};

}  // namespace

TEST_F(BattleControl, ANormalBattleRunsItsTurnThenAutoFightToItsEndOnce) {
  server.battles().add(battle("f1"));
  start("normal", "f1");
  EXPECT_EQ(buttons(), "auto over(off)");
  ASSERT_TRUE(waitTurn());
  ASSERT_FALSE(sent(1900).empty());
  EXPECT_TRUE(server.requestsOf(1900).front().args["fightId"].toString() == "f1");
  EXPECT_EQ(buttons(), "auto over");
  EXPECT_EQ(markers(), "c1+m c2+m c3+m ap 5");
  driver.screenshot("battle_turn_opened_three_cards_playable");

  tapCard(kA);
  EXPECT_EQ(markers(), "c1*m c2+m c3- ap 2");
  EXPECT_EQ(buttons(), "auto start");
  EXPECT_EQ(ui().fightList1->numChildren(), 1);
  tapCard(kB);
  EXPECT_EQ(markers(), "c1*m c2*m c3- ap 0");
  driver.screenshot("battle_two_cards_chosen");
  tapCard(kA);  // taken back
  EXPECT_EQ(markers(), "c1+m c2*m c3- ap 3");
  EXPECT_EQ(buttons(), "auto start");
  EXPECT_EQ(fight().enterFieldIds, (std::vector<std::string>{kB}));

  ASSERT_TRUE(driver.tap(*ui().btn_start_fight));
  EXPECT_EQ(buttons(), "auto over(off)");
  EXPECT_EQ(markers(), "c1- c2- c3- ap 3");
  ASSERT_TRUE(waitFor([&] { return !sent(1902).empty(); }));
  EXPECT_EQ(sent(1902), (std::vector<std::string>{R"({"fightId":"f1","handCardIds":["c2"]})"}));

  // The next stretch, then the second turn.
  ASSERT_TRUE(waitTurn());
  EXPECT_EQ(server.battles().state("f1")->delivered, 2u);
  EXPECT_EQ(ui().label_action->text(), "6");
  driver.screenshot("battle_second_turn");
  // The card sent to the field the turn before stays in the hand row hidden: a tap where it was plays nothing.
  {
    auto& gone = hand(kB);
    ASSERT_FALSE(gone.visible());
    const rt::Point p = driver.centreOf(*gone.image_head);
    driver.tapAt(p.x, p.y);
    driver.frame();
    EXPECT_TRUE(fight().enterFieldIds.empty());
    EXPECT_FALSE(gone.enterField);
  }

  server.battles().delayPolls(200);  // the last stretch waits, so the screen after 1901 can be read
  ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
  EXPECT_EQ(buttons(), "x2 over");
  ASSERT_TRUE(waitFor([&] { return !sent(1901).empty(); }));
  EXPECT_EQ(sent(1901), (std::vector<std::string>{R"({"fightId":"f1"})"}));
  ASSERT_TRUE(waitFor([&] { return fight().directFight && fight().directFight->autoFight; }));
  EXPECT_EQ(buttons(), "x2 skip(off)");  // "normal" offers no skip

  ASSERT_TRUE(leaveResult("battle_normal_won_result_window"));
  driver.frame(3);
  EXPECT_TRUE(fight().getHasWin());
  EXPECT_EQ(fightEnds, 1);
  EXPECT_EQ(rewardsEnds, 1);
  EXPECT_EQ(fight().battleUI, nullptr);
  EXPECT_EQ(playback().state(), "close");
  EXPECT_EQ(server.battles().state("f1")->resultPushes, 1);
  EXPECT_EQ(server.requestsOf(1900).size(), 3u);
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(BattleControl, ARoundEndedWithoutCardsSendsAnEmptyList) {
  server.battles().add(battle("f2"));
  start("normal", "f2");
  ASSERT_TRUE(waitTurn());
  ASSERT_TRUE(driver.tap(*ui().btn_round_over));
  EXPECT_EQ(buttons(), "auto over(off)");
  ASSERT_TRUE(waitFor([&] { return !sent(1902).empty(); }));
  EXPECT_EQ(sent(1902), (std::vector<std::string>{R"({"fightId":"f2","handCardIds":[]})"}));
  ASSERT_TRUE(waitTurn());
  fight().close();
}

TEST_F(BattleControl, ARefusedAutoFightGivesTheTurnBack) {
  server.battles().add(battle("f3"));
  start("normal", "f3");
  ASSERT_TRUE(waitTurn());
  tapCard(kA);
  server.battles().refuseAuto();
  ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
  ASSERT_TRUE(waitFor([&] { return !sent(1901).empty() && !loader().isShowing(); }));
  driver.frame(2);
  EXPECT_FALSE(fight().directFight->autoFight);
  EXPECT_EQ(buttons(), "auto over");
  EXPECT_EQ(markers(), "c1+m c2+m c3+m ap 5");
  EXPECT_EQ(ui().fightList1->numChildren(), 0);
  // The turn is the player's again: a card can be chosen and sent.
  tapCard(kC);
  ASSERT_TRUE(driver.tap(*ui().btn_start_fight));
  ASSERT_TRUE(waitFor([&] { return !sent(1902).empty(); }));
  EXPECT_EQ(sent(1902), (std::vector<std::string>{R"({"fightId":"f3","handCardIds":["c3"]})"}));
  fight().close();
}

TEST_F(BattleControl, ASkipWhileAPollIsOutstandingEndsTheBattleOnceAndLateRepliesAreIgnored) {
  server.battles().add(battle("f4", -1110));
  start("friend_fight", "f4");
  ASSERT_TRUE(waitTurn());
  ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
  ASSERT_TRUE(waitFor([&] { return fight().directFight->autoFight; }));
  EXPECT_EQ(buttons(), "x2 skip");
  server.battles().delayPolls(300);
  const size_t before = server.requestsOf(1900).size();
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1900).size() > before; }));  // the poll's 1900 is out
  ASSERT_TRUE(loader().isShowing());
  tapThrough(*ui().btn_skip);
  EXPECT_EQ(buttons(), "x2 skip(off)");
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1900).size() >= before + 2; }));  // the skip's own 1900
  ASSERT_TRUE(leaveResult());
  // Whatever is still outstanding comes after the close and is ignored.
  ASSERT_TRUE(waitFor([&] { return server.idle(); }));
  driver.advance(1000);
  driver.frame(3);
  EXPECT_EQ(fightEnds, 1);
  EXPECT_EQ(rewardsEnds, 1);
  EXPECT_EQ(fight().battleUI, nullptr);
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(BattleControl, AFailedPollIsSentAgainAndTheBattleIsGivenUpAfterThreeRetries) {
  struct Case {
    const char* name;
    int failures;
    size_t polls;  // 1900s until the turn opens or the battle is given up
    bool givenUp;
  };
  for (const Case& c : {Case{"two failures", 2, 3, false}, Case{"four failures", 4, 4, true}}) {
    SCOPED_TRACE(c.name);
    const std::string id = std::string("f5-") + std::to_string(c.failures);
    server.battles().add(battle(id));
    const size_t before = server.requestsOf(1900).size();
    fightEnds = rewardsEnds = 0;
    server.battles().failPolls(1, c.failures);
    start("normal", id);
    ASSERT_TRUE(waitFor([&] { return fight().view().result.ui() || turnOpen(); }));
    auto polls = server.requestsOf(1900);
    EXPECT_EQ(polls.size() - before, c.polls);
    if (c.givenUp) {
      EXPECT_TRUE(leaveResult());
    }
    EXPECT_EQ(fightEnds, c.givenUp ? 1 : 0);
    EXPECT_EQ(fight().battleUI == nullptr, c.givenUp);
    if (fight().battleUI) fight().close();
  }
}

// A reply that never comes: a while after the overlay gave up, the battle goes on as after a failed reply
// instead of waiting for ever with its buttons off (the poll asks again, the turn and the switch to auto come
// back). A reply that is only slow is still played, not asked again in its place, or its stretch would be lost:
// the overlay may have risen before the request, and its limit comes sooner than the request's own.
TEST_F(BattleControl, ARequestTheServerNeverAnswersLeavesTheBattleGoingOnAndASlowOneIsStillPlayed) {
  using tarvek::BusyRequest;
  using tarvek::LoaderController;
  struct Case {
    const char* name;
    int code;
    std::function<void()> ask;  // from an open turn, or null: the battle's first poll
    bool slow;                  // the overlay up 3 s before the poll, answered 6 s after it instead of never
    size_t asks;                // of the code until the turn is the player's again
  };
  const Case cases[] = {
      {"the poll", 1900, nullptr, false, 2},
      {"the poll, slow", 1900, nullptr, true, 1},
      {"the turn's cards", 1902, [&] { ASSERT_TRUE(driver.tap(*ui().btn_round_over)); }, false, 1},
      {"the switch to auto fight", 1901, [&] { ASSERT_TRUE(driver.tap(*ui().btn_auto_fight)); }, false, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "f-silent-" + std::to_string(++n);
    server.battles().add(battle(id));
    const size_t before = server.requestsOf(c.code).size();
    if (c.slow) {
      server.battles().delayPolls(LoaderController::kOverlayLimitMs - 1000);
      [[maybe_unused]] auto earlier = loader().hold();
      driver.advance(3000);
    } else if (!c.ask) {
      server.silence(c.code, 1);
    }
    start("normal", id);
    if (c.ask) {
      ASSERT_TRUE(waitTurn());
      server.silence(c.code, 1);
      c.ask();
    }
    driver.advance(LoaderController::kOverlayLimitMs + BusyRequest::kGraceMs + 100);
    server.battles().delayPolls(0);
    ASSERT_TRUE(waitTurn()) << "the turn is the player's again";
    EXPECT_EQ(buttons(), "auto over");
    EXPECT_EQ(server.requestsOf(c.code).size() - before, c.asks);
    EXPECT_TRUE(alerts().alertShowing()) << "the network alert";
    for (int i = 0; i < 10 && alerts().alertShowing(); ++i) {
      alerts().tap();
      driver.frame(3);
    }
    fight().close();
  }
}

TEST_F(BattleControl, AStretchThatCannotBePlayedIsLoggedAndTheNextBattleStartsClean) {
  struct Case {
    const char* name;
    bool withInit, initEveryStretch;
    const char* logged;
    bool ends;  // through its finish callback, or goes on to the next turn
  };
  const Case cases[] = {
      {"a second init", true, true, "a second init", false},
      {"a first reply without init", false, false, "before the battle was built", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TraceCapture traces;
    const std::string id = std::string("f6-") + (c.ends ? "end" : "on");
    auto b = battle(id);
    if (!c.withInit) b.init = Value();
    b.initEveryStretch = c.initEveryStretch;
    server.battles().add(b);
    fightEnds = rewardsEnds = 0;
    start("normal", id);
    if (c.ends) {
      ASSERT_TRUE(leaveResult());
      EXPECT_EQ(fightEnds, 1);
      EXPECT_EQ(playback().state(), "close");
    } else {
      ASSERT_TRUE(waitTurn());
      ASSERT_TRUE(driver.tap(*ui().btn_round_over));
      ASSERT_TRUE(waitFor([&] { return server.battles().state(id)->delivered == 2 && turnOpen(); }));
      EXPECT_EQ(ui().label_action->text(), "6");
      fight().close();
    }
    EXPECT_TRUE(traces.has(c.logged));
  }
  // The battle after them plays as any other.
  server.battles().add(battle("f6-next"));
  start("normal", "f6-next");
  ASSERT_TRUE(waitTurn());
  EXPECT_NE(ui().parent(), nullptr);
  EXPECT_EQ(markers(), "c1+m c2+m c3+m ap 5");
  fight().close();
}

TEST_F(BattleControl, ASkipTheServerKeepsUnfinishedIsAskedAgainBoundedThenGivenUp) {
  struct Case {
    size_t stretches;  // empty ones left after the turn
    bool givenUp;
  };
  for (const Case& c : {Case{4, false}, Case{60, true}}) {
    SCOPED_TRACE(c.stretches);
    testsupport::TraceCapture traces;
    const std::string id = "f7-" + std::to_string(c.stretches);
    auto b = battle(id, -1110);
    b.stretches.resize(1);
    for (size_t i = 0; i < c.stretches; ++i) b.stretches.push_back(Value::array());
    server.battles().add(b);
    fightEnds = rewardsEnds = 0;
    start("friend_fight", id);
    ASSERT_TRUE(waitTurn());
    ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
    ASSERT_TRUE(waitFor([&] { return fight().directFight->autoFight; }));
    server.battles().delayPolls(300);
    const size_t polled = server.requestsOf(1900).size();
    ASSERT_TRUE(waitFor([&] { return server.requestsOf(1900).size() > polled; }));  // the poll's 1900 is out
    const size_t before = server.requestsOf(1900).size();
    tapThrough(*ui().btn_skip);
    server.battles().delayPolls(0);
    ASSERT_TRUE(leaveResult());
    const size_t asks = server.requestsOf(1900).size() - before;
    if (c.givenUp) {
      EXPECT_EQ(asks, static_cast<size_t>(tarvek::DirectFight::kMaxUnfinished + 1));
      EXPECT_FALSE(server.battles().state(id)->finished);
    } else {
      EXPECT_LT(asks, c.stretches);
      EXPECT_TRUE(server.battles().state(id)->finished);
    }
    EXPECT_EQ(traces.has("the battle is given up"), c.givenUp);
    EXPECT_EQ(fightEnds, 1);
  }
}

TEST_F(BattleControl, AReplayOffersSkipAndDoubleSpeedWhichNeedsVipOne) {
  world->data()->getSubData<tarvek::FightData>()->strategyPlay = testsupport::loadJsonFixture("battles/campaign.json");
  start("records", "");
  ASSERT_TRUE(waitFor([&] { return playback().state() == "init"; }));
  EXPECT_EQ(buttons(), "x2 skip");
  EXPECT_FALSE(ui().label_skip_vip->visible());
  driver.advance(3000);
  driver.frame();
  driver.screenshot("battle_replay_in_progress");
  auto& vip = world->data()->getSubData<tarvek::VipData>()->getInfo;
  vip.set("level", 0);
  const size_t alertsBefore = alerts().queue().size();
  ASSERT_TRUE(driver.tap(*ui().btn_mode_2));
  ASSERT_EQ(alerts().queue().size(), alertsBefore + 1);
  EXPECT_EQ(alerts().queue().back().text, "达到VIP1开启此特权！");
  EXPECT_TRUE(alerts().queue().back().isTop);
  EXPECT_DOUBLE_EQ(playback().accelerateRatio(), 1.3);
  EXPECT_EQ(buttons(), "x2 skip");
  driver.frame(2);
  driver.screenshot("battle_double_speed_needs_vip_alert");
  driver.tapAt(320, 480);  // the alert goes
  driver.frame(2);
  vip.set("level", 1);
  ASSERT_TRUE(driver.tap(*ui().btn_mode_2));
  EXPECT_DOUBLE_EQ(playback().accelerateRatio(), 2);
  EXPECT_EQ(buttons(), "x1 skip");
  ASSERT_TRUE(driver.tap(*ui().btn_mode_1));
  EXPECT_DOUBLE_EQ(playback().accelerateRatio(), 1.3);
  EXPECT_EQ(buttons(), "x2 skip");
  ASSERT_TRUE(driver.tap(*ui().btn_skip));
  driver.frame();
  EXPECT_EQ(fight().battleUI, nullptr);
  ASSERT_TRUE(leaveResult("battle_records_replay_result_window"));
  EXPECT_FALSE(fight().getHasWin());
  EXPECT_EQ(fightEnds, 1);
  fight().close();  // nothing open: nothing happens
}

TEST_F(BattleControl, TheOpeningTipStaysItsDurationAndTheTapTipsTakeTurns) {
  fight().model().random = [] { return 0.0; };
  // A stage with a fixed tip for clash index 0 + 1: shown for the rules' 4 s.
  fight().setIds(5, 7, 0);
  server.battles().add(battle("t1"));
  start("normal", "t1");
  ASSERT_TRUE(tipShown());
  EXPECT_EQ(ui().label_tip->text(), "   三");
  driver.advance(3800);
  EXPECT_TRUE(tipShown());
  driver.advance(300);
  EXPECT_FALSE(tipShown());
  ASSERT_TRUE(waitTurn());
  // Presses show the tap tips in turn and wrap; a press while one shows only takes it off.
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    pressAction();
    seen.push_back(tipShown() ? ui().label_tip->text() : "-");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"   一", "-", "   二", "-", "   三", "-", "   一", "-"}));
  wonByAuto();

  // After a result window the stage context is gone: no opening tip without setIds.
  server.battles().add(battle("t2"));
  start("normal", "t2");
  driver.frame();
  EXPECT_FALSE(tipShown());
  fight().close();

  // A tap on the opening tip takes it off and stops its timer: a tap tip shown after it stays.
  fight().setIds(5, 7, 0);
  server.battles().add(battle("t3"));
  start("normal", "t3");
  ASSERT_TRUE(tipShown());
  tapThrough(*ui().box_tip);
  EXPECT_FALSE(tipShown());
  pressAction();
  EXPECT_EQ(ui().label_tip->text(), "   一");
  driver.advance(5000);
  EXPECT_TRUE(tipShown());
  fight().close();
}

TEST_F(BattleControl, AutoFightBelowItsUnlockLevelOnlyAlertsTheLevel) {
  server.battles().add(battle("u1"));
  start("normal", "u1");
  ASSERT_TRUE(waitTurn());
  tapCard(kA);
  auto& hero = *world->data()->getSubData<tarvek::HeroData>();
  hero.level = 2;
  const size_t alertsBefore = alerts().queue().size();
  ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
  ASSERT_EQ(alerts().queue().size(), alertsBefore + 1);
  EXPECT_EQ(alerts().queue().back().text, "3级开启");
  EXPECT_TRUE(alerts().queue().back().isTop);
  EXPECT_EQ(buttons(), "auto start");
  EXPECT_EQ(markers(), "c1*m c2+m c3- ap 2");
  driver.frame(2);
  EXPECT_TRUE(sent(1901).empty());
  while (alerts().alertShowing()) alerts().tap();
  hero.level = 3;
  ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
  ASSERT_TRUE(waitFor([&] { return !sent(1901).empty(); }));
  fight().close();
}

TEST_F(BattleControl, TheArenaSkipWaitsForItsVipLevel) {
  Value challenge = Value::object();
  challenge.set("fightRecordMap", testsupport::loadJsonFixture("battles/campaign.json"));
  challenge.set("fightResultMap", testsupport::json(R"({"fightResult": "win", "rewards": {}})"));
  world->data()->getSubData<tarvek::RankFightData>()->challenge = challenge;
  auto& vip = world->data()->getSubData<tarvek::VipData>()->getInfo;
  vip.set("level", 1);
  start("rank_fight", "");
  ASSERT_TRUE(waitFor([&] { return playback().state() == "init"; }));
  // The arena's configuration asks VIP 2.
  EXPECT_TRUE(ui().label_skip_vip->visible());
  EXPECT_EQ(ui().label_skip_vip->text(), "VIP 2");
  driver.frame();
  driver.screenshot("battle_arena_skip_needs_vip");
  const size_t alertsBefore = alerts().queue().size();
  ASSERT_TRUE(driver.tap(*ui().btn_skip));
  ASSERT_EQ(alerts().queue().size(), alertsBefore + 1);
  EXPECT_EQ(alerts().queue().back().text, "VIP2开启跳过功能");
  EXPECT_FALSE(alerts().queue().back().isTop);
  EXPECT_NE(fight().battleUI, nullptr);
  EXPECT_EQ(buttons(), "x2 skip");
  while (alerts().alertShowing()) alerts().tap();
  vip.set("level", 2);
  ASSERT_TRUE(driver.tap(*ui().btn_skip));
  driver.frame();
  EXPECT_EQ(fight().battleUI, nullptr);
  ASSERT_TRUE(leaveResult());
}

TEST_F(BattleControl, TheTutorialHearsTheBattlesEventsInTheirOrder) {
  std::vector<std::string> heard;
  auto& layer = *controllers().guideContriller->layer();
  std::vector<std::pair<std::string, rt::ListenerId>> listening;
  for (const char* e : {"readyFight", "readyFight2", "secondHeroUp", "fightArea", "thirdHeroUp", "heroDead",
                        "firstRoundEnd", "fightRoundEnd", "clickAutoFight2"})
    listening.push_back({e, layer.addEventListener(e, [&heard, e](rt::Event&) { heard.push_back(e); })});
  server.battles().add(battle("g1"));
  start("normal", "g1");
  ASSERT_TRUE(waitTurn());
  tapCard(kA);
  tapCard(kB);
  tapCard(kC);  // neither chosen nor playable: its details, and still its slot's event
  ASSERT_TRUE(closeDetails());
  ASSERT_TRUE(driver.tap(*ui().btn_start_fight));
  ASSERT_TRUE(waitTurn());
  ASSERT_TRUE(driver.tap(*ui().btn_auto_fight));
  EXPECT_EQ(heard, (std::vector<std::string>{"readyFight", "readyFight2", "secondHeroUp", "fightArea", "thirdHeroUp",
                                             "heroDead", "firstRoundEnd", "fightRoundEnd", "clickAutoFight2"}));
  for (auto& [type, id] : listening) layer.removeEventListener(type, id);
  ASSERT_TRUE(leaveResult());
}

TEST_F(BattleControl, ATappedFieldCardPausesThePlaybackUntilItsDetailsClose) {
  server.battles().add(battle("d1"));
  start("normal", "d1");
  ASSERT_TRUE(waitTurn());
  tapCard(kA);
  ASSERT_EQ(ui().fightList1->numChildren(), 1);
  auto* unit = dynamic_cast<ulvar::Component*>(ui().fightList1->getChildAt(0).get());
  ASSERT_NE(unit, nullptr);
  const Value soldier = unit->tag();
  // The field takes taps on the unit's drawn pixels: the first of them on a grid over its place.
  const rt::Rect r = unit->getBounds(stage.get());
  std::optional<rt::Point> on;
  for (double y = r.y + 2; y < r.y + r.height && !on; y += 4)
    for (double x = r.x + 2; x < r.x + r.width && !on; x += 4)
      if (unit->hitTestPoint(x, y, true)) on = rt::Point{x, y};
  ASSERT_TRUE(on);
  driver.tapAt(on->x, on->y);
  auto& info = *controllers().cardInfoController;
  ASSERT_TRUE(waitFor([&] { return info.view().window().isShown(); }));
  driver.frame(4);
  EXPECT_TRUE(playback().paused());
  auto vo = info.view().getSelectedVo();
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->configId, soldier["configId"].toInt32());
  EXPECT_EQ(vo->level, soldier["level"].toInt32());
  EXPECT_EQ(vo->attack, soldier["configInfo"]["at"].toInt32());
  EXPECT_EQ(vo->hp, soldier["configInfo"]["hp"].toInt32());
  EXPECT_EQ(info.view().window().ui()->list_page->length(), 1);
  driver.screenshot("battle_card_details_over_the_battle");
  ASSERT_TRUE(closeDetails());
  EXPECT_FALSE(playback().paused());
  EXPECT_FALSE(info.view().window().isShown());
  wonByAuto();
}
