// The reward pop-ups as a player meets them: every kind of card sliding in and out on a tap, the card reveal of a
// strong card, taps ignored mid-slide, the level-up card, the money-god window and the final steps in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "data/FightData.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/main/MainController.h"
#include "module/rewards/RewardsController.h"
#include "module/rewards/RewardsType.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/Data.h"
#include "runtime/core/Trace.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "support/StoreWorld.h"
#include "ulvar/KitFixture.h"

using tarvek::RewardsController;
using tarvek::RewardsItemVo;
using tarvek::RewardsItemVoList;
using tarvek::RewardsItemVoPtr;

namespace {

// Runs the real game world on a test stage, with the controller's neighbours replaced by lambdas
// that write to log. The order of entries in log is therefore the order of the final steps, and an
// empty log means the sequence has not reached them.
class RewardsPopUp : public kittest::KitFixture {
public:
  RewardsPopUp() {
    // The sink captures this, so the destructor has to take it out again before the fixture is
    // gone.
    rt::setTraceSink([this](const std::string& l) { traces.push_back(l); });
    stage->setColor(0x1B2430);
    loadPackage(std::string(build::binaryDir) + "/assets/public.pkg");
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::make_unique<testsupport::MemoryLink>());
    // The facade world's cards and runes, fed to the game's own stores.
    auto* data = dynamic_cast<orvel::Data*>(tarvek::ModelManager::getInstance());
    // The fixture is an object keyed by message code. Each entry is wrapped as a reply and passed
    // to the data handler, so the stores fill through their own parsing rather than by direct
    // writes.
    rt::Value fed = testsupport::loadJsonFixture(testsupport::kFacadeWorld);
    for (const auto& [code, content] : fed.asObject()->members.items())
      data->handleData(std::stoi(code), testsupport::reply(std::stoi(code), content));
    auto& n = rewards().neighbours();
    // Copied before the lambdas below overwrite the members through the reference n. The level
    // tracking test puts two of these originals back.
    mainWindow = n;
    n.getLevelUpVo = [this] {
      ++levelUpReads;
      // Hands the item over and leaves null behind, so a second request in the same test finds no
      // rise. The counter shows how often the sequence asked.
      return std::exchange(levelUp, nullptr);
    };
    // Both checks run next at once, so the final steps complete within one call. A check that kept
    // next to itself would hold the sequence at that point.
    n.deckCheck = [this](const rt::Handler& next) { log.push_back("deck alerts"), next.execute(); };
    n.unlockCheck = [this](const rt::Handler& next) { log.push_back("new-feature alerts"), next.execute(); };
    n.clearLevel = [this] { log.push_back("clearLevel"); };
    n.cardReveal = [this](const tarvek::CardItemVoList& cards, const rt::Handler& next) {
      log.push_back("reveal " + cards->front()->name());
      // Unlike the two checks, the reveal stores its continuation without running it. The card
      // stays back until a test executes revealDone, which makes the time during the reveal
      // observable.
      revealDone = next;
    };
    frame();
  }
  ~RewardsPopUp() override {
    // Members die in reverse order of declaration, and world is declared before log and traces.
    // Without this reset it would outlive them, while its controller and the trace sink still hold
    // lambdas that write to them.
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }

  RewardsController& rewards() { return *world->controllerContainer->rewardsController; }
  rt::Container& popLayer() { return *world->windowContainer().getPopWindowContainer(); }
  // Tells whether the window that takes the taps is on the pop-up layer. It is up while cards run
  // and gone once the money-god window or the final steps take over.
  bool tapLayerUp() { return rewards().view().windowPtr()->parent() == &popLayer(); }
  rt::Handler note(const std::string& what) {
    return rt::Handler([this, what] { log.push_back(what); });
  }
  /// Lets a slide out and the next slide in run to their ends.
  void settle() { driver.advance(500), driver.frame(); }
  void tap() { driver.tapAt(320, 800); }
  /// The card shown now, by the kind of window, and its text.
  std::string shown() {
    auto& v = rewards().view();
    // Null when no card is up, which gives the empty string. The comparisons below go by address,
    // so the kind of card is the window object itself, not its contents.
    const auto& card = v.lastWindow();
    if (!card) return "";
    if (card.get() == &v.coinExpWindow()) {
      auto& ui = v.coinExpWindow();
      // The label's visibility separates an ordinary reward from a pass reward, and the EXP part
      // appears when its box is visible: 1200 gold with 45 experience reads "金币X1200 EXP X45", 300
      // gold without any reads "金币X300".
      return std::string(ui.label_congratulation->visible() ? "恭喜你获得了" : "恭喜通关!") + " 金币X" +
             ui.label_coin->text() + (ui.box_exp->visible() ? " EXP X" + ui.label_exp->text() : "");
    }
    if (card.get() == &v.getItemWindow()) {
      auto& ui = v.getItemWindow();
      auto& head = *ui.item_head;
      // The head shows either a coin clip, reported with its frame number, or a picture. Stars are
      // reported separately, because cards have them and runes do not.
      std::string what = head.clip_coins->visible() ? "coin" + std::to_string(head.clip_coins->frame()) : "head";
      if (head.list_stars->visible()) what += " stars";
      return "获得" + ui.label_item_name->text() + " (" + what + ")" +
             (ui.label_is_pass_rewards->visible() ? " 恭喜通关！" : "");
    }
    if (card.get() == &v.levelUpWindow()) {
      auto& ui = v.levelUpWindow();
      return "等级" + ui.label_level->text() + " 血量" + ui.label_hp->text() + " COST" + ui.label_cost->text();
    }
    // Differs from the empty string, so an unexpected window is not mistaken for no window.
    return "?";
  }

  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
  std::vector<std::string> log;
  std::vector<std::string> traces;
  // The rise that the replaced getLevelUpVo gives out next; null means no level-up card.
  RewardsItemVoPtr levelUp;
  int levelUpReads = 0;
  /// The neighbours as the game wires them: the main window's level tracking.
  RewardsController::Neighbours mainWindow;
  rt::Handler revealDone;
};

// The hit point and cost gains are fixed at 60 and 2, so the card reads "血量+60 COST+2" whatever
// the levels. The two levels decide whether it appears at all.
RewardsItemVoPtr levelUpItem(int oldLevel, int level) {
  auto vo = std::make_shared<RewardsItemVo>();
  vo->type = tarvek::RewardsType::HERO_LEVEL_UP;
  vo->heroOldLevel = oldLevel;
  vo->heroLevel = level;
  vo->heroUpHp = 60;
  vo->heroUpCost = 2;
  vo->asset = "assets/icons/head_role.png";
  return vo;
}

}  // namespace

TEST_F(RewardsPopUp, EveryKindOfCardSlidesInAndGoesOnATap) {
  // These rewards make seven items: gold with its experience, 关羽 twice as one card, 1003, the
  // rune, the fragment, the crystals and the pills. The two pass items appended below bring the
  // list to the nine rows of the table.
  RewardsItemVoList list = RewardsController::getList(
      testsupport::json(R"({"consumes":[{"term":1,"amount":1200},{"term":2,"amount":20},{"term":5,"amount":3}],
                            "experience":45,"cardConfigId":[1001,1001,1003],"runeConfigId":[2004],"fragments":[7]})"),
      true);
  auto pass = RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":300}]})"), true);
  // Set by hand, since getList does not mark pass rewards. On the gold card it changes the
  // headline, on the rune card it shows an extra label.
  pass[0]->isPassRewards = true;
  auto passCard = RewardsController::getList(testsupport::json(R"({"runeConfigId":[2001]})"));
  passCard[0]->isPassRewards = true;
  list.insert(list.end(), pass.begin(), pass.end());
  list.insert(list.end(), passCard.begin(), passCard.end());
  rewards().showWindow(list, note("done"));
  EXPECT_TRUE(tapLayerUp());
  const struct {
    const char* screenshot;
    std::string card;
  } cards[] = {
      {"rewards_coin_exp", "恭喜你获得了 金币X1200 EXP X45"},
      {"rewards_card_multi", "获得关羽 X 2 (head stars)"},
      {"rewards_card", "获得" + tarvek::ModelManager::getCardItemName(1003) + " (head stars)"},
      {"rewards_rune", "获得疾风 (head)"},
      {"rewards_fragment", "获得玉符碎片7 (coin3)"},
      {"rewards_crystal", "获得20晶钻 (coin1)"},
      {"rewards_pills", "获得3培养丹 (coin4)"},
      {"rewards_coin_pass", "恭喜通关! 金币X300"},
      {"rewards_rune_pass", "获得火计 (head) 恭喜通关！"},
  };
  // The settle at the top finishes the slide out begun by the previous tap as well as the slide in
  // of this card. Position 0 is the resting place, and log has to stay empty until the ninth card
  // has left.
  for (const auto& c : cards) {
    SCOPED_TRACE(c.screenshot);
    settle();
    EXPECT_EQ(shown(), c.card);
    EXPECT_EQ(rewards().view().lastWindow()->x(), 0);
    driver.screenshot(c.screenshot);
    EXPECT_TRUE(log.empty());
    tap();
  }
  settle();
  // The caller's own callback runs between the deck alerts and the new-feature alerts, and
  // clearLevel comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "done", "new-feature alerts", "clearLevel"}));
  EXPECT_FALSE(tapLayerUp());
  // The rise is asked for once per sequence, not once per card.
  EXPECT_EQ(levelUpReads, 1);
}

TEST_F(RewardsPopUp, TapsMidSlideOrDuringTheRevealAreIgnored) {
  // 张飞 has five stars and cost 7: revealed first. The same card with cost 99, and a five-star rune, are not.
  auto strong = RewardsController::getList(testsupport::json(R"({"cardConfigId":[1002]})"));
  auto costly = RewardsController::getList(testsupport::json(R"({"cardConfigId":[1002]})"));
  // This card comes from a separate conversion, so the changed cost does not reach the first one,
  // which keeps 7 and gets its reveal. The new name tells the two apart in shown().
  costly[0]->cardItemVo->cost = 99;
  costly[0]->name = "重甲张飞";
  // Built by hand without isCard or a card record, so five stars are its sole likeness to a strong
  // card. It must neither be revealed nor show stars.
  auto rune = std::make_shared<RewardsItemVo>();
  rune->type = tarvek::RewardsType::ICON_VALUE;
  rune->name = "五星锦囊";
  rune->starNum = 5;
  RewardsItemVoList list{strong[0], costly[0], rune};
  rewards().showWindow(list, note("done"));
  // The reveal is requested inside showWindow, before a frame has passed.
  EXPECT_EQ(log, std::vector<std::string>{"reveal 张飞"});
  // Neither the tap nor the elapsed time may bring the card in; that waits for revealDone.
  tap();
  settle();
  EXPECT_EQ(shown(), "") << "no card while the reveal frame is open";
  revealDone.execute();
  driver.advance(100);
  driver.frame();
  // The slide in is 100 ms old. If this tap counted, the card would leave during the settle and
  // the next check would not find 张飞.
  tap();  // mid-slide
  settle();
  EXPECT_EQ(shown(), "获得张飞 (head stars)");
  driver.screenshot("rewards_card_five_stars");
  tap();
  driver.advance(100);
  // The tap before began the slide out, and these two fall within it. If they were remembered, the
  // cost-99 card would be dismissed or skipped.
  tap();  // mid-slide out
  tap();
  settle();
  EXPECT_EQ(shown(), "获得重甲张飞 (head stars)") << "the cost-99 card, without a reveal";
  tap();
  settle();
  EXPECT_EQ(shown(), "获得五星锦囊 (head)");
  tap();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"reveal 张飞", "deck alerts", "done", "new-feature alerts", "clearLevel"}));
}

TEST_F(RewardsPopUp, LevelUpCardThenMoneyGodThenTheFinalStepsInOrder) {
  levelUp = levelUpItem(9, 11);
  rewards().setLeftRewards(testsupport::json(R"({"cardConfigId":[1001]})"));
  // A recognisable value, so the check for null at the end proves that finishing the sequence
  // clears it.
  world->stores().fightData.rewardsData = testsupport::json(R"({"win":1})");
  rewards().showWindow(RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":50}]})"), true),
                       note("done"));
  settle();
  EXPECT_EQ(shown(), "恭喜你获得了 金币X50");
  tap();
  // The level-up card follows the reward cards and holds the final steps back just as they do. It
  // shows the new level, 11, not the rise of 2.
  settle();
  EXPECT_EQ(shown(), "等级11 血量+60 COST+2");
  driver.screenshot("rewards_level_up");
  EXPECT_TRUE(log.empty());
  tap();
  settle();
  auto& god = rewards().view().godWindow();
  EXPECT_EQ(god.parent(), &popLayer());
  // The money-god window replaces the tap layer instead of lying over it, so its own handler takes
  // the closing tap.
  EXPECT_FALSE(tapLayerUp());
  EXPECT_EQ(god.label_content->text(), "财神送福,意外获得<font color='#00ffdd'>关羽卡牌</font>");
  // The pending text is used up when the window opens, and a later sequence will not show it
  // again.
  EXPECT_EQ(rewards().leftRewardsText(), "");
  driver.screenshot("rewards_money_god");
  EXPECT_TRUE(log.empty());
  // No settle follows: closing this window runs the final steps directly within the tap.
  driver.tapAt(320, 480);
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "done", "new-feature alerts", "clearLevel"}));
  EXPECT_EQ(popLayer().numChildren(), 0);
  EXPECT_TRUE(world->stores().fightData.rewardsData.isNullish());
  EXPECT_EQ(levelUpReads, 1);
}

TEST_F(RewardsPopUp, EndsWithoutCards) {
  const struct {
    const char* name;
    RewardsItemVoPtr levelUp;
    std::vector<std::string> log;
  } cases[] = {
      {"no rise", nullptr, {"deck alerts", "done", "new-feature alerts", "clearLevel"}},
      {"a rise item with equal levels is not shown", levelUpItem(10, 10),
       {"deck alerts", "done", "new-feature alerts", "clearLevel"}},
  };
  // With no card to slide, the whole sequence finishes inside showWindow, so log can be checked
  // without advancing time. The row with levels 10 and 10 shows that a rise item counts when its
  // levels differ, not merely because it exists.
  for (const auto& c : cases) {
    log.clear();
    levelUp = c.levelUp;
    rewards().showWindow({}, note("done"));
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_FALSE(tapLayerUp()) << c.name;
  }
  // An empty list with a rise: the level-up card alone.
  log.clear();
  levelUp = levelUpItem(3, 4);
  rewards().showWindow({}, note("done"));
  settle();
  EXPECT_EQ(shown(), "等级4 血量+60 COST+2");
  tap();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "done", "new-feature alerts", "clearLevel"}));
}

TEST_F(RewardsPopUp, AnItemWithoutACardEndsTheCards) {
  auto odd = std::make_shared<RewardsItemVo>();
  odd->type = "mystery";
  auto list = RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":5}],"runeConfigId":[2004]})"), true);
  ASSERT_EQ(list.size(), 2u);
  // The unknown item stands between two good ones, which proves two things: the gold card before
  // it still shows, and the rune after it is dropped. The final steps run regardless, so the
  // caller's callback is not lost.
  list = {list[0], odd, list[1]};
  rewards().showWindow(list, note("done"));
  settle();
  tap();
  settle();
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "done", "new-feature alerts", "clearLevel"}));
  // The dropped cards leave a trace naming the type, the one outward sign that the list was cut
  // short.
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                          [](const std::string& l) { return l.find("\"mystery\" has no card") != std::string::npos; }));
}

TEST_F(RewardsPopUp, ASecondCallWhileCardsRunKeepsBothCallbacksInOrder) {
  auto gold = RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":5}]})"), true);
  auto rune = RewardsController::getList(testsupport::json(R"({"runeConfigId":[2004]})"));
  rewards().showWindow(gold, note("first done"));
  settle();
  // Called while the gold card is up. The rune joins the end of the running sequence and its
  // callback joins the first one; the current card is not replaced.
  rewards().showWindow(rune, note("second done"));
  rewards().showWindow({}, note("third done"));  // nothing to add: the cards go on
  EXPECT_EQ(shown(), "恭喜你获得了 金币X5");
  tap();
  settle();
  EXPECT_EQ(shown(), "获得疾风 (head)");
  EXPECT_TRUE(log.empty());
  tap();
  settle();
  // Three calls share one run of the final steps: the alerts and clearLevel appear once, with the
  // three callbacks between them in call order.
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "first done", "second done", "third done",
                                           "new-feature alerts", "clearLevel"}));
  // The next call is a sequence of its own, with windows built afresh.
  log.clear();
  rewards().showWindow(gold, note("fourth done"));
  settle();
  EXPECT_EQ(shown(), "恭喜你获得了 金币X5");
  tap();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "fourth done", "new-feature alerts", "clearLevel"}));
}

TEST_F(RewardsPopUp, ShowWindowAllDropsThePendingMoneyGodText) {
  // Left pending on purpose. If showWindowAll kept it, the money-god window would open after the
  // last card, log would stay empty and the pop-up layer would still have a child.
  rewards().setLeftRewards(testsupport::json(R"({"cardConfigId":[1001]})"));
  rewards().showWindowAll(testsupport::json(R"({"rewards":{"runeConfigId":[2004]},
                                               "passRewards":{"consumes":[{"term":1,"amount":70}],"experience":8}})"),
                          note("done"));
  settle();
  EXPECT_EQ(shown(), "获得疾风 (head)");
  tap();
  settle();
  // The rewards part comes before passRewards, whose gold and experience share one card. That card
  // has the ordinary headline, not the pass one.
  EXPECT_EQ(shown(), "恭喜你获得了 金币X70 EXP X8");
  tap();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "done", "new-feature alerts", "clearLevel"}));
  EXPECT_EQ(popLayer().numChildren(), 0);
}

TEST_F(RewardsPopUp, TheMainWindowsLevelTrackingHandsOverItsRiseOnce) {
  auto& n = rewards().neighbours();
  // Puts back the game's own functions for these two; the alert checks stay replaced. This is why
  // clearLevel is missing from the logs below.
  n.getLevelUpVo = mainWindow.getLevelUpVo;
  n.clearLevel = mainWindow.clearLevel;
  auto& header = *world->controllerContainer->mainController;
  header.updateHandler(testsupport::reply(-2600, testsupport::json(R"({"level":11})")), {});  // from 10
  ASSERT_TRUE(header.getIsLevelChange());
  auto gold = RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":5}]})"), true);
  rewards().showWindow(gold, note("done"));
  settle();
  tap();
  settle();
  // Compared by address, since the level-up window has to come from the main window's tracking and
  // not from the fixture's levelUp, which is null here.
  EXPECT_EQ(rewards().view().lastWindow().get(), &rewards().view().levelUpWindow());
  EXPECT_EQ(rewards().view().levelUpWindow().label_level->text(), "11");
  // The flag outlasts the showing of the card: handing over the rise does not reset it, the
  // clearLevel step at the end does.
  EXPECT_TRUE(header.getIsLevelChange());
  tap();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "done", "new-feature alerts"}));
  EXPECT_FALSE(header.getIsLevelChange()) << "the level change ends with the sequence";
  // The rise was handed over: the next sequence shows no level-up card.
  log.clear();
  // The same gold item is shown again. One tap has to end this sequence; a rise left over would
  // put a second card up and keep log empty.
  rewards().showWindow(gold, note("again"));
  settle();
  tap();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"deck alerts", "again", "new-feature alerts"}));
}
