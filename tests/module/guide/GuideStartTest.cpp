// Where the tutorial's lists start, resume and point, on the real screens of the fixture world with the
// chapter configuration as it ships (a locked chapter listed above the first): whatever the player has and
// wherever a list is asked for, a shade up has its hole over the control its step is about, reached by a
// tap at the hole's centre, or the step's own dialogue or story to tap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "layouts/module/map/MapItemRendererUI.h"
#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"
#include "layouts/module/stageInfo/StageInfoUI.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideDiologue.h"
#include "module/guide/GuideEvent.h"
#include "module/guide/GuideMovie.h"
#include "module/guide/GuideShade.h"
#include "module/magicTower/MagicTowerController.h"
#include "module/main/MainWorld.h"
#include "module/map/MapController.h"
#include "module/map/MapItemRendererVo.h"
#include "module/map/MapStageItemRendererVo.h"
#include "module/rankFight/RankFightController.h"
#include "module/stageInfo/StageInfoController.h"
#include "module/story/StoryController.h"
#include "module/temple/TempleController.h"
#include "runtime/core/Json.h"
#include "runtime/display/Stage.h"
#include "support/FakeBattleServer.h"
#include "ulvar/core/components/UMenuButton.h"

namespace {

const char* const kFour = R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])";

bool shownNow(const rt::DisplayObject* d) {
  if (!d || !d->stage()) return false;
  for (const rt::DisplayObject* o = d; o; o = o->parent())
    if (!o->visible()) return false;
  return true;
}

class GuideStart : public maintest::MainWorld {
protected:
  tarvek::GuideController& guide() { return *controllers().guideContriller; }
  tarvek::MapController& map() { return *controllers().mapController; }

  /// A new world signed in with that record (null: none) and that many first-chapter stages passed.
  void signIn(const char* record, int passed, bool again) {
    if (again) {
      world.reset();
      main->removeChildren();  // the old world's windows, left on the kit's stage
      server.clearRequests();
      fake = std::make_unique<testsupport::FixtureWorld>(server);
      world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
    }
    fake->setRecord(kAccount, "guide", record ? testsupport::json(record) : rt::Value());
    const rt::Value chapter = fake->campaign(kAccount)[0];
    for (int s = 0; s < passed; ++s) {
      const rt::Value won = chapter["mapBattles"][s];
      for (size_t i = 0; i < won["mapClashsPass"].length(); ++i) won["mapClashsPass"].setAt(i, true);
      chapter["mapBattles"][s + 1].set("enable", true);
    }
    world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    ASSERT_TRUE(waitFor([&] { return (guide().prologueStarted() || mainWindow().hasInit()) && settled(); }));
    calm();
  }
  /// The replies in, stories and alerts up, and the tutorial given frames to look at the screen.
  void calm() {
    waitFor([&] { return settled(); });
    driver.frame(20);
    waitFor([&] { return settled(); });
    driver.frame(20);
  }

  rt::DisplayObject* chapterRow(int id) {
    auto* ui = map().view().chapterPage().ui();
    if (!ui) return nullptr;
    for (const auto& r : ui->list_chapter->items())
      if (auto vo = r->data.as<tarvek::MapItemRendererVo>(); vo && vo->configId == id && r->parent()) return r.get();
    return nullptr;
  }
  /// An open stage's head; a closed stage leads nowhere.
  rt::DisplayObject* stageRow(int id) {
    auto* ui = map().view().stagePage().ui();
    if (!ui) return nullptr;
    for (const auto& r : ui->list_stages->items())
      if (auto vo = r->data.as<tarvek::MapStageItemRendererVo>(); vo && vo->configId == id && r->parent())
        return vo->enable ? r.get() : nullptr;
    return nullptr;
  }
  rt::DisplayObject* homeFight() {
    auto* home = controllers().menuController->window();
    return home && homeShown() ? home->btn_fight : nullptr;
  }
  rt::DisplayObject* deckControl(bool editor, bool save) {
    if (!editor) {
      auto* ui = controllers().cardGroupController->view().window().ui();
      return ui ? ui->btn_config_cards : nullptr;
    }
    auto* ui = controllers().configCardGroupController->view().window().ui();
    return ui ? (save ? static_cast<rt::DisplayObject*>(ui->btn_save) : ui->list_scale) : nullptr;
  }
  /// The control a step waiting for that event is about, as a player reads the screen.
  rt::DisplayObject* aboutTo(const std::string& event) {
    using E = tarvek::GuideEvent;
    if (event == E::GOTO_MAP) return homeFight();
    if (event == E::CLICK_CHARPTER2 || event == E::CLICK_CHARPTER) return chapterRow(1);
    for (int id = 1; id <= 4; ++id)
      if (event == "clickEntryLevel" + std::to_string(id)) return stageRow(id);
    if (event == E::READY_FIGHT || event == E::SECOND_FIGHT_OVER) {
      auto* ui = controllers().stageInfoController->view().page().ui();
      return ui ? ui->btn_battle : nullptr;
    }
    if (event == E::CLICK_ENTRY_LEVEL2_AGAIN) return ui().btn_back;
    if (event == E::CLICK_HERO_BUTTON) {
      auto* ui = map().view().stagePage().ui();
      return ui ? ui->btn_hero : nullptr;
    }
    if (event == E::CLICK_SET_HERO_BUTTON) return deckControl(false, false);
    if (event == E::CLICK_HERO) return deckControl(true, false);
    if (event == E::SAVE_HERO_END) return deckControl(true, true);
    return nullptr;
  }
  std::optional<rt::Point> hole() {
    const rt::Value s = guide().currentStep();
    const double w = s["width"].toNumber(), h = s["height"].toNumber();
    if (s["shapeType"].toInt32() != 0 || w <= 0 || h <= 0) return std::nullopt;
    return rt::Point{s["x"].toNumber() + w / 2, s["y"].toNumber() + h / 2};
  }
  /// No shade, or a hole over the step's control that a tap reaches, or a dialogue or story of its own.
  testing::AssertionResult noDeadEnd() {
    auto* shade = guide().shade();
    if (!shade || !shownNow(shade)) return testing::AssertionSuccess();
    const rt::Value s = guide().currentStep();
    const std::string event = s["eventType"].toString();
    const auto at = hole();
    if (!at) {
      if (guide().dialogue() || guide().movie()) return testing::AssertionSuccess();
      return testing::AssertionFailure() << "a full shade and nothing to tap (step waits for \"" << event << "\")";
    }
    rt::DisplayObject* control = aboutTo(event);
    if (!shownNow(control))
      return testing::AssertionFailure() << "the hole of the step waiting for \"" << event
                                         << "\" lies over nothing of its screen";
    for (rt::DisplayObject* o = stage->hitTarget(at->x, at->y); o; o = o->parent())
      if (o == control) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a tap at the hole's centre misses the control of \"" << event << "\"";
  }
  /// Taps the story away where a player taps it: on its box.
  void throughStory() {
    for (int i = 0; i < 10 && controllers().storyController->isShowing(); ++i) {
      auto box = controllers().storyController->view().window().window();
      if (box) driver.tap(*box);
      driver.frame(10);
    }
    EXPECT_FALSE(controllers().storyController->isShowing()) << "a tap on the story moves it on";
  }
  /// Checks the screen, then does what the step asks, `steps` times over.
  void playAlong(int steps) {
    for (int i = 0; i < steps; ++i) {
      calm();
      SCOPED_TRACE(guide().guideType() + " after " + std::to_string(guide().stepsPlayed()) + " steps");
      EXPECT_TRUE(noDeadEnd());
      if (i + 1 == steps || !guide().shade()) return;
      if (auto* d = guide().dialogue()) driver.tap(*d);
      else if (auto at = hole()) driver.tapAt(at->x, at->y);
      calm();
      throughStory();
    }
  }
  void openStages() {
    ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
    driver.frame(3);
    ASSERT_TRUE(driver.tap(*homeFight()));
    calm();
    ASSERT_NE(chapterRow(1), nullptr);
    driver.tap(*chapterRow(1));
    calm();
    throughStory();
    calm();
  }
  /// The first stage's battle paced as given for every start of it, as a new hero meets it.
  void paceFirstStage(std::vector<testsupport::FakeBattleServer::Pace> stretches) {
    using testsupport::FakeGameServer;
    server.answer(711, FakeGameServer::Responder([this, stretches](const FakeGameServer::Request&) {
      const std::string id = "guided-" + std::to_string(++guidedFights_);
      server.battles().add(testsupport::FakeBattleServer::paced(id, stretches));
      FakeGameServer::Reply r;
      r.content = rt::Value::object({{"fightId", id}});
      return std::optional<FakeGameServer::Reply>(r);
    }));
  }
  /// "mapguide" from its first step on the home page to the battle's dialogue (its step 5), every step done
  /// as asked; the step numbers of the list are counted from that first step.
  void intoTheFirstBattle() {
    ASSERT_TRUE(waitFor([&] {
      return guide().guideType() == "mapguide" && guide().stepOverlayCount() > 0 &&
             guide().currentStep()["eventType"].toString() == "gotoMap";
    })) << "the list's first step on the home page";
    firstStep_ = guide().stepsPlayed();
    playAlong(4);
    if (HasFatalFailure()) return;
    ASSERT_EQ(guide().currentStep()["eventType"].toString(), "readyFight");
    driver.tapAt(hole()->x, hole()->y);
    ASSERT_TRUE(mapStepShows(5)) << "the dialogue at the count of 44";
    EXPECT_EQ(guide().count(), 44);
  }
  bool turnOpen() {
    auto& fight = *controllers().fightController;
    return fight.battleUI && fight.directFight && fight.directFight->directing;
  }
  /// Step n of "mapguide" on screen, with the player's turn open when asked.
  bool mapStepShows(int n, bool inTurn = false) {
    return waitFor([&] {
      return guide().guideType() == "mapguide" && guide().stepsPlayed() == firstStep_ + n - 1 &&
             guide().stepOverlayCount() > 0 && (!inTurn || turnOpen());
    });
  }
  /// The two-card step's hand slots and the start-fight button, where the steps put their holes.
  static constexpr rt::Point kSlot[] = {{174 + 49, 853 + 49}, {287 + 49, 853 + 49}};
  static constexpr rt::Point kStart{491 + 67, 820 + 67};
  int guidedFights_ = 0, firstStep_ = 0;
  /// From the deck overview on top: into the editor and the group saved.
  void saveADeck() {
    ASSERT_TRUE(waitFor([&] { return shownNow(deckControl(false, false)) && settled(); }));
    driver.frame(3);
    driver.tap(*deckControl(false, false));
    ASSERT_TRUE(waitFor([&] { return shownNow(deckControl(true, true)) && settled(); }));
    driver.frame(3);
    driver.tap(*deckControl(true, true));
    calm();
  }
};

TEST_F(GuideStart, WhereverAListStartsOrResumesItsShadeLeadsToAControlATapReaches) {
  struct Case {
    const char* name;
    const char* record;  // null: a new player
    int passed;          // first-chapter stages passed
    std::function<void()> then;
    int steps;  // screens checked, the step between them done as asked
  };
  auto nothing = [] {};
  auto rise = [this](std::function<void()> open) {
    return [this, open] {
      open();
      calm();
      // As the deck module does when a rewards window has raised the level there.
      guide().startGuide("firstFightOver");
      playAlong(1);
      mainWindow().goToTop();
      openStages();
    };
  };
  const char* const riseRecord = R"(["fightguide","mapguide","secondLevelOver","returnLevel"])";
  const Case cases[] = {
      {"a new player", nullptr, 0, nothing, 1},
      {"one name", R"(["fightguide"])", 0, nothing, 3},
      {"two names, no stage passed", R"(["fightguide","mapguide"])", 0, nothing, 2},
      {"two names, one stage passed", R"(["fightguide","mapguide"])", 1, nothing, 2},
      {"two names, two stages passed", R"(["fightguide","mapguide"])", 2, nothing, 2},
      {"three names", R"(["fightguide","mapguide","firstFightOver"])", 2, nothing, 2},
      {"four names", kFour, 2, nothing, 1},
      {"the deck pages from the home page", kFour, 2,
       [this] {
         controllers().cardGroupController->showWindow();
         saveADeck();
       },
       4},
      {"the deck pages from the stage list", kFour, 2,
       [this] {
         openStages();
         driver.tap(*map().view().stagePage().ui()->btn_hero);
         saveADeck();
       },
       3},
      // The list leads back to the third stage: while it is closed nothing shades the way elsewhere.
      {"the deck pages from the stage list, the third stage closed", kFour, 1,
       [this] {
         openStages();
         driver.tap(*map().view().stagePage().ui()->btn_hero);
         saveADeck();
       },
       3},
      {"the deck pages from a stage detail", kFour, 2,
       [this] {
         openStages();
         driver.tap(*stageRow(2));
         calm();
         throughStory();
         ASSERT_TRUE(waitFor([&] { return aboutTo("readyFight") && settled(); }));
         driver.tap(*controllers().stageInfoController->view().page().ui()->btn_hero);
         saveADeck();
       },
       4},
      {"a level rise on the home page", riseRecord, 1, rise([] {}), 1},
      {"a level rise on the tower", riseRecord, 1, rise([this] { controllers().magicTowerController->showWindow(); }), 1},
      {"a level rise in the arena", riseRecord, 1, rise([this] { controllers().rankFightController->showWindow(); }), 1},
      {"a level rise in the temple", riseRecord, 1, rise([this] { controllers().templeController->showWindow(); }), 1},
  };
  bool again = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.record, c.passed, again);
    again = true;
    if (HasFatalFailure()) return;
    c.then();
    if (HasFatalFailure()) return;
    playAlong(c.steps);
  }
}

// Where each resume leads once the player has followed it a step.
TEST_F(GuideStart, AResumeGoesOnFromTheStepThatMatchesTheStagesPassed) {
  const struct {
    const char* record;
    int passed;
    const char* list;
    int stage;  // the head the list points at once the chapter is open
  } cases[] = {
      {R"(["fightguide","mapguide"])", 0, "mapguide", 1},
      {R"(["fightguide","mapguide"])", 1, "firstFightOver", 2},
  };
  bool again = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passed);
    signIn(c.record, c.passed, again);
    again = true;
    if (HasFatalFailure()) return;
    playAlong(2);
    EXPECT_EQ(guide().guideType(), c.list);
    ASSERT_NE(stageRow(c.stage), nullptr);
    EXPECT_EQ(aboutTo(guide().currentStep()["eventType"].toString()), stageRow(c.stage));
  }
}

// A step's story shows above its shade: the player taps the story itself, not only the hole.
TEST_F(GuideStart, TheChapterStoryDuringAStepTakesATapOnItsText) {
  signIn(R"(["fightguide"])", 0, false);
  if (HasFatalFailure()) return;
  driver.tap(*homeFight());
  calm();
  ASSERT_EQ(guide().currentStep()["eventType"].toString(), "clickCharpter");
  driver.tap(*chapterRow(1));
  calm();
  ASSERT_TRUE(controllers().storyController->isShowing());
  auto box = controllers().storyController->view().window().window();
  ASSERT_TRUE(box);
  EXPECT_TRUE(driver.reaches(*box)) << "nothing of the step lies over the story";
  throughStory();
}

// The stage detail's step plays as the page opens, before its battle button's picture has come: the button is
// drawn in full only after. The hole follows it, so a tap on the button, not only on its corner, reaches it.
TEST_F(GuideStart, AHoleFollowsAControlDrawnInFullAfterItsStepPlayed) {
  signIn(R"(["fightguide"])", 0, false);
  if (HasFatalFailure()) return;
  playAlong(3);
  if (HasFatalFailure()) return;
  ASSERT_EQ(guide().currentStep()["eventType"].toString(), "clickEntryLevel1");
  const auto at = hole();
  ASSERT_TRUE(at);
  driver.tapAt(at->x, at->y);
  calm();
  ASSERT_EQ(guide().currentStep()["eventType"].toString(), "readyFight");
  auto* button = controllers().stageInfoController->view().page().ui()->btn_battle;
  ASSERT_GT(button->width(), 40) << "drawn in full";
  EXPECT_TRUE(driver.reaches(*button));
  const rt::Value s = guide().currentStep();
  EXPECT_EQ(s["width"].toNumber(), std::round(button->width()));
  EXPECT_EQ(s["height"].toNumber(), std::round(button->height()));
}

// A battle given up under the tutorial's steps (its polls failed after the first round was started) takes along
// what the tutorial held of it: no blocker, no count running on, no watch for the two cards. The list is taken
// up again from where a restart would take it, and its next battle plays the steps as the first one did.
TEST_F(GuideStart, ABattleGivenUpUnderItsStepsLeavesNothingOfThemAndTheListPlaysAgainAsNew) {
  // Count 44 falls before the first turn, 70 before the second.
  paceFirstStage({{30, {{"stage1_card_1", 7}, {"stage1_card_2", 6}}}, {40, {{"stage1_card_3", 2}}}, {10, {}}});
  signIn(R"(["fightguide"])", 0, false);
  if (HasFatalFailure()) return;
  auto& fight = *controllers().fightController;
  auto tutorialOverlays = [&] {
    int n = 0;
    for (int i = 0; i < guide().layer()->numChildren(); ++i) {
      const rt::DisplayObject* d = guide().layer()->getChildAt(i).get();
      n += dynamic_cast<const tarvek::GuideMask*>(d) || dynamic_cast<const tarvek::GuideShade*>(d);
    }
    return n;
  };
  for (bool giveUp : {true, false}) {
    SCOPED_TRACE(giveUp ? "the battle given up" : "the next battle");
    intoTheFirstBattle();
    if (HasFatalFailure()) return;
    ASSERT_NE(guide().stepBlocker(), nullptr);
    driver.tap(*guide().dialogue());
    ASSERT_TRUE(mapStepShows(6, true));
    driver.tapAt(kSlot[1].x, kSlot[1].y);
    ASSERT_TRUE(mapStepShows(7, true));
    if (giveUp) server.battles().failPolls(1, 4);
    driver.tapAt(kStart.x, kStart.y);
    if (!giveUp) break;
    // The polls fail and the battle is given up: its result, then back to the stage list.
    ASSERT_TRUE(waitFor([&] { return fight.view().result.ui() && fight.view().result.ui()->stage(); }));
    EXPECT_EQ(fight.battleUI, nullptr);
    driver.frame(2);
    driver.tapAt(320, 480);
    calm();
    EXPECT_FALSE(guide().counting()) << "no count runs on into the next battle";
    EXPECT_EQ(guide().stepBlocker(), nullptr);
    EXPECT_EQ(guide().cardBlocker(1), nullptr);
    EXPECT_EQ(guide().cardBlocker(2), nullptr);
    EXPECT_EQ(tutorialOverlays(), 0) << "nothing of the tutorial takes a tap";
    EXPECT_EQ(rt::toJson(guide().guideTypeList()), R"(["fightguide"])") << "as stored";
    // The pages after it take taps, and home again the list points at the map button as after a restart.
    for (int i = 0; i < 10 && !homeShown(); ++i) {
      ASSERT_TRUE(driver.tap(*ui().btn_back));
      calm();
    }
    ASSERT_TRUE(homeShown());
  }
  // Then as on a fresh battle: the two-card check, each card blocked once deployed, and the round started.
  ASSERT_TRUE(mapStepShows(8, true)) << "the two cards at the count of 70";
  EXPECT_EQ(guide().count(), 70);
  driver.tapAt(kSlot[0].x, kSlot[0].y);
  driver.frame();
  EXPECT_NE(guide().cardBlocker(1), nullptr);
  EXPECT_EQ(guide().stepsPlayed(), firstStep_ + 7) << "one of the two cards is not enough";
  driver.tapAt(kSlot[1].x, kSlot[1].y);
  ASSERT_TRUE(mapStepShows(9, true));
  EXPECT_EQ(guide().cardBlocker(1), nullptr);
  const size_t saves = server.requestsOf(802).size();
  driver.tapAt(kStart.x, kStart.y);
  calm();
  auto written = server.requestsOf(802);
  ASSERT_EQ(written.size(), saves + 1);
  EXPECT_EQ(rt::toJson(written.back().args["content"]), R"(["fightguide","mapguide"])");
}

// The turn after the first round comes before the count of 70 (the stretch between was shorter than the
// tutorial paces it, as when a stretch is lost). Both cards deployed then do not end the two-card check before
// its step has shown: that step would come up with nothing left to end it, over a shaded start-fight button.
// The round is started freely, and the step plays at its count in the round after, its check from then on.
TEST_F(GuideStart, CardsDeployedBeforeTheTwoCardStepLeaveItsCheckForWhenItShows) {
  paceFirstStage({{30, {{"stage1_card_1", 7}, {"stage1_card_2", 6}}},
                  {10, {{"stage1_card_3", 2}}},
                  {80, {{"stage1_card_4", 7}, {"stage1_card_5", 6}}},
                  {10, {}}});
  signIn(R"(["fightguide"])", 0, false);
  if (HasFatalFailure()) return;
  auto& fight = *controllers().fightController;
  intoTheFirstBattle();
  if (HasFatalFailure()) return;
  driver.tap(*guide().dialogue());
  ASSERT_TRUE(mapStepShows(6, true));
  driver.tapAt(kSlot[1].x, kSlot[1].y);
  ASSERT_TRUE(mapStepShows(7, true));
  driver.tapAt(kStart.x, kStart.y);
  // The second turn, the count not reached: both cards deployed.
  ASSERT_TRUE(waitFor([&] { return turnOpen() && guide().count() > 0; }));
  driver.frame(3);
  ASSERT_LT(guide().count(), 70);
  for (const rt::Point& p : kSlot) {
    driver.tapAt(p.x, p.y);
    driver.frame();
  }
  calm();
  EXPECT_EQ(guide().stepsPlayed(), firstStep_ + 6) << "the two-card step waits for its count";
  ASSERT_TRUE(driver.reaches(*fight.battleUI->btn_start_fight));
  ASSERT_TRUE(driver.tap(*fight.battleUI->btn_start_fight));
  ASSERT_TRUE(mapStepShows(8, true)) << "the two cards at the count of 70, in the round after";
  for (const rt::Point& p : kSlot) {
    driver.tapAt(p.x, p.y);
    driver.frame();
  }
  ASSERT_TRUE(mapStepShows(9, true));
  EXPECT_TRUE(driver.reaches(*fight.battleUI->btn_start_fight));
}

// The engine's overlays go with it: a world started again on the same stage shows none of the old one's.
TEST_F(GuideStart, AWorldStartedAgainShowsNoneOfTheOldWorldsOverlays) {
  signIn(nullptr, 0, false);
  if (HasFatalFailure()) return;
  ASSERT_NE(guide().movie(), nullptr) << "the opening story types itself out";
  world.reset();
  fake = std::make_unique<testsupport::FixtureWorld>(server);
  world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
  driver.frame(10);
  std::function<int(const rt::DisplayObject&)> overlays = [&](const rt::DisplayObject& d) {
    int n = dynamic_cast<const tarvek::GuideMovie*>(&d) || dynamic_cast<const tarvek::GuideShade*>(&d) ||
            dynamic_cast<const tarvek::GuideDiologue*>(&d) || dynamic_cast<const tarvek::GuideMask*>(&d);
    if (auto* c = dynamic_cast<const rt::Container*>(&d))
      for (int i = 0; i < c->numChildren(); ++i) n += overlays(*c->getChildAt(i));
    return n;
  };
  EXPECT_EQ(overlays(*stage), 0);
}

// The alert module's beauty question hands the tutorial over: the step's overlays go and the event is sent.
TEST_F(GuideStart, TheBeautyQuestionEndsTheStepAndSendsItsEvent) {
  signIn(kFour, 0, false);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(guide().startGuide("returnLevel2"));  // opens on a dialogue, wherever it is
  calm();
  ASSERT_GT(guide().stepOverlayCount(), 0u);
  bool heard = false;
  windows().getAlertWindowLayer()->addEventListener(tarvek::GuideEvent::CLICK_BEAUTY_ON,
                                                    [&](rt::Event&) { heard = true; });
  alerts().showAlert("你还没纳妃,是否去纳妃?", rt::Handler([](const rt::Args&) {}));
  EXPECT_TRUE(heard);
  EXPECT_EQ(guide().stepOverlayCount(), 0u);
}

}  // namespace
