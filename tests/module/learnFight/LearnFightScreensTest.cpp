// Sparring as a player uses it against the fixture world: the opening chain and its tab, the opponents,
// chances, the refresh and its cool-down, battles played to their points, and the points exchange with its
// unlock animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/ChargeAlertUI.h"
#include "layouts/module/learnFight/LearnFightCardItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightConstructionUI.h"
#include "layouts/module/learnFight/LearnFightItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/learnFight/LearnFightUpItemRendererUI.h"
#include "module/alert/AlertView.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/rewards/RewardsController.h"
#include "module/rewards/RewardsView.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/learnFight/LearnFightController.h"
#include "module/main/MainWorld.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "util/ModelManager.h"

namespace {

using tarvek::LearnFightController;
using tarvek::LearnFightIntegralItemVo;
using tarvek::LearnFightItemVo;
using tarvek::module::learnFight::LearnFightCardItemRendererUI;
using tarvek::module::learnFight::LearnFightItemRendererUI;
using tarvek::module::learnFight::LearnFightUI;
using tarvek::module::learnFight::LearnFightUpItemRendererUI;

// Plays the sparring page through taps against a fake server whose state a test can set before the
// page is opened. open() shows the page, waits until it is on top and settled, and marks where its
// requests begin, so that codesFrom(from) gives just the chain that followed. row(), pack() and
// card() turn a data position into the renderer on screen, while playOut(), tapToAlert() and
// watch() carry a test through battles, pop-ups and animations. Time moves in steps driven by the
// test, so the order of events can be checked frame by frame.
class SparringScreens : public maintest::MainWorld {
protected:
  SparringScreens() {
    server.answer(3600, testsupport::loadJsonFixture("3600.json"));
    autoFightAt(3);
  }
  /// Automatic play (feature 12) opens at the level.
  void autoFightAt(int level) {
    // Starts from a fresh copy of the fixture at each call, so a later call replaces the level
    // given by the constructor and doesn't add a second entry.
    rt::Value open = testsupport::loadJsonFixture("2200.json");
    open.push(rt::Value::object({{"type", 12}, {"level", level}, {"describe", "自动战斗"}}));
    server.answer(2200, open);
  }
  // The fake server can only add, so the difference is added: from 25 points, setPoints(100) adds
  // 75 and setPoints(10) takes 15 away.
  void setPoints(int32_t n) { fake->addCurrency(8, n - fake->currency(8)); }

  LearnFightController& sparring() { return *controllers().learnFightController; }
  LearnFightUI* page() { return sparring().view().page().ui(); }
  bool shown() { return onTop(page()) && settled(); }
  void open(bool exchange = false) {
    // Taken before the page is asked for, so the requests of the opening itself are counted too.
    from = server.requests().size();
    if (exchange) sparring().showExchange();
    else sparring().showWindow();
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    driver.frame(3);
  }
  // Reads the list's data and not its renderers, so opponents scrolled out of view are included.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    const rt::Value rows = page()->list_learn_fight->array();
    for (size_t i = 0; i < rows.length(); ++i) out.push_back(rows[i].as<LearnFightItemVo>()->name);
    return out;
  }
  // Finds the renderer that holds the i-th row's data. Renderers are reused, so their order says
  // nothing about the row; the result is null while the row is off screen.
  LearnFightItemRendererUI* row(size_t i) {
    const rt::Value wanted = page()->list_learn_fight->array()[i];
    for (const auto& r : page()->list_learn_fight->items())
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<LearnFightItemRendererUI*>(r.get());
    return nullptr;
  }
  std::string chargeText() {
    return alerts().view().chargeAlert.showing() ? alerts().view().chargeAlert().label_content->text() : std::string();
  }
  // The same lookup for the packs and cards: the match is by data, among renderers that are
  // attached and visible. It gives null when there is none, or when the renderer is of another
  // type than asked for.
  template <class Item>
  Item* itemOf(const std::vector<ulvar::UItemRendererPtr>& items, const rt::Value& wanted) {
    for (const auto& r : items)
      if (r->parent() && r->visible() && r->data == wanted) return dynamic_cast<Item*>(r.get());
    return nullptr;
  }
  LearnFightUpItemRendererUI* pack(size_t i) {
    return itemOf<LearnFightUpItemRendererUI>(page()->list_up->items(), page()->list_up->array()[i]);
  }
  LearnFightCardItemRendererUI* card(size_t i) {
    return itemOf<LearnFightCardItemRendererUI>(page()->list_cards->items(), page()->list_cards->array()[i]);
  }
  int balls(LearnFightUpItemRendererUI& p) {
    int n = 0;
    for (auto* b : {p.clip_small_ball_1, p.clip_small_ball_2, p.clip_small_ball_3, p.clip_small_ball_4,
                    p.clip_small_ball_5, p.clip_small_ball_6, p.clip_small_ball_7})
      n += b->visible() ? 1 : 0;
    return n;
  }
  // Both flags of the window container must be on for a tap to reach the page; the unlock and
  // exchange animations turn input off here.
  bool inputOn() { return windows().mouseEnabled() && windows().mouseChildren(); }
  /// Plays the open battle out on automatic play and taps away its result, until the page is back.
  bool playOut() {
    auto& fight = *controllers().fightController;
    if (!waitFor([&] { return fight.battleUI && fight.directFight && !loader().isShowing(); })) return false;
    driver.frame(3);
    driver.tap(*fight.battleUI->btn_auto_fight);
    // At most 200 steps of 500 ms, that is 100 simulated seconds, so a battle that hangs ends the
    // loop and the check below reports failure.
    for (int i = 0; i < 200 && !(fight.view().result.ui() && fight.view().result.ui()->stage()); ++i) {
      driver.advance(500);
      driver.frame();
    }
    if (!(fight.view().result.ui() && fight.view().result.ui()->stage())) return false;
    driver.frame(2);
    // The click is dispatched to the result page directly, so it doesn't depend on what lies at a
    // given point of the screen.
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    fight.view().result.ui()->dispatchEvent(click);
    return true;
  }
  /// Taps the reward pop-ups away until an alert shows.
  bool tapToAlert() {
    for (int i = 0; i < 60 && alertShown().empty(); ++i) {
      driver.frame(3);
      driver.advance(200);
      // Asked again after time has moved: an alert that has just appeared must not be tapped away
      // before the caller reads it.
      if (alertShown().empty()) driver.tapAt(320, 800);
    }
    return !alertShown().empty();
  }
  tarvek::module::cardInfo::CardInfoUI* detail() { return controllers().cardInfoController->view().window().ui(); }
  bool detailShown() { return detail() && detail()->stage(); }
  // Needs an open detail, as the window is used without a check. It returns nothing because
  // ASSERT_TRUE can only leave a void function.
  void closeDetail() {
    ASSERT_TRUE(driver.tap(*detail()->box_mouse));
    driver.frame(2);
  }
  /// What happens from now on, each first seen on a frame: requests by code, the reward pop-up, a scroll
  /// of the card list, the card, pack and pack-exchange animations; reward pop-ups and card details are
  /// tapped away as they come.
  std::vector<std::string> watch(int frames) {
    std::vector<std::string> seen;
    // Starts at the requests already sent, so only new ones are listed.
    size_t sent = server.requests().size();
    bool rewards = false, card = false, pack = false, exchange = false;
    const int page0 = page()->list_cards->pageIndex();
    bool scrolled = false;
    for (int i = 0; i < frames; ++i) {
      driver.advance(50);
      driver.frame();
      // Requests are noted before the visuals of the same frame, so a request comes first in the
      // list when both fall on one frame.
      for (; sent < server.requests().size(); ++sent) seen.push_back(std::to_string(server.requests()[sent].code));
      // Everything below reads the page, so the watch ends once the page is gone.
      if (!page()) break;
      auto note = [&seen](bool now, bool& was, const char* what) {
        // Each event is written down once, on the first frame it is true; the flag stays set even
        // if the thing hides and shows again.
        if (now && !was) seen.push_back(what);
        was = was || now;
      };
      note(controllers().rewardsController->view().running(), rewards, "pop-up");
      note(page()->list_cards->pageIndex() != page0, scrolled, "scroll");
      // An animation that shows while input comes through is marked.
      note(page()->frame_unlock->visible(), card, inputOn() ? "card with input" : "card");
      note(page()->frame_unlock_up->visible(), pack, inputOn() ? "pack with input" : "pack");
      note(page()->frame_exchange->visible(), exchange, "exchange");
      // Taps come on every tenth frame, 500 ms apart, and only while input is on, so they don't
      // hurry an animation that blocks input.
      if (i % 10 == 9 && controllers().rewardsController->view().running() && inputOn()) driver.tapAt(320, 800);
      if (i % 10 == 9 && detailShown() && inputOn()) driver.tap(*detail()->box_mouse);
    }
    return seen;
  }
  std::string alertShown() {
    return alerts().alertShowing() ? alerts().view().alert().text_content->textField().text() : std::string();
  }

  // Index into the server's request list from which codesFrom() reads; a test moves it to leave
  // out earlier traffic.
  size_t from = 0;
};

TEST_F(SparringScreens, OpensThroughTheOpponentsTheirRowsTheStateAndTheCurrencies) {
  // A drawn name the server has no role for.
  fake->sparringOpponents().push("无名");
  openMain();
  open();
  // The names drawn by 2702 are the arguments of 102, so these two can't change places; the state
  // and the currencies follow.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2702, 102, 2701, 500}));
  EXPECT_EQ(rt::toJson(server.requestsOf(102).back().args), R"({"names":["关羽","张飞","马超","诸葛亮","黄忠","无名"]})");
  EXPECT_EQ(names(), (std::vector<std::string>{"关羽", "张飞", "马超", "诸葛亮", "黄忠"})) << "无名 has no role row";
  EXPECT_EQ(page()->label_left_fight_times->text(), "4");
  EXPECT_EQ(page()->label_accumulation->text(), "25");
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  driver.screenshot("sparring_opponents");
}

TEST_F(SparringScreens, RowsShowRanksBeatenOpponentsAndTickets) {
  openMain();
  open();
  // The four rows cover a beaten opponent, two ranked ones still to fight and one without a rank,
  // shown as 无. The win mark and the challenge button exclude each other.
  const struct {
    size_t at;
    const char* rank;
    bool win, ticket;
  } cases[] = {{0, "2", true, false}, {1, "3", false, false}, {2, "无", false, true}, {3, "8", false, true}};
  for (const auto& c : cases) {
    LearnFightItemRendererUI* r = row(c.at);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label_rank->text(), c.rank) << c.at;
    EXPECT_EQ(r->image_win->visible(), c.win) << c.at;
    EXPECT_EQ(r->btn_challenge->visible(), !c.win) << c.at;
    EXPECT_EQ(r->image_magic_ticket->visible(), c.ticket) << c.at;
  }
  EXPECT_EQ(row(1)->label_level->text(), "Lv27");
}

TEST_F(SparringScreens, EveryRunOfTheOpeningSelectsTheTabTheScreenWasOpenedOn) {
  openMain();
  open(true);
  EXPECT_TRUE(page()->box_exchange->visible());
  EXPECT_FALSE(page()->list_learn_fight->visible());
  EXPECT_TRUE(page()->btn_2->selected());
  driver.screenshot("sparring_exchange");
  ASSERT_TRUE(driver.tap(*page()->btn_1));
  driver.frame(2);
  EXPECT_TRUE(page()->list_learn_fight->visible());
  EXPECT_TRUE(page()->box_left_time->visible());
  // A refresh runs the opening again: back on the exchange tab.
  ASSERT_TRUE(driver.tap(*page()->btn_refresh));
  // The page is on top already when the button is tapped, so waiting for shown() alone would end
  // at once; the 2712 request shows that the refresh went out.
  ASSERT_TRUE(waitFor([&] { return shown() && server.requestsOf(2712).size() == 1; }));
  driver.frame(3);
  EXPECT_TRUE(page()->box_exchange->visible());
  open();
  EXPECT_TRUE(page()->list_learn_fight->visible()) << "the enter entry records the opponent tab";
}

// The click state runs 1, 2, 3: 25 points leave it at 1, opening with 100 moves it to 2 and shows
// the ring, and tapping the tab moves it to 3 for good, even though the points are still there.
TEST_F(SparringScreens, TheExchangeRingShowsFromAHundredPointsUntilTheTabIsTapped) {
  openMain();
  auto& unlock = *controllers().unlockController;
  open();
  EXPECT_EQ(unlock.getClickState("BTN_FIRST_100"), 1);
  EXPECT_FALSE(page()->frame_exchange_alert->visible()) << "25 points";
  setPoints(100);
  open();
  EXPECT_EQ(unlock.getClickState("BTN_FIRST_100"), 2);
  EXPECT_TRUE(page()->frame_exchange_alert->visible());
  open();
  EXPECT_TRUE(page()->frame_exchange_alert->visible()) << "until tapped";
  ASSERT_TRUE(driver.tap(*page()->btn_2));
  ASSERT_TRUE(waitFor([&] { return settled(); }));
  EXPECT_EQ(unlock.getClickState("BTN_FIRST_100"), 3);
  EXPECT_FALSE(page()->frame_exchange_alert->visible());
  open(true);
  EXPECT_FALSE(page()->frame_exchange_alert->visible());
}

TEST_F(SparringScreens, ARefreshWaitsForTheCoolDownToShowItsLastSecond) {
  openMain();
  // The cool-down is 600 seconds, as the new draw's 00:10:00 shows, so a mark set 598 seconds ago
  // leaves 2.
  fake->sparringState().set("markCdTime", tarvek::ModelManager::getTime() - 598);
  open();
  EXPECT_EQ(page()->label_left_time->text(), "00:00:02");
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*page()->btn_refresh));
  driver.frame(2);
  EXPECT_EQ(alertShown(), "刷新时间未到");
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  alerts().tap();
  driver.advance(1000);
  driver.frame();
  // At 00:00:01 the refresh goes through, one second before the label would reach zero; at
  // 00:00:02 it was refused.
  EXPECT_EQ(page()->label_left_time->text(), "00:00:01");
  ASSERT_TRUE(driver.tap(*page()->btn_refresh));
  ASSERT_TRUE(waitFor([&] { return shown() && codesFrom(from).size() == 4; }));
  driver.frame(3);
  // The same chain as an opening, with 2712 in place of 2702.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2712, 102, 2701, 500}));
  EXPECT_EQ(rt::toJson(server.requestsOf(102).back().args), R"({"names":["刘备","曹操","孙权","周瑜"]})");
  EXPECT_EQ(names(), (std::vector<std::string>{"刘备", "曹操", "孙权", "周瑜"}));
  EXPECT_EQ(page()->label_left_time->text(), "00:10:00") << "the new draw's cool-down";
}

TEST_F(SparringScreens, ChancesArePricedByTierAndBoughtThroughTheGate) {
  openMain();
  // Set on the server before the page opens, because the page learns its chances from the opening
  // chain.
  fake->sparringState().set("leftLearnCount", 0);
  open();
  // No chance left: the challenge asks to buy one and sends nothing.
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*row(1)->btn_challenge));
  driver.frame(2);
  EXPECT_EQ(chargeText(), "增加1次切磋挑战次数需要花费\n[晶钻10枚]");
  EXPECT_EQ(codesFrom(from), std::vector<int>{});
  ASSERT_TRUE(driver.tap(*alerts().view().chargeAlert().btn_confirm));
  ASSERT_TRUE(waitFor([&] { return settled() && codesFrom(from).size() == 2; }));
  driver.frame(2);
  // Buying sends 2705 and then reads the state again with 2701, which brings the label to 1. The
  // challenge that led here is not sent by itself.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2705, 2701}));
  EXPECT_EQ(page()->label_left_fight_times->text(), "1");
  // The second purchase uses the tier of count 2; VIP 1 allows two, so the third is refused.
  ASSERT_TRUE(driver.tap(*page()->btn_add));
  driver.frame(2);
  EXPECT_EQ(chargeText(), "增加1次切磋挑战次数需要花费\n[晶钻20枚]");
  // Closes the offer without buying; the count of 2 is then set on the server, and the page must
  // be opened again to learn it.
  alerts().view().chargeAlert.takeOff();
  fake->sparringState().set("boughtLearnCount", 2);
  open();
  ASSERT_TRUE(driver.tap(*page()->btn_add));
  driver.frame(2);
  EXPECT_TRUE(alerts().view().vipAlert.showing());
  EXPECT_FALSE(alerts().view().chargeAlert.showing());
}

TEST_F(SparringScreens, ABattleIsPlayedToItsResultThenThePointsAreTold) {
  openMain();
  open();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*row(1)->btn_challenge));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(2703).size() == 1; }));
  EXPECT_EQ(rt::toJson(server.requestsOf(2703).back().args), R"({"name":"张飞"})");
  ASSERT_TRUE(playOut());
  ASSERT_TRUE(tapToAlert());
  EXPECT_EQ(alertShown(), "获得了30积分");
  alerts().tap();
  ASSERT_TRUE(waitFor([&] { return shown(); }));
  driver.frame(3);
  // Other requests may go out around a battle, so only these codes are compared. 2702 is among
  // them to show that no new opponents are drawn.
  std::vector<int> chain;
  for (int c : codesFrom(from))
    if (c == 2703 || c == 2701 || c == 500 || c == 2702) chain.push_back(c);
  EXPECT_EQ(chain, (std::vector<int>{2703, 2701, 500})) << "the end of the battle runs the chain from 2701";
  EXPECT_TRUE(row(1)->image_win->visible()) << "张飞 is beaten";
  // 25 points plus the 30 just won; the chances below go from 4 to 3.
  EXPECT_EQ(page()->label_accumulation->text(), "55");
  EXPECT_EQ(page()->label_left_fight_times->text(), "3");
}

TEST_F(SparringScreens, WhileAChallengesBattleLoadsASecondTapSendsNothingAndAfterItsEndOneGoes) {
  openMain();
  open();
  ASSERT_TRUE(driver.tap(*row(1)->btn_challenge));
  auto& fight = *controllers().fightController;
  // The overlay goes with the reply while the first battle of a run still loads its pictures. Here the
  // load ends before the frame that gives input back, so the tap that comes then is handed to the button.
  int taps = 0;
  // The condition taps as a side effect: each time it is checked between the challenge's request
  // and the battle screen, it clicks another opponent's button.
  ASSERT_TRUE(waitFor([&] {
    if (!server.requestsOf(2703).empty() && !loader().isShowing() && !fight.battleUI && row(2)) {
      rt::MouseEvent click(rt::MouseEvent::CLICK);
      row(2)->btn_challenge->dispatchEvent(click);
      ++taps;
    }
    return fight.battleUI != nullptr;
  }));
  // Without this the test would pass even if the battle had loaded too fast for a single tap.
  ASSERT_GT(taps, 0) << "a tap came while the battle loaded";
  driver.frame(3);
  EXPECT_EQ(server.requestsOf(2703).size(), 1u);
  ASSERT_TRUE(playOut());
  ASSERT_TRUE(tapToAlert());
  alerts().tap();
  ASSERT_TRUE(waitFor([&] { return shown(); }));
  driver.frame(3);
  // The block must be lifted once the first battle is over, or the page could start no second one.
  ASSERT_TRUE(driver.tap(*row(2)->btn_challenge));
  EXPECT_TRUE(waitFor([&] { return server.requestsOf(2703).size() == 2; })) << "the next challenge goes";
}

TEST_F(SparringScreens, AChallengeReplyWithoutAFightStartsNoBattleAndTheExplanationCloses) {
  openMain();
  // An empty object stands for a reply that arrives but holds no fight, so the controller has to
  // notice the gap itself.
  server.answer(2703, rt::Value::object());
  open();
  ASSERT_TRUE(driver.tap(*row(1)->btn_challenge));
  ASSERT_TRUE(waitFor([&] { return settled() && server.requestsOf(2703).size() == 1; }));
  driver.frame(3);
  EXPECT_EQ(controllers().fightController->battleUI, nullptr);
  // The refusal also leaves a trace line; the exact text is compared, so a change to the message
  // must be made here too.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "learn fight: the challenge reply names no fight; no battle starts"),
            lines.end());

  ASSERT_TRUE(driver.tap(*page()->btn_explain));
  driver.frame(3);
  ASSERT_NE(sparring().view().exchangeConstruction().ui(), nullptr);
  driver.screenshot("sparring_explanation");
  // A drag of the text keeps it; a tap closes it.
  driver.dragAt(200, 260, 0, -120);
  driver.frame(2);
  ASSERT_NE(sparring().view().exchangeConstruction().ui(), nullptr);
  driver.tapAt(320, 900);
  driver.frame(2);
  EXPECT_EQ(sparring().view().exchangeConstruction().ui(), nullptr);
}

TEST_F(SparringScreens, AutomaticPlayUnderItsLevelSaysTheLevel) {
  // Replaces the constructor's level 3 before the main screen opens. The battle itself still
  // starts; only the tap on automatic play is refused.
  autoFightAt(20);
  openMain();
  open();
  ASSERT_TRUE(driver.tap(*row(1)->btn_challenge));
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(waitFor([&] { return fight.battleUI && fight.directFight && !loader().isShowing(); }));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*fight.battleUI->btn_auto_fight));
  driver.frame(2);
  EXPECT_EQ(alertShown(), "20级开启");
}

TEST_F(SparringScreens, PackBallsFollowThePointsAndAPackIsTappableOnlyAtItsPrice) {
  openMain();
  // With these ids already exchanged, the first pack is unlocked and its balls depend on the
  // points alone.
  fake->sparringState().set("activedIntegralExchangeSet", testsupport::json("[1, 2, 101]"));
  const struct {
    int32_t points;
    int balls;
    bool enable;
  } cases[] = {{0, 0, false}, {426, 6, false}, {496, 6, false}, {497, 7, false}, {500, 7, true}};
  // The counts fit one ball per whole 71 points, 500 / 7 rounded down: 426 is 6 × 71, 496 still
  // gives 6, and 497 is 7 × 71. All seven can thus show 3 points before the pack can be bought,
  // which is why enable is checked separately.
  for (const auto& c : cases) {
    setPoints(c.points);
    open(true);
    ASSERT_NE(pack(0), nullptr);
    EXPECT_EQ(balls(*pack(0)), c.balls) << c.points;
    EXPECT_EQ(page()->list_up->array()[0].as<LearnFightIntegralItemVo>()->enable, c.enable) << c.points;
  }
  EXPECT_FALSE(pack(0)->image_lock->visible());
  EXPECT_TRUE(pack(1)->image_lock->visible());
  EXPECT_EQ(pack(0)->label_text_1->text(), "500积分");
  // A locked pack says what unlocks it.
  ASSERT_TRUE(driver.tap(*pack(1)));
  driver.frame(2);
  EXPECT_EQ(alertShown(), "兑换下方所有4星卡后可解锁\n四星随机卡包");
}

// Follows one exchange from tap to last animation. Card positions count from 0: card(0) is taken,
// card(1) is the one on offer and card(2) is locked until it is bought.
TEST_F(SparringScreens, ACardExchangeShowsItsRewardsThenUnlocksTheNextCardAndThePack) {
  openMain();
  setPoints(100);
  open(true);
  EXPECT_EQ(page()->list_cards->pageIndex(), 1) << "the first card still to take is first in view";
  // A taken and a locked card show their detail without the exchange button.
  for (size_t i : {0u, 2u}) {
    // Back to the start of the list in each round, so that both cards have a renderer on screen;
    // card() would give null otherwise.
    page()->list_cards->setPageIndex(0);
    page()->list_cards->update();
    driver.frame(2);
    ASSERT_TRUE(driver.tap(*card(i)));
    ASSERT_TRUE(waitFor([&] { return settled() && detailShown(); }));
    driver.frame(2);
    EXPECT_FALSE(detail()->btn_exchange->visible()) << i;
    closeDetail();
  }
  page()->list_cards->setPageIndex(1);
  page()->list_cards->update();
  driver.frame(2);
  ASSERT_TRUE(driver.tap(*card(1)));
  ASSERT_TRUE(waitFor([&] { return settled() && detailShown(); }));
  driver.frame(2);
  ASSERT_TRUE(detail()->btn_exchange->visible());
  // The card that unlocks lies left of the four in view: the list scrolls it in first.
  page()->list_cards->setPageIndex(3);
  page()->list_cards->update();
  ASSERT_TRUE(driver.tap(*detail()->btn_exchange));
  const std::vector<std::string> seen = watch(200);
  // The pop-up shows before the currencies and the state are read again, and the animations wait
  // for both. Plain "card" and "pack" mean that input was off when each began; "card with input"
  // would fail here.
  EXPECT_EQ(seen, (std::vector<std::string>{"2711", "pop-up", "500", "2701", "scroll", "card", "pack"}));
  EXPECT_EQ(rt::toJson(server.requestsOf(2711).back().args), R"({"id":2})");
  // The list stood at 3, so it went back one place, just far enough to bring card(2) into view.
  EXPECT_EQ(page()->list_cards->pageIndex(), 2);
  EXPECT_FALSE(card(2)->image_lock->visible()) << "关羽 unlocked";
  EXPECT_FALSE(pack(0)->image_lock->visible()) << "both three-star cards taken: their pack unlocked";
  EXPECT_TRUE(card(1)->image_has_get->visible());
  // The card cost 30 of the 100 points.
  EXPECT_EQ(page()->label_accumulation->text(), "70");
  EXPECT_TRUE(inputOn());
  EXPECT_FALSE(sparring().unlocking());
}

TEST_F(SparringScreens, InputComesBackWhenThePageGoesDuringAnUnlock) {
  openMain();
  setPoints(100);
  open(true);
  ASSERT_TRUE(driver.tap(*card(1)));
  ASSERT_TRUE(waitFor([&] { return settled() && detailShown(); }));
  driver.frame(2);
  // Scrolled away, so the unlock plays after a scroll, the busy overlay long gone.
  page()->list_cards->setPageIndex(3);
  page()->list_cards->update();
  ASSERT_TRUE(driver.tap(*detail()->btn_exchange));
  // Goes on until the unlock animation is on screen, tapping the reward pop-up away meanwhile,
  // since the unlock comes after it.
  for (int i = 0; i < 200 && !(page() && page()->frame_unlock->visible()); ++i) {
    driver.advance(50);
    driver.frame();
    if (controllers().rewardsController->view().running() && inputOn() && i % 10 == 9) driver.tapAt(320, 800);
  }
  ASSERT_TRUE(page() && page()->frame_unlock->visible());
  EXPECT_FALSE(inputOn());
  // Another page covers sparring mid-animation: its end never comes, the safety time-out gives input back.
  sparring().view().page().hide();
  driver.advance(6000);
  driver.frame(2);
  EXPECT_TRUE(inputOn());
  // The unlocking flag must be cleared along with the input, not just the input.
  EXPECT_FALSE(sparring().unlocking());
}

TEST_F(SparringScreens, APackExchangePlaysOverThePackThenShowsItsCardsAndOneTapAtATimeIsSent) {
  openMain();
  setPoints(600);
  fake->sparringState().set("activedIntegralExchangeSet", testsupport::json("[1, 2, 101]"));
  open(true);
  // The header refresh after the exchange gives input back when its overlay goes, which may be before the
  // animation's first frame: held a moment, so the first frame is seen as the exchange leaves it.
  server.setReplyFilter([](const testsupport::FakeGameServer::Request& r, testsupport::FakeGameServer::Reply& reply) {
    // Only the currency reply is held back, by 400 ms; the others keep their usual timing.
    if (r.code == 500) reply.delayMs = 400;
    return true;
  });
  ASSERT_TRUE(driver.tap(*pack(0)));
  ASSERT_TRUE(driver.tap(*pack(0))) << "a second tap while the first is out";
  bool inputOffWhilePlaying = false;
  // Steps of 20 ms, finer than elsewhere, so that the check below looks at the animation close to
  // its start.
  for (int i = 0; i < 100 && !page()->frame_exchange->visible(); ++i) {
    driver.advance(20);
    driver.frame();
  }
  ASSERT_TRUE(page()->frame_exchange->visible());
  inputOffWhilePlaying = !inputOn();
  EXPECT_TRUE(inputOffWhilePlaying);
  driver.screenshot("sparring_pack_exchange");
  ASSERT_TRUE(waitFor([&] {
    driver.frame();
    return !page()->frame_exchange->visible() && detailShown() && settled();
  }));
  EXPECT_EQ(server.requestsOf(2711).size(), 1u);
  // The pack's three cards, one after another.
  std::vector<int32_t> cards;
  // Each tap closes one card's detail and brings up the next. A tap that hasn't changed the card
  // yet gives the same id again, which is skipped; the loop ends when no detail follows.
  for (int i = 0; i < 10 && detailShown(); ++i) {
    const int32_t id = controllers().cardInfoController->view().getSelectedVo()->configId;
    if (cards.empty() || cards.back() != id) cards.push_back(id);
    driver.tap(*detail()->box_mouse);
    driver.frame(5);
  }
  EXPECT_EQ(cards, (std::vector<int32_t>{3, 8, 1009}));
  EXPECT_TRUE(inputOn());
  // 600 points less the price of 500, taken once despite the two taps.
  EXPECT_EQ(fake->currency(8), 100);
}

TEST_F(SparringScreens, APackTapWhileThePacksAnimationPlaysSendsNothingAndTheFirstPacksCardsShow) {
  openMain();
  setPoints(600);
  fake->sparringState().set("activedIntegralExchangeSet", testsupport::json("[1, 2, 101]"));
  open(true);
  ASSERT_TRUE(driver.tap(*pack(0)));
  // The refresh after the exchange gives input back while the animation still plays.
  int taps = 0;
  // Taps both packs on each check where the animation shows and input is on, so the guard tested
  // is the controller's own and not the blocked input.
  ASSERT_TRUE(waitFor([&] {
    driver.frame();
    if (page()->frame_exchange->visible() && inputOn())
      for (size_t i : {0, 1})
        if (pack(i) && driver.tap(*pack(i))) ++taps;
    return !page()->frame_exchange->visible() && detailShown() && settled();
  }));
  ASSERT_GT(taps, 0) << "the packs took taps during the animation";
  EXPECT_EQ(server.requestsOf(2711).size(), 1u);
  // The cards shown at the end must be those of the pack that was bought; a tap on the second pack
  // must not replace them.
  EXPECT_EQ(controllers().cardInfoController->view().getSelectedVo()->configId, 3) << "the first pack's first card";
}

// The price of 30 is above the 10 points held. The request still goes out, so the refusal comes
// after the server has been asked.
TEST_F(SparringScreens, AnExchangeThePointsDoNotCoverChangesNothing) {
  openMain();
  setPoints(10);
  open(true);
  ASSERT_TRUE(driver.tap(*card(1)));
  ASSERT_TRUE(waitFor([&] { return settled() && detailShown(); }));
  driver.frame(2);
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*detail()->btn_exchange));
  ASSERT_TRUE(waitFor([&] { return settled() && !codesFrom(from).empty(); }));
  driver.frame(3);
  // Nothing follows 2711: after a refusal neither the currencies nor the state are read again.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{2711}));
  EXPECT_EQ(alertShown(), "积分不足!");
  EXPECT_FALSE(controllers().rewardsController->view().running());
  // The exchanging flag must be cleared on a refusal as well, or later exchanges would stay
  // blocked.
  EXPECT_FALSE(sparring().exchanging());
  EXPECT_TRUE(inputOn());
}

}  // namespace
