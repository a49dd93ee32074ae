// The arena as a player uses it against the fixture world: the opening chain, the rank rows, merit, chances
// and their prices, the fail cool-down, challenges replayed to their result and the merit exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/FightData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/publicComponents/RankNumUI.h"
#include "layouts/module/rankFight/RankFightConstructionUI.h"
#include "layouts/module/rankFight/RankFightItemRendererUI.h"
#include "layouts/module/rankFight/RankFightReceiveAwardUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "layouts/module/evolution/CultivateUI.h"
#include "module/alert/AlertView.h"
#include "module/evolution/EvolutionController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/main/MainWorld.h"
#include "module/rankFight/RankFightController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Label.h"
#include "util/ModelManager.h"

namespace {

using tarvek::RankFightAwardItemVo;
using tarvek::RankFightController;
using tarvek::RankFightItemVo;
using tarvek::module::rankFight::RankFightItemRendererUI;
using tarvek::module::rankFight::RankFightReceiveAwardUI;
using tarvek::module::rankFight::RankFightUI;

// Drives the arena through its controller and the real page, and checks both what is drawn and
// which requests went out, in order. The 3600 reply is set in the constructor so that it is there
// before any test signs in.
class ArenaScreens : public maintest::MainWorld {
protected:
  ArenaScreens() { server.answer(3600, testsupport::loadJsonFixture("3600.json")); }

  RankFightController& arena() { return *controllers().rankFightController; }
  RankFightUI* page() { return arena().view().page().ui(); }
  // The page on top is not enough: `settled()` must hold too, or a tap could come while the
  // opening is still under way.
  bool arenaShown() { return onTop(page()) && settled(); }
  /// Signs in, then opens the arena through its controller; from is where its requests start.
  void openArena() {
    openMain();
    reopen();
  }
  // `from` is taken before the window is asked for, so `codesFrom(from)` holds the whole opening
  // chain. Tests also call this to make the page read a state they have just changed in the
  // fixture world. A failed assertion here leaves only this helper, not the test that called it.
  void reopen() {
    from = server.requests().size();
    arena().showWindow();
    ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
    driver.frame(3);
  }
  // Writes the rows as text: "--" for the divider and a star before the player's own row. The
  // divider is asked about first, so its name is never read.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    const rt::Value rows = page()->list_rank->array();
    for (size_t i = 0; i < rows.length(); ++i) {
      auto vo = rows[i].as<RankFightItemVo>();
      out.push_back(vo->isSplitLine ? "--" : vo->isMySelf ? "*" + vo->name : vo->name);
    }
    return out;
  }
  /// The row view showing the row at position i of the list, scrolled into view first.
  RankFightItemRendererUI* row(size_t i) {
    // Views are matched by the data they hold, not by their place among the items, so the wanted
    // row must be scrolled in and drawn first. Views without a parent or not visible are passed
    // over, as they may hold data of an earlier drawing. Ask for the row again after the page
    // reopens instead of keeping the pointer.
    page()->list_rank->setPageIndex(static_cast<int>(i));
    page()->list_rank->update();
    driver.frame(2);
    const rt::Value wanted = page()->list_rank->array()[i];
    for (const auto& r : page()->list_rank->items())
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<RankFightItemRendererUI*>(r.get());
    return nullptr;
  }
  // Does not scroll, unlike `row`: an offer outside the visible part gives nullptr.
  RankFightReceiveAwardUI* award(size_t i) {
    const rt::Value wanted = page()->list_awards->array()[i];
    for (const auto& r : page()->list_awards->items())
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<RankFightReceiveAwardUI*>(r.get());
    return nullptr;
  }
  // An empty text means that no alert shows; `replayToNotice` relies on this to know when to stop.
  std::string alertShown() {
    return alerts().alertShowing() ? alerts().view().alert().text_content->textField().text() : std::string();
  }
  std::string chargeText() {
    return alerts().view().chargeAlert.showing() ? alerts().view().chargeAlert().label_content->text() : std::string();
  }
  /// Plays the open replay to its result, taps it away and the reward pop-ups after it, until the alert
  /// that ends the chain shows.
  bool replayToNotice() {
    auto& fight = *controllers().fightController;
    // Both are needed: the battle must exist and the loading overlay must be gone before the
    // replay is moved on.
    if (!waitFor([&] { return fight.battleUI && !loader().isShowing(); })) return false;
    // Each step advances 250 ms, so a replay gets at most 400 x 250 ms = 100 seconds of test time
    // before this gives up.
    for (int i = 0; i < 400 && !(fight.view().result.ui() && fight.view().result.ui()->stage()); ++i) {
      driver.advance(250);
      driver.frame();
    }
    if (!(fight.view().result.ui() && fight.view().result.ui()->stage())) return false;
    driver.frame(2);
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    fight.view().result.ui()->dispatchEvent(click);
    // The alert is looked for again after the frames and before the tap. A tap sent without that
    // second look could close the very notice the caller wants to read.
    for (int i = 0; i < 60 && alertShown().empty(); ++i) {
      driver.frame(3);
      driver.advance(200);
      if (alertShown().empty()) driver.tapAt(320, 800);
    }
    return !alertShown().empty();
  }

  // Index into the server's requests from which `codesFrom` counts. Tests set it again just before
  // an action to see only what that action sent.
  size_t from = 0;
};

TEST_F(ArenaScreens, OpensThroughTheCurrenciesAndTheFourListsWithTheNamesOfBoth) {
  openArena();
  // The order matters: the currencies come first and can end the opening, and the role request 102
  // can go only after the lists have given it names.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{500, 1805, 1804, 102, 1801}));
  EXPECT_EQ(rt::toJson(server.requestsOf(1804).back().args), R"({"startRank":1,"count":10})");
  // Ten names of the top list are followed by five of the player's area. 赵云, 诸葛亮 and 司馬懿 are in
  // both and are asked for twice: the names are not made unique.
  EXPECT_EQ(rt::toJson(server.requestsOf(102).back().args),
            R"({"names":["吕布","关羽","张飞","刘备","曹操","孙权","周瑜","诸葛亮","赵云","司马懿",)"
            R"("赵云","诸葛亮","司马懿","马超","黄忠"]})");
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  // 10 top rows, the divider and 5 area rows make 16. The player is in both lists, but only the
  // row in the area counts as the own row and gets the star.
  EXPECT_EQ(names(), (std::vector<std::string>{"吕布", "关羽", "张飞", "刘备", "曹操", "孙权", "周瑜", "诸葛亮", "赵云",
                                               "司马懿", "--", "*赵云", "诸葛亮", "司马懿", "马超", "黄忠"}));
  EXPECT_EQ(page()->label_rank->text(), "9");
  EXPECT_EQ(page()->label_accumulate->text(), "40");
  EXPECT_EQ(page()->label_left_times->text(), "9");
  EXPECT_TRUE(page()->btn_1->selected());
  EXPECT_TRUE(page()->list_rank->visible());
  EXPECT_FALSE(page()->list_awards->visible());
  EXPECT_TRUE(page()->box_rank_fight->visible());
  EXPECT_FALSE(page()->btn_cultive->visible());
  // The own row is the 12th of 16: the 11th (the divider) is on top.
  EXPECT_EQ(page()->list_rank->pageIndex(), 10);
  driver.screenshot("arena_rank");
}

TEST_F(ArenaScreens, AFailedCurrencyRefreshEndsTheOpening) {
  openMain();
  server.fail(500, 1);
  from = server.requests().size();
  arena().showWindow();
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  driver.frame(3);
  // Only the 500 went out, so nothing after it in the chain was started. The loader must be gone
  // as well, or the player would be left with blocked input.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{500}));
  EXPECT_FALSE(onTop(page()));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(ArenaScreens, RowsComeByNameFromTheirOwnListWhenTheRoleReplyFails) {
  openArena();
  // Another role reply comes in, then the arena's own fails: the rows still come from the names asked.
  server.push(104, testsupport::json(R"([{"name": "马超", "level": 8}, {"name": "吕布", "level": 31}])"));
  server.fail(102, 1);
  // Opening again runs the whole chain with the 102 failing, so whatever the rows show of a role
  // must come from what was already held.
  reopen();
  EXPECT_EQ(names(), (std::vector<std::string>{"吕布", "关羽", "张飞", "刘备", "曹操", "孙权", "周瑜", "诸葛亮", "赵云",
                                               "司马懿", "--", "*赵云", "诸葛亮", "司马懿", "马超", "黄忠"}));
  EXPECT_EQ(row(0)->label_level->text(), "Lv31") << "the later 104 merged into the row";
}

TEST_F(ArenaScreens, RowsDrawTopLineUpsOwnRowStrikeBacksAndUnrankedPlayers) {
  openArena();
  struct Case {
    size_t at;
    const char* what;
    bool lineUp, challenge, strikeBack, self, rankDigits;
    int back;
    const char* rank;
  };
  // The row at 8 is the player too, but in the top ten it is drawn like any other top row, with a
  // line-up button and no own box. The background frame is 1 for the first, 2 for the own row and
  // 3 for the others here; the divider has 0.
  const Case cases[] = {
      {0, "the first of the top ten", true, false, false, false, true, 1, "1"},
      {8, "the player in the top ten", true, false, false, false, true, 3, "9"},
      {11, "the player's own row in the area", false, false, false, true, false, 2, "9"},
      {12, "a player to challenge", false, true, false, false, false, 3, "8"},
      {14, "a player who beat the player, unranked", false, false, true, false, false, 3, "无"},
  };
  for (const auto& c : cases) {
    // Fetched anew for each case, because every call scrolls the list and the views may then show
    // other rows.
    RankFightItemRendererUI* r = row(c.at);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_EQ(r->btn_battle_array->visible(), c.lineUp) << c.what;
    EXPECT_EQ(r->btn_challenge->visible(), c.challenge) << c.what;
    EXPECT_EQ(r->btn_strike_back->visible(), c.strikeBack) << c.what;
    // The mark of an attacker goes with the strike-back button, and the two boxes exclude each
    // other, so both pairs are checked from one column.
    EXPECT_EQ(r->image_has_attack_you->visible(), c.strikeBack) << c.what;
    EXPECT_EQ(r->box_self->visible(), c.self) << c.what;
    EXPECT_EQ(r->box_others->visible(), !c.self) << c.what;
    EXPECT_EQ(r->item_rank->visible(), c.rankDigits) << c.what;
    EXPECT_EQ(r->clip_back->frame(), c.back) << c.what;
    EXPECT_EQ(r->label_rank->text(), c.rank) << c.what;
  }
  EXPECT_EQ(row(11)->label_self_level->text(), "Lv3");
  EXPECT_EQ(row(11)->label_integral_per_minute->text(), "30") << "rank 9 earns the entry of rank 3";
  EXPECT_FALSE(row(10)->box_all->visible()) << "the divider";
  EXPECT_EQ(row(10)->clip_back->frame(), 0);
}

TEST_F(ArenaScreens, MeritPerRankTakesTheHighestReachedEntryThatGrantsMerit) {
  // Rank 60 reaches the entry of 51, which grants none here: the walk goes on down to 11.
  rt::Value config = testsupport::loadJsonFixture("1800.json");
  // Entry 4 is the one for rank 51 and now pays only currency 1, which is not merit. Entry 2 is
  // the one for rank 3 and pays -5 of currency 7, which is.
  config["rankRewards"][4].set("rewards", testsupport::json(R"({"currency": [{"configId": 1, "min": 99}]})"));
  config["rankRewards"][2].set("rewards", testsupport::json(R"({"currency": [{"configId": 7, "min": -5}]})"));
  server.answer(1800, config);
  openArena();
  // Rank 60 passes over the entry of 51 and takes 20 from the entry of 11. Ranks 3 and 10 both
  // stop at the entry of 3, whose -5 counts as a grant although it is negative. Ranks 0 and -3
  // reach no entry and get 0.
  const struct {
    int32_t rank, merit;
  } cases[] = {{1, 50}, {2, 40}, {3, -5}, {10, -5}, {11, 20}, {20, 20}, {60, 20}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) EXPECT_EQ(arena().model().getBattleAchievement(c.rank), c.merit) << "rank " << c.rank;
  // 张飞, rank 3, earns the negative entry: one minus sign.
  EXPECT_EQ(row(2)->label_rank_change->text(), "-5");
  // A gain is written with a plus sign, while a loss brings its own minus.
  EXPECT_EQ(row(0)->label_rank_change->text(), "+50");
}

TEST_F(ArenaScreens, ChancesArePricedByTierAskedThroughTheVipGateAndBought) {
  server.answer(3601, testsupport::json(R"({"level": 1})"));
  openArena();
  // The tiers by purchases made: the first, an empty tier (the last one's price), the third, past the last.
  const struct {
    int32_t bought, price;
  } tiers[] = {{0, 10}, {1, 30}, {2, 30}, {5, 30}};
  // The price follows from the state read at the opening, so each count needs a reopening before
  // it is asked.
  for (const auto& t : tiers) {
    fake->arenaState().set("boughtChallengeCount", t.bought);
    reopen();
    EXPECT_EQ(arena().model().getBuyCost()["amount"].toInt32(), t.price) << t.bought << " bought";
  }
  // VIP 1 buys two a day: the cap shows the VIP alert and no question.
  fake->arenaState().set("boughtChallengeCount", 2);
  reopen();
  ASSERT_TRUE(driver.tap(*page()->btn_add));
  driver.frame(2);
  EXPECT_TRUE(alerts().view().vipAlert.showing());
  EXPECT_FALSE(alerts().view().chargeAlert.showing());
  // The alert is taken off so that it cannot stand in the way of the next tap on the same button.
  alerts().view().vipAlert.takeOff();

  fake->arenaState().set("boughtChallengeCount", 0);
  reopen();
  ASSERT_TRUE(driver.tap(*page()->btn_add));
  driver.frame(2);
  // With nothing bought today the first tier applies, so the question names 10.
  EXPECT_EQ(chargeText(), "增加1次竞技挑战次数需要花费\n[晶钻10枚]");
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*alerts().view().chargeAlert().btn_confirm));
  ASSERT_TRUE(waitFor([&] { return settled() && server.requestsOf(500).size() > 0 && codesFrom(from).size() == 3; }));
  driver.frame(3);
  // The purchase goes first, then the state and the currencies are fetched again; the page shows
  // the new chance from these replies.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1808, 1801, 500}));
  EXPECT_EQ(page()->label_left_times->text(), "10");
  // The 10 named in the question have been taken once.
  EXPECT_EQ(fake->currency(2), 290);
}

TEST_F(ArenaScreens, TheCoolDownCountsToZeroAndIsClearedOnlyWhileTimeIsLeft) {
  openMain();
  // The cool-down lasts 600 seconds from the mark, so a mark 597 seconds ago leaves 3.
  fake->arenaState().set("markCdTime", tarvek::ModelManager::getTime() - 597);
  reopen();
  std::vector<std::string> shown;
  // The label is read before the clock moves, so the first entry is what the opening drew. The
  // fifth reading checks that the count stays at zero and does not go negative.
  for (int i = 0; i < 5; ++i) {
    shown.push_back(page()->label_time_left->text());
    driver.advance(1000);
    driver.frame();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01", "00:00:00", "00:00:00"}));

  // At "00:00:01" the time left is already 0: nothing is offered.
  fake->arenaState().set("markCdTime", tarvek::ModelManager::getTime() - 599);
  reopen();
  EXPECT_EQ(page()->label_time_left->text(), "00:00:01");
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  driver.frame(2);
  EXPECT_FALSE(alerts().view().chargeAlert.showing());

  // Half of the 600 seconds is left, so this time the button has something to offer.
  fake->arenaState().set("markCdTime", tarvek::ModelManager::getTime() - 300);
  reopen();
  ASSERT_TRUE(driver.tap(*page()->btn_reduce));
  driver.frame(2);
  EXPECT_EQ(chargeText(), "冷却时间清零需要花费\n[晶钻5枚]");
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*alerts().view().chargeAlert().btn_confirm));
  ASSERT_TRUE(waitFor([&] { return settled() && !codesFrom(from).empty(); }));
  driver.frame(2);
  // Clearing sends the 1810 alone, with no new opening; the label must reach zero without one.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1810}));
  EXPECT_EQ(page()->label_time_left->text(), "00:00:00");
  // Two more seconds show that the old count does not come back after the clearing.
  driver.advance(2000);
  driver.frame();
  EXPECT_EQ(page()->label_time_left->text(), "00:00:00");
}

TEST_F(ArenaScreens, AChallengeReplaysToItsResultReopensTheArenaAndTellsTheMerit) {
  openArena();
  // Position 12 is the row right below the player's own, 诸葛亮 at rank 8, and the first in the area
  // that can be challenged.
  RankFightItemRendererUI* zhuge = row(12);
  ASSERT_NE(zhuge, nullptr);
  ASSERT_TRUE(zhuge->btn_challenge->visible());
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*zhuge->btn_challenge));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(1802).size() == 1; }));
  EXPECT_EQ(rt::toJson(server.requestsOf(1802).back().args), R"({"name":"诸葛亮"})");
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(waitFor([&] { return fight.battleUI != nullptr; }));
  driver.frame(3);
  // VIP 1 under the configured 2: the skip button names the level and refuses.
  EXPECT_EQ(fight.battleUI->label_skip_vip->text(), "VIP 2");
  ASSERT_TRUE(driver.tap(*fight.battleUI->btn_skip));
  driver.frame(2);
  EXPECT_EQ(alertShown(), "VIP2开启跳过功能");
  // The refusal must be tapped away first. `replayToNotice` stops at whatever alert shows, so this
  // one would be taken for the notice of the merit.
  alerts().tap();
  ASSERT_TRUE(replayToNotice());
  EXPECT_EQ(alertShown(), "获得了15战功");
  // The record names only what the configuration holds: every effect, the beauties' included, played.
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("played as no effect"), std::string::npos) << l;
    EXPECT_EQ(l.find("without its effect"), std::string::npos) << l;
  }
  ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
  // Other requests may go out between the battle and the reopening, so only the arena's own codes
  // are compared. The 1802 comes first and is followed by the full opening chain.
  std::vector<int> arenaCodes;
  for (int c : codesFrom(from))
    if (c == 500 || c == 1805 || c == 1804 || c == 102 || c == 1801 || c == 1802) arenaCodes.push_back(c);
  EXPECT_EQ(arenaCodes, (std::vector<int>{1802, 500, 1805, 1804, 102, 1801})) << "the end of the battle opens it again";
  // One of the 9 chances was used.
  EXPECT_EQ(page()->label_left_times->text(), "8");
  // The win over the 8th took its rank, and the merit told came with it.
  EXPECT_EQ(page()->label_rank->text(), "8");
  // The 40 held before and the 15 won make 55.
  EXPECT_EQ(page()->label_accumulate->text(), "55");
}

TEST_F(ArenaScreens, WhileAChallengesBattleLoadsASecondTapSendsNothingAndAfterItsEndOneGoes) {
  openArena();
  RankFightItemRendererUI* zhuge = row(12);
  ASSERT_NE(zhuge, nullptr);
  ASSERT_TRUE(driver.tap(*zhuge->btn_challenge));
  auto& fight = *controllers().fightController;
  // The overlay goes with the reply while the first battle of a run still loads its pictures. Here the
  // load ends before the frame that gives input back, so the tap that comes then is handed to the button.
  int taps = 0;
  // The condition itself sends the clicks, on each check that finds the reply in, the overlay gone
  // and no battle yet. They go straight to the button, so blocked input cannot swallow them and
  // only the button's own handling can hold them back.
  ASSERT_TRUE(waitFor([&] {
    if (!server.requestsOf(1802).empty() && !loader().isShowing() && !fight.battleUI) {
      rt::MouseEvent click(rt::MouseEvent::CLICK);
      zhuge->btn_challenge->dispatchEvent(click);
      ++taps;
    }
    return fight.battleUI != nullptr;
  }));
  // Without this the test would pass even if the loading never left a gap for a tap.
  ASSERT_GT(taps, 0) << "a tap came while the battle loaded";
  driver.frame(3);
  EXPECT_EQ(server.requestsOf(1802).size(), 1u);
  ASSERT_TRUE(replayToNotice());
  alerts().tap();
  ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
  driver.frame(3);
  // The arena was opened again after the battle, so the row is looked up anew.
  zhuge = row(12);
  ASSERT_NE(zhuge, nullptr);
  ASSERT_TRUE(driver.tap(*zhuge->btn_challenge));
  // A second 1802 proves that whatever held back the tap during loading was released when the
  // battle ended.
  EXPECT_TRUE(waitFor([&] { return server.requestsOf(1802).size() == 2; })) << "the next challenge goes";
}

TEST_F(ArenaScreens, AtVipTwoTheReplayIsSkipped) {
  // The level must be in place before signing in, as that is when the opening reads the player's
  // data.
  server.answer(3601, testsupport::json(R"({"level": 2})"));
  openArena();
  ASSERT_TRUE(driver.tap(*row(12)->btn_challenge));
  auto& fight = *controllers().fightController;
  // Waits for the overlay to go too, so that the tap lands on the skip button.
  ASSERT_TRUE(waitFor([&] { return fight.battleUI != nullptr && !loader().isShowing(); }));
  driver.frame(3);
  EXPECT_EQ(fight.battleUI->label_skip_vip->text(), "");
  ASSERT_TRUE(driver.tap(*fight.battleUI->btn_skip));
  // Frames are run inside the condition, since the result needs them to come onto the stage after
  // the skip.
  EXPECT_TRUE(waitFor([&] {
    driver.frame();
    return fight.view().result.ui() && fight.view().result.ui()->stage();
  })) << "the skip goes to the result";
}

TEST_F(ArenaScreens, WithoutChancesAChallengeOffersAPurchaseAndAFailedChallengeStartsNoBattle) {
  // Set before the opening, so the page learns of the missing chances from its own state request.
  fake->arenaState().set("leftChallengeCount", 0);
  openArena();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*row(12)->btn_challenge));
  driver.frame(2);
  EXPECT_TRUE(alerts().view().chargeAlert.showing());
  // `from` was taken after the opening, so an empty list means that the tap was answered on the
  // page alone.
  EXPECT_EQ(codesFrom(from), std::vector<int>{}) << "no 1802";
  alerts().view().chargeAlert.takeOff();

  // A reply without a record starts nothing.
  fake->arenaState().set("leftChallengeCount", 3);
  // The reply names a winner but brings no record. The result alone must not start a battle, as
  // there would be nothing to replay.
  fake->arenaChallenge() = testsupport::json(R"({"fightResultMap": {"fightResult": "win"}})");
  reopen();
  ASSERT_TRUE(driver.tap(*row(12)->btn_challenge));
  ASSERT_TRUE(waitFor([&] { return settled() && server.requestsOf(1802).size() == 1; }));
  driver.frame(3);
  EXPECT_EQ(controllers().fightController->battleUI, nullptr);
  EXPECT_FALSE(loader().isShowing());
  // The refusal is written to the log, so a missing battle can be told from a tap that was never
  // handled.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "rank fight: the challenge reply carries no battle record; no battle starts"),
            lines.end());
}

TEST_F(ArenaScreens, TheLineUpOfATopRowAndTheRulesPopUp) {
  openArena();
  ASSERT_TRUE(driver.tap(*row(1)->btn_battle_array));
  // The count of 1809 requests is checked as well, because `settled()` may already hold before the
  // tap has sent anything.
  ASSERT_TRUE(waitFor([&] { return settled() && server.requestsOf(1809).size() == 1; }));
  EXPECT_EQ(rt::toJson(server.requestsOf(1809).back().args), R"({"names":["关羽"]})");
  driver.frame(5);
  driver.screenshot("arena_line_up");
  EXPECT_GT(windows().getPopWindowChildrenNum(), 0) << "the line-up pop-up";
  // A tap on the open pop-up closes it. It has to be gone before the next button is tapped, and
  // the count must be back at 0 for the later "more than 0" to speak of the new pop-up.
  driver.tapAt(320, 480);
  driver.frame(3);
  // Every top player has a line-up, 刘备 too, whom the line-up fixture does not name.
  ASSERT_EQ(windows().getPopWindowChildrenNum(), 0);
  ASSERT_TRUE(driver.tap(*row(3)->btn_battle_array));
  ASSERT_TRUE(waitFor([&] { return settled() && server.requestsOf(1809).size() == 2; }));
  driver.frame(5);
  EXPECT_GT(windows().getPopWindowChildrenNum(), 0) << "刘备's line-up pop-up";
  driver.tapAt(320, 480);
  driver.frame(3);

  ASSERT_TRUE(driver.tap(*page()->btn_construction));
  driver.frame(3);
  // Use this pointer only while the rules are open. After the tap the view is asked again, and it
  // then has no page left.
  auto* rules = arena().view().construction().ui();
  ASSERT_NE(rules, nullptr);
  EXPECT_TRUE(rules->stage());
  driver.screenshot("arena_rules");
  driver.tapAt(320, 900);
  driver.frame(2);
  EXPECT_EQ(arena().view().construction().ui(), nullptr) << "a tap drops it";
}

TEST_F(ArenaScreens, TheExchangeTabExchangesMeritForPillsAndAShortfallChangesNothing) {
  openArena();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*page()->btn_2));
  driver.frame(3);
  // The offers are drawn from data the page already has, so changing to this tab costs no request.
  EXPECT_EQ(codesFrom(from), std::vector<int>{}) << "the tab sends nothing";
  EXPECT_TRUE(page()->btn_2->selected());
  EXPECT_TRUE(page()->list_awards->visible());
  EXPECT_FALSE(page()->list_rank->visible());
  EXPECT_TRUE(page()->btn_cultive->visible());
  EXPECT_FALSE(page()->btn_battle_report->visible());
  EXPECT_FALSE(page()->box_rank_fight->visible());
  // The flower offers are the beauties'.
  std::vector<int32_t> ids;
  for (size_t i = 0; i < page()->list_awards->array().length(); ++i)
    ids.push_back(page()->list_awards->array()[i].as<RankFightAwardItemVo>()->configId);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(award(0)->label_name->text(), "战功兑换培养丹");
  EXPECT_EQ(award(0)->label_num->text(), "3");
  EXPECT_EQ(award(0)->label_achievement->text(), "30");
  driver.screenshot("arena_exchange");

  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*award(0)->btn_exchange));
  ASSERT_TRUE(waitFor([&] { return settled() && codesFrom(from).size() == 2; }));
  driver.frame(3);
  // A successful exchange fetches the currencies again, and the new merit on the page comes with
  // them.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{502, 500}));
  EXPECT_EQ(rt::toJson(server.requestsOf(502).back().args), R"({"id":1})");
  EXPECT_EQ(alertShown(), "兑换成功!");
  alerts().tap();
  // The offer costs 30 merit and gives 3 pills: 40 - 30 = 10 merit are left, and currency 5 ends
  // at 13.
  EXPECT_EQ(page()->label_accumulate->text(), "10");
  EXPECT_EQ(fake->currency(5), 13);

  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*award(1)->btn_exchange));
  // The page does not stop the shortfall itself: the 502 still goes out. As the exchange fails, no
  // 500 follows, and the merit stays at 10 on the page and in the fixture world.
  ASSERT_TRUE(waitFor([&] { return settled() && codesFrom(from).size() == 1; }));
  driver.frame(3);
  EXPECT_EQ(codesFrom(from), (std::vector<int>{502}));
  EXPECT_EQ(alertShown(), "战功不足");
  EXPECT_EQ(page()->label_accumulate->text(), "10");
  EXPECT_EQ(fake->currency(7), 10);

  // The rank tab fetches its lists again.
  alerts().tap();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*page()->btn_1));
  // Four requests and not five: changing tabs skips the currency refresh that an opening begins
  // with.
  ASSERT_TRUE(waitFor([&] { return arenaShown() && codesFrom(from).size() == 4; }));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1805, 1804, 102, 1801}));
  EXPECT_TRUE(page()->list_rank->visible());
}

TEST_F(ArenaScreens, TheExchangeEntryOpensOnTheExchangeTabAndTheEnterEntryOnTheRankTab) {
  openMain();
  arena().showExchangeWindow();
  ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
  driver.frame(2);
  EXPECT_TRUE(page()->list_awards->visible());
  // The offers start at their top, while the rank list opens scrolled to the player's own row.
  EXPECT_EQ(page()->list_awards->pageIndex(), 0);
  // The exchange tab must not be remembered: the enter entry goes back to the ranks.
  reopen();
  EXPECT_TRUE(page()->list_rank->visible());
}

TEST_F(ArenaScreens, WithoutAStateOrPricesThePageShowsNoRankNoChancesAndOffersNothing) {
  rt::Value config = testsupport::loadJsonFixture("1800.json");
  config.set("challengeCountConsumes", rt::Value::array());
  server.answer(1800, config);
  // A failed state does not end the opening as a failed currency refresh does. The page still
  // comes up, with no rank and 0 chances.
  server.fail(1801, 1);
  openArena();
  EXPECT_EQ(page()->label_rank->text(), "无");
  EXPECT_EQ(page()->label_left_times->text(), "0");
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*page()->btn_add));
  driver.frame(2);
  // With no tier at all there is no last price to fall back on, so neither the question nor the
  // VIP alert may show.
  EXPECT_FALSE(alerts().view().chargeAlert.showing());
  EXPECT_FALSE(alerts().view().vipAlert.showing());
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "rank fight: the arena configuration prices no purchase; nothing is offered"),
            lines.end());
}

TEST_F(ArenaScreens, TheCultivationPagesPlusButtonAndItsWayBackOpenTheExchangeTab) {
  openMain();
  auto& evolution = *controllers().evolutionController;
  // Asks the view each time instead of keeping a pointer, as the page is left and shown again
  // during the test.
  auto cultivate = [&] { return evolution.view().cultivatePage().ui(); };
  evolution.showCultivateWindow(nullptr);
  ASSERT_TRUE(waitFor([&] { return onTop(cultivate()) && settled(); }));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*cultivate()->btn_add));
  ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
  driver.frame(2);
  EXPECT_TRUE(page()->list_awards->visible()) << "the plus button opens the exchange tab";

  // The cultivate button, then back: the exchange tab again.
  ASSERT_TRUE(driver.tap(*page()->btn_cultive));
  ASSERT_TRUE(waitFor([&] { return onTop(cultivate()) && settled(); }));
  driver.frame(2);
  // Going back must restore the tab that was left, not just the arena, so the exchange list and
  // its cultivate button are both checked.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return arenaShown(); }));
  driver.frame(2);
  EXPECT_TRUE(page()->list_awards->visible());
  EXPECT_TRUE(page()->btn_cultive->visible());
  // A later opening from its enter entry is on the rank tab.
  reopen();
  EXPECT_TRUE(page()->list_rank->visible());
}

}  // namespace
