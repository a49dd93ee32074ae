// The deck's level-up bookkeeping: the keys lit by a rise, and at the end of the reward pop-ups the alerts of
// what opened (rune slots, groups, card slots), the caller's done, the new features, then the tutorial lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "layouts/module/alert/NewActiveAlertUI.h"
#include "module/alert/AlertView.h"
#include "module/cardGroup/DeckWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/unlock/UnlockController.h"

namespace decktest {
namespace {

constexpr const char* kRuneText = "新的锦囊位开放了，可上阵更多锦囊。";
constexpr const char* kGroupText = "新的卡组开放了，可配置更多武将组合。";
constexpr const char* kCardText = "新的武将位开放了，可上阵更多武将。";

class DeckLevelChange : public DeckWorld {
protected:
  /// Signs in at level 3 with the tutorial lists already started. Four names or more, so that the login decision
  /// resumes no list of its own.
  void openWithGuides(const char* started) {
    fake->setRecord(kAccount, "guide", testsupport::json(started));
    loadPackage(std::string(build::binaryDir) + "/assets/alert.pkg");
    openAt(3);
  }
  tarvek::UnlockController& unlock() { return *controllers().unlockController; }
  void levelUpTo(int level) {
    server.push(-2600, rt::Value::object({{"level", level}}));
    ASSERT_TRUE(waitFor([&] { return mainWindow().getNowLevel() == level; }));
    settle();
  }
  /// Asked for: played, or waiting for its screen (these pages are not the stage list it points into).
  bool started(const std::string& list) {
    const auto& guide = *controllers().guideContriller;
    const rt::Value& l = guide.guideTypeList();
    for (size_t i = 0; i < l.length(); ++i)
      if (l[i].toString() == list) return true;
    const auto waiting = guide.waitingLists();
    return std::find(waiting.begin(), waiting.end(), list) != waiting.end();
  }
  rt::Handler note(const std::string& what) {
    return rt::Handler([this, what] { log.push_back(what); });
  }
  /// Taps every text alert away, noting its text, until none shows.
  void tapAlerts() {
    for (int i = 0; i < 20 && alerts().alertShowing(); ++i) {
      log.push_back(alerts().queue().front().text);
      alerts().tap();
      driver.frame(3);
    }
  }
  void next() {
    driver.advance(500);
    driver.frame(3);
  }
  /// A rise to the level, then a battle's rewards up to the deck's alerts: the gold card and the level-up window.
  void riseThroughRewards(int level) {
    levelUpTo(level);
    auto& rewards = *controllers().rewardsController;
    const auto gold = tarvek::RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":5}]})"), true);
    rewards.showWindow(gold, note("done"));
    next();
    driver.tapAt(320, 800);  // the gold card
    next();
    ASSERT_EQ(rewards.view().lastWindow().get(), &rewards.view().levelUpWindow());
    driver.tapAt(320, 800);
    next();
  }
  tarvek::module::alert::NewActiveAlertUI& dialog() { return alerts().view().newActiveAlert(); }
  bool dialogShowing() { return alerts().view().newActiveAlert.showing(); }
  void closeDialogs() {
    for (int i = 0; i < 20 && dialogShowing(); ++i) {
      ASSERT_TRUE(driver.tap(*dialog().btn_close));
      next();
    }
    ASSERT_FALSE(dialogShowing());
  }
  std::vector<std::string> log;
};

TEST_F(DeckLevelChange, ARiseLightsTheKeysOfWhatOpenedAndSavesOnce) {
  openWithGuides(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])");
  const size_t from = server.requests().size();
  levelUpTo(20);
  EXPECT_EQ(decks().recordedOldLevel(), 3);
  EXPECT_EQ(decks().recordedNewLevel(), 20);
  for (auto [key, state] : {std::pair{"BTN_MAIN_GENERAL", 2}, {"BTN_GENERAL_GROUP_2", 2}, {"BTN_GENERAL_GROUP_3", 2},
                            {"BTN_GENERAL_GROUP_4", 1}})
    EXPECT_EQ(unlock().getClickState(key), state) << key;
  std::vector<rt::Value> writes;
  const auto& sent = server.requests();
  for (size_t i = from; i < sent.size(); ++i)
    if (sent[i].code == 802 && sent[i].args["type"].toString() == "unlock") writes.push_back(sent[i].args["content"]);
  // The feature unlocks and the three keys change one record: one write holds them all.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0]["BTN_GENERAL_GROUP_3"].toInt32(), 2);
  EXPECT_EQ(writes[0]["20"].toInt32(), 2) << "the features the level opened";
}

TEST_F(DeckLevelChange, AtTheEndOfTheRewardsTheAlertsComeRuneGroupCardThenDoneNewFeaturesAndTheTutorial) {
  openWithGuides(R"(["fightguide","mapguide","returnLevel","beautyInteract"])");
  riseThroughRewards(20);
  ASSERT_TRUE(alerts().alertShowing());
  driver.screenshot("deck_level_up_alert");
  tapAlerts();
  EXPECT_EQ(log, (std::vector<std::string>{kRuneText, kGroupText, kCardText, "done"}));
  ASSERT_TRUE(dialogShowing()) << "the new features come last";
  // The list is asked for, and waits for its stage list: nothing shades the dialog, which catches every tap.
  EXPECT_TRUE(started("firstFightOver"));
  EXPECT_EQ(controllers().guideContriller->stepOverlayCount(), 0u);
  closeDialogs();
  EXPECT_EQ(controllers().guideContriller->stepOverlayCount(), 0u);
  EXPECT_FALSE(started("secondLevelOver")) << "only when the first list has run before";
}

TEST_F(DeckLevelChange, TryingANewFeatureLeavesTheTutorialWaitingForItsStageList) {
  openWithGuides(R"(["fightguide","mapguide","returnLevel","beautyInteract"])");
  riseThroughRewards(20);
  tapAlerts();
  ASSERT_TRUE(dialogShowing());
  ASSERT_TRUE(driver.tap(*dialog().btn_taste));
  next();
  closeDialogs();
  EXPECT_TRUE(started("firstFightOver")) << "it plays when the player next opens the stage list";
  EXPECT_EQ(controllers().guideContriller->stepOverlayCount(), 0u) << "nothing over the feature's screen";
}

TEST_F(DeckLevelChange, WithoutARiseOnlyDoneRunsAndARiseThatOpensNothingStillTriesTheTutorial) {
  openWithGuides(R"(["fightguide","mapguide","firstFightOver","returnLevel"])");
  decks().checkLevelChange(note("no rise"));
  EXPECT_EQ(log, std::vector<std::string>{"no rise"});
  EXPECT_FALSE(alerts().alertShowing());
  EXPECT_FALSE(started("secondLevelOver"));
  levelUpTo(4);  // opens no slot, group or rune slot
  decks().checkLevelChange(note("rise"));
  EXPECT_EQ(log, (std::vector<std::string>{"no rise", "rise"}));
  EXPECT_FALSE(alerts().alertShowing());
  EXPECT_TRUE(started("secondLevelOver")) << "firstFightOver ran before and the hero is at level 3 or more";
}

TEST_F(DeckLevelChange, ASecondCheckWhileTheAlertsShowKeepsBothDonesInCallOrder) {
  openWithGuides(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])");
  levelUpTo(15);  // card slots and group 2 open; the VIP level had opened rune slot 3
  decks().checkLevelChange(note("first"));
  ASSERT_TRUE(alerts().alertShowing());
  decks().checkLevelChange(note("second"));
  tapAlerts();
  // The queue is shown from its end: the group text of the second call comes before the first's card text.
  EXPECT_EQ(log, (std::vector<std::string>{kGroupText, kGroupText, kCardText, kCardText, "first", "second"}));
  log.clear();
  tapAlerts();
  EXPECT_TRUE(log.empty()) << "each done ran once";
}

TEST_F(DeckLevelChange, HoweverAnAlertEndsTheDoneRunsAndLaterChecksGoOn) {
  // The first alert ends by a tap, or its window is taken off the screen by other means (no close callback),
  // shown or waiting behind another alert; the rest are tapped.
  struct Case {
    const char* way;
    bool behindAnother;
    bool takenOff;
  };
  openWithGuides(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])");
  levelUpTo(15);
  for (const Case& c : {Case{"tapped", false, false}, Case{"taken off", false, true}, Case{"taken off behind another", true, true}}) {
    SCOPED_TRACE(c.way);
    log.clear();
    if (c.behindAnother) alerts().showAlert("别的提示");
    decks().checkLevelChange(note("done"));
    ASSERT_TRUE(alerts().alertShowing());
    if (c.takenOff) alerts().view().alert().removeFromContainer();
    else alerts().tap();
    driver.frame(3);
    tapAlerts();
    EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 1);
    log.clear();
    decks().checkLevelChange(note("later"));
    tapAlerts();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "later") << "a later check is not held by the alert taken away";
  }
}

}  // namespace
}  // namespace decktest
