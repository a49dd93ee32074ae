// The result window of every battle kind as a player meets it, the tap that leaves it, and the reward chain
// behind it: the fight-end callback, the reward cards of the stored result, the rewards-end callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "data/DevilData.h"
#include "data/FightData.h"
#include "data/RankFightData.h"
#include "data/RobberData.h"
#include "module/fight/FightResult.h"
#include "module/fight/FightType.h"
#include "module/fight/FightView.h"
#include "module/rewards/RewardsController.h"
#include "module/util/UrlManager.h"
#include "util/ModelManager.h"
#include "runtime/core/Trace.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "ulvar/KitFixture.h"

using tarvek::FightResult;
using tarvek::FightType;

namespace {

// Fixture for FightResult with a real game world, view and reward controller. Handlers, the close
// hook and the resultEnded hook all write to log, so the order of its entries shows the order of
// the steps from the closed battle to the end of the rewards.
class ResultWindow : public kittest::KitFixture {
public:
  ResultWindow() {
    // The sink captures this, so the destructor has to remove it before the fixture is gone.
    rt::setTraceSink([this](const std::string& l) { traces.push_back(l); });
    stage->setColor(0x1B2430);
    for (const char* pkg : {"public", "fight"}) loadPackage(std::string(build::binaryDir) + "/assets/" + pkg + ".pkg");
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::make_unique<testsupport::MemoryLink>());
    auto& n = rewards().neighbours();
    // Both checks pass straight on to the next step, and the null level-up item adds no window, so
    // the reward chain consists of nothing but the reward cards under test.
    n.deckCheck = [](const rt::Handler& next) { next.execute(); };
    n.unlockCheck = [](const rt::Handler& next) { next.execute(); };
    n.getLevelUpVo = [] { return tarvek::RewardsItemVoPtr(); };
    result = std::make_unique<FightResult>(tarvek::ModelManager::getInstance(), &controllers(), &view);
    // As the battle control wires it: its close reports to the result.
    result->closeBattle = [this] {
      log.push_back("close");
      result->battleClosed();
    };
    result->resultEnded = [this] { log.push_back("tips dropped"); };
    frame();
  }
  ~ResultWindow() override {
    // The result holds pointers to the world's controllers, so it goes before the world does.
    result.reset();
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }

  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  tarvek::RewardsController& rewards() { return *controllers().rewardsController; }
  template <class Store>
  Store& store() {
    return *tarvek::ModelManager::getInstance()->getSubData<Store>();
  }
  // The text is copied into the handler, which may run long after the caller's string has ended.
  rt::Handler note(const std::string& what) {
    return rt::Handler([this, what] { log.push_back(what); });
  }
  // Shows the window with handlers that log "fight end" and "rewards end", then draws a frame. The
  // stored result has to be in place before this call.
  void show(const std::string& kind, const std::string& condition = "") {
    result->showResult({kind, condition, note("fight end"), note("rewards end")});
    driver.frame();
  }
  tarvek::module::fight::FightResultUI* ui() { return view.result.ui(); }
  // False also when no window exists, so it can be asserted before shown, which reads the window
  // without a null check.
  bool onPopLayer() {
    return ui() && ui()->parent() == &*world->windowContainer().getPopWindowContainer();
  }
  /// What the window shows: the picture, every row shown with its figure, the condition line, the hints.
  std::string shown() {
    auto& w = *ui();
    std::string s = w.image_win->visible() ? "win" : "";
    // If both pictures were visible the text would begin "win+lose", so a picture left on by
    // mistake fails the comparison.
    if (w.image_lose->visible()) s += s.empty() ? "lose" : "+lose";
    if (w.box_coin->visible()) s += " coin " + w.label_coin->text();
    if (w.box_exp->visible()) s += " exp " + w.label_exp->text();
    if (w.box_integral->visible()) s += " points " + w.label_integral->text();
    if (w.box_achievement->visible()) s += " merit " + w.label_achievement->text();
    if (w.label_tip->visible()) s += " [" + w.label_tip->text() + "]";
    if (w.box_fail_tip->visible()) s += " hints";
    return s;
  }
  /// Lets the reward cards slide.
  void settle() { driver.advance(500), driver.frame(); }

  std::unique_ptr<tarvek::TarvekGameWorld> world;
  // Declared before result, which keeps a pointer to it.
  tarvek::FightView view;
  std::unique_ptr<FightResult> result;
  screens::ScreenDriver driver{*stage, loop};
  std::vector<std::string> log;
  std::vector<std::string> traces;
};

// Wraps a result in the shape in which the arena, robber and devil god stores keep their replies;
// the record is empty because only the result is read here.
rt::Value reply(const char* fightResultMap) {
  return rt::Value::object({{"fightRecordMap", rt::Value::object()},
                            {"fightResultMap", testsupport::json(fightResultMap)}});
}

}  // namespace

// Each case puts a result where its kind looks for it, shows the window and compares the visible
// text, the won flag and the layout.
TEST_F(ResultWindow, EachKindShowsItsPictureFiguresAndLayout) {
  struct Case {
    const char* screenshot;
    const char* kind;
    const char* stored;  // the stored result of an interactive battle, or the replay's fightResultMap
    std::string shown;
    // Kept apart from the picture on purpose: the two record kinds show the win picture while
    // getHasWin is false, so they get the hints and the layout of a lost battle.
    bool won;
  };
  // Coins are the sum of the term 1 amounts: the first case gives 100 + 20 = 120 and passes over
  // the 5 of term 2. A learn_fight shows the term 8 sum instead, 10 + 5 = 15, and hides its 9
  // coins. Robbers add up three reward objects, 10 + 20 + 30 = 60 coins and 1 + 2 = 3 experience.
  // Only "normal" prints the condition line, although every case passes a condition.
  const Case cases[] = {
      {"fight_result_normal_won_condition_missed", "normal",
       R"({"fightResult":"win","isPass":false,
           "rewards":{"experience":30,"consumes":[{"term":1,"amount":100},{"term":2,"amount":5},{"term":1,"amount":20}]}})",
       "win coin 120 exp 30 [过关条件:三回合内获胜(未达成)]", true},
      {"fight_result_normal_lost_condition_met", "normal",
       R"({"fightResult":"fail","isPass":true,"rewards":{"experience":4}})",
       "lose coin 0 exp 4 [过关条件:三回合内获胜(达成)] hints", false},
      {"fight_result_friend_fight_won", "friend_fight",
       R"({"fightResult":"win","isPass":true,"rewards":{"experience":8,"consumes":[{"term":1,"amount":40}]}})",
       "win coin 40 exp 8", true},
      {"fight_result_learn_fight_points", "learn_fight",
       R"({"fightResult":"win","rewards":{"experience":2,"consumes":[{"term":8,"amount":10},{"term":1,"amount":9},{"term":8,"amount":5}]}})",
       "win exp 2 points 15", true},
      {"fight_result_magic_tower_lost", "magic_tower", R"({"fightResult":"fail"})", "lose coin 0 exp 0 hints",
       false},
      {"fight_result_rank_fight_won", "rank_fight",
       R"({"fightResult":"win","rewards":{"experience":12,"consumes":[{"term":1,"amount":50},{"term":7,"amount":3}]}})",
       "win coin 50 exp 12", true},
      {"fight_result_robbers_won", "robbers",
       R"({"robberDied":true,"fatalAttackRewards":{"experience":1,"consumes":[{"term":1,"amount":10}]},
           "fightRewards":{"experience":2,"consumes":[{"term":1,"amount":20}]},
           "firstAttackRewards":{"consumes":[{"term":1,"amount":30}]}})",
       "win coin 60 exp 3", true},
      {"fight_result_devil_god_lost", "devil_god", R"({"rockyDied":false,"exploit":77})", "lose merit 77 hints",
       false},
      {"fight_result_devil_god_won", "devil_god", R"({"rockyDied":true,"exploit":120})", "win merit 120", true},
      {"fight_result_records", "records", R"({"fightResult":"win"})", "win coin 0 exp 0 hints", false},
      {"fight_result_fight_records", "fight_records", R"({"fightResult":"win"})", "win coin 0 exp 0 hints", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenshot);
    const std::string kind = c.kind;
    // Emptied for each case, so that a kind with its own store cannot pass on the result of the
    // case before.
    store<tarvek::FightData>().rewardsData = rt::Value();
    if (kind == "rank_fight") store<tarvek::RankFightData>().challenge = reply(c.stored);
    else if (kind == "robbers") store<tarvek::RobberData>().fightInfo = reply(c.stored);
    else if (kind == "devil_god") store<tarvek::DevilData>().fightData = reply(c.stored);
    else store<tarvek::FightData>().rewardsData = testsupport::json(c.stored);
    log.clear();
    show(kind, "三回合内获胜");
    EXPECT_EQ(log, std::vector<std::string>{"close"}) << "the battle screen goes first";
    ASSERT_TRUE(onPopLayer());
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(result->getHasWin(), c.won);
    auto& w = *ui();
    // The positions follow the won flag and not the picture, so "records" has its line at 475
    // under a win picture.
    EXPECT_EQ(w.image_line->y(), c.won ? 385 : 475);
    EXPECT_EQ(w.box_result->y(), c.won ? 423 : 160);
    EXPECT_EQ(w.box_result->x(), 43);
    driver.screenshot(c.screenshot);
    view.clear();
  }
}

// A first battle is won and tapped away, which empties the stored result; the windows after it
// then find none. The other three kinds read stores that this test never fills.
TEST_F(ResultWindow, AMissingResultAfterAWinShowsTheWindowAsNotWon) {
  store<tarvek::FightData>().rewardsData = testsupport::json(R"({"fightResult":"win","isPass":true})");
  show(FightType::NORMAL, "全灭敌军");
  // Without a true value here, the false ones below could simply be the starting state.
  ASSERT_TRUE(result->getHasWin());
  driver.tapAt(320, 480);
  settle();
  ASSERT_TRUE(store<tarvek::FightData>().rewardsData.isUndefined()) << "the reward chain empties it";
  for (const char* kind : {"normal", "rank_fight", "robbers", "devil_god"}) {
    SCOPED_TRACE(kind);
    show(kind);
    EXPECT_FALSE(result->getHasWin());
    EXPECT_TRUE(ui()->image_lose->visible());
    EXPECT_FALSE(ui()->image_win->visible());
    EXPECT_TRUE(ui()->box_fail_tip->visible());
    view.clear();
  }
}

// Walks the whole chain. The first tap drops the window and runs the fight-end handler, the card
// follows, and only the tap on the card lets the rewards-end handler run.
TEST_F(ResultWindow, ATapAnywhereLeavesThenTheRewardCardsThenTheRewardsEnd) {
  // The two reward objects differ so that the card shows which one it used: 300 coins and 5
  // experience come from passRewards, not the 100 and 30 of rewards.
  store<tarvek::FightData>().rewardsData = testsupport::json(R"({"fightResult":"win","isPass":true,
      "rewards":{"experience":30,"consumes":[{"term":1,"amount":100}],"runeConfigId":[]},
      "passRewards":{"experience":5,"consumes":[{"term":1,"amount":300}]}})");
  show(FightType::MAGIC_TOWER);
  // Removes the "close" written while the window was opening, leaving only what the taps cause.
  log.clear();
  // Taken before the tap because the view gives null afterwards, while the window's parent still
  // has to be checked.
  auto window = view.result.window();
  driver.tapAt(window->x() + 20, window->y() + 20);  // far from the footer text
  EXPECT_EQ(view.result.window(), nullptr) << "dropped: the next battle builds a fresh one";
  EXPECT_EQ(window->parent(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"fight end", "tips dropped"}));
  settle();
  auto& card = rewards().view().coinExpWindow();
  EXPECT_EQ(rewards().view().lastWindow().get(), &card);
  EXPECT_FALSE(card.label_congratulation->visible()) << "the tower's pass reward";
  EXPECT_EQ(card.label_coin->text(), "300");
  EXPECT_EQ(card.label_exp->text(), "5");
  driver.screenshot("fight_result_tower_pass_reward_card");
  driver.tapAt(320, 800);
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"fight end", "tips dropped", "rewards end"}));
  EXPECT_TRUE(store<tarvek::FightData>().rewardsData.isUndefined());
  // The callbacks ran once: a second window of the same battle has none left.
  result->backDone();
  settle();
  EXPECT_EQ(std::count(log.begin(), log.end(), "fight end"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "rewards end"), 1);
}

// Both replay kinds run the full chain, so the caller still gets its rewards-end callback, but no
// card may appear on the way.
TEST_F(ResultWindow, ARecordReplayShowsNoRewardsOfAnOlderResult) {
  // A result left from an earlier battle must not be handed out again after a replay.
  store<tarvek::FightData>().rewardsData =
      testsupport::json(R"({"fightResult":"win","rewards":{"experience":30,"consumes":[{"term":1,"amount":100}]}})");
  for (const char* kind : {"records", "fight_records"}) {
    SCOPED_TRACE(kind);
    log.clear();
    show(kind);
    driver.tapAt(320, 480);
    EXPECT_EQ(rewards().view().lastWindow(), nullptr) << "no reward card";
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"close", "fight end", "tips dropped", "rewards end"}));
  }
}

// showResult also reaches battleClosed, through closeBattle, and there the result must survive for
// the reward cards. With no window shown nothing would use it up, so the close itself has to empty
// it.
TEST_F(ResultWindow, ABattleClosedWithoutAWindowLeavesNoStoredResult) {
  store<tarvek::FightData>().rewardsData = testsupport::json(R"({"fightResult":"win"})");
  result->battleClosed();
  EXPECT_TRUE(store<tarvek::FightData>().rewardsData.isUndefined());
}

// Both helpers accept incomplete input: a missing experience, a missing consumes list and a null
// reward all count as 0. Term 1 goes to the coins and term 8 to the points, so the 5 of term 2
// appears in neither.
TEST_F(ResultWindow, CoinsExperienceAndPointsOfARewardObject) {
  struct Case {
    const char* rewards;
    int exp, coin, points;
  };
  const Case cases[] = {
      {R"({"experience":7,"consumes":[{"term":1,"amount":100},{"term":2,"amount":5},{"term":1,"amount":20}]})", 7, 120,
       0},
      {R"({"experience":3})", 3, 0, 0},
      {R"({"consumes":[{"term":8,"amount":15}]})", 0, 0, 15},
      {"null", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rewards);
    const rt::Value r = testsupport::json(c.rewards);
    EXPECT_EQ(FightResult::getCoinExp(r).exp, c.exp);
    EXPECT_EQ(FightResult::getCoinExp(r).coin, c.coin);
    EXPECT_EQ(FightResult::getIntegral(r), c.points);
  }
}
