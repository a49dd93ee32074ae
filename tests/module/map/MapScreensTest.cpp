// The chapter map as a player uses it from the home page's fight button against the fixture campaign: the
// chapter list, a chapter's story then its stage list, an invaded stage's battle, the open check after a won
// battle, the all-star reward and the buttons of the stage list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardInfo/CardInfoUI.h"
#include "layouts/module/map/MapItemRendererUI.h"
#include "layouts/module/map/MapStageItemRendererUI.h"
#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "module/fight/BattleRun.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "runtime/display/MouseEvent.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/main/MainWorld.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/map/MapController.h"
#include "module/stageInfo/StageInfoController.h"
#include "module/story/StoryController.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "support/FakeBattleServer.h"
#include "support/Screens.h"
#include "support/StoreWorld.h"
#include "ulvar/core/components/FrameClip.h"

namespace {

using tarvek::MapController;
using tarvek::MapItemRendererVo;
using tarvek::MapStageItemRendererVo;
using tarvek::module::map::MapItemRendererUI;
using tarvek::module::map::MapStageItemRendererUI;

// Drives the real controllers by taps against a fake server that keeps the campaign as JSON, and
// checks the pages shown, the requests sent and the lines logged. Tests go in by openChapters and
// then openStages, which also taps through a story. A change a test makes in the fake's campaign
// is not seen by the screens until a new 701 is fetched; coverAndComeBack brings that about from
// the stage list. Most steps are followed by a wait for the page on top and then a few frames
// before rows are read.
class MapScreens : public maintest::MainWorld {
protected:
  // The replies and the campaign are put in place here because each test then opens the main page,
  // which must already find them.
  MapScreens() {
    // Automatic play opens at level 3 (feature 12), the fixture hero's level: battles are played out by it.
    rt::Value open = testsupport::loadJsonFixture("2200.json");
    // Added to the fixture's rows rather than replacing them, so the other features keep their
    // levels.
    open.push(testsupport::json(R"({"type": 12, "level": 3, "describe": "自动战斗"})"));
    server.answer(2200, open);
    // Midway through chapter 1: stage 1 passed once and invaded, stage 2 open.
    fake->campaign(kAccount) = testsupport::loadJsonFixture("campaign/invaded.json");
  }
  MapController& map() { return *controllers().mapController; }
  // Gives null while the page is not built, as does stages() after the way home. Tests ask again
  // after a page change instead of keeping the pointer.
  tarvek::module::map::MapUI* chapters() { return map().view().chapterPage().ui(); }
  tarvek::module::map::MapStagesUI* stages() { return map().view().stagePage().ui(); }
  /// Home → the fight button → the chapter list; the tutorial events heard from now on are kept in order.
  void openChapters() {
    openMain();
    // Each listener takes its own copy of e, as it runs long after the loop. Call openChapters
    // once in a test: a second call would add the listeners again, so tests that come back to the
    // map tap the fight button themselves.
    for (const char* e : {tarvek::GuideEvent::GOTO_MAP, tarvek::GuideEvent::CLICK_CHARPTER2,
                          tarvek::GuideEvent::CLICK_CHARPTER})
      windows().getAlertWindowLayer()->addEventListener(e, [this, e](rt::Event&) { events.push_back(e); });
    ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_fight));
    ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
    driver.frame(3);
  }
  /// Taps a chapter row and through its story, if one shows, to the stage list.
  void openStages(int chapterId) {
    // A failed ASSERT leaves this helper, not the test that called it, so a test goes on after it
    // and should check the page it depends on.
    ASSERT_NE(chapterRow(chapterId), nullptr);
    ASSERT_TRUE(driver.tap(*chapterRow(chapterId)));
    throughStory();
  }
  /// Taps through the story showing, if any, to the stage list.
  void throughStory() {
    // Either page may come first, depending on whether the story has been seen. The result is not
    // checked here because the last wait below decides.
    waitFor([&] { return controllers().storyController->isShowing() || onTop(stages()); });
    // Ten taps at most, so a story that does not end fails at the ASSERT below instead of looping
    // for ever.
    for (int i = 0; i < 10 && controllers().storyController->isShowing(); ++i) {
      settle();
      driver.tap("box_all");
      driver.advance(300);
    }
    ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
    driver.frame(3);
  }
  // Finds the drawn row whose data has the given id. A renderer that has no parent or is hidden is
  // passed over even if its data still carries the id, so null can also mean that the row is not
  // on screen.
  template <class Row, class Vo, class List>
  static Row* rowIn(List* list, int32_t id) {
    if (!list) return nullptr;
    for (const auto& r : list->items()) {
      auto vo = r->data.template as<Vo>();
      if (vo && vo->configId == id && r->parent() && r->visible()) return dynamic_cast<Row*>(r.get());
    }
    return nullptr;
  }
  MapItemRendererUI* chapterRow(int32_t id) {
    return rowIn<MapItemRendererUI, MapItemRendererVo>(chapters() ? chapters()->list_chapter : nullptr, id);
  }
  MapStageItemRendererUI* stageRow(int32_t id) {
    return rowIn<MapStageItemRendererUI, MapStageItemRendererVo>(stages() ? stages()->list_stages : nullptr, id);
  }
  // Reads the list's data and not its drawn rows, so entries scrolled out of sight are included,
  // in list order. It serves both pages by trying both row types; a null list gives an empty
  // result.
  std::vector<int32_t> listed(ulvar::URepeatTouchScrollList* list) {
    std::vector<int32_t> ids;
    for (size_t i = 0; list && i < list->array().length(); ++i) {
      const rt::Value item = list->array()[i];
      if (auto c = item.as<MapItemRendererVo>()) ids.push_back(c->configId);
      if (auto s = item.as<MapStageItemRendererVo>()) ids.push_back(s->configId);
    }
    return ids;
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  /// A page over the stage list, then back: the stage list's re-show runs, as when the stage detail leaves.
  void coverAndComeBack() {
    // An empty box is page enough, since it is the return from it that matters.
    tarvek::WindowData record;
    record.window = ulvar::make<ulvar::Box>();
    record.style = "PANEL";
    mainWindow().pushPage(record);
    mainWindow().goBack();
    // The return asks for 701 again. Waiting until things settle lets that reply arrive, so what a
    // test changed in the fake's campaign is in the rows afterwards.
    ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
    driver.frame(3);
  }
  /// Plays the open battle out on automatic play and taps away its result and reward windows.
  bool playBattleOut() {
    maintest::BattleRun run(*controllers().fightController, loader(), driver,
                            [this](const std::function<bool()>& f) { return waitFor(f); });
    if (!run.toResult(true)) return false;
    run.closeResult();
    for (int i = 0; i < 40 && !onTop(stages()); ++i) {
      driver.frame(3);
      driver.advance(200);
      // Asked again after the frames, because the stage list may have come up meanwhile and a tap
      // at this spot could then land on one of its rows.
      if (!onTop(stages())) driver.tapAt(320, 480);
    }
    return waitFor([&] { return onTop(stages()) && settled(); });
  }

  // Filled by the listeners of openChapters in the order the events are heard; a test may clear it
  // to compare a later part by itself.
  std::vector<std::string> events;
};

/// The stage list alone: a tap on an open stage hands it to a detail that opens nothing.
class MapStageTaps : public MapScreens {
protected:
  // The base class gets null for all its dependencies and showWindow alone is replaced, so a test
  // on this fixture must keep to steps that call nothing else on the detail controller.
  struct NoDetail : tarvek::StageInfoController {
    NoDetail() : tarvek::StageInfoController(nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void showWindow(int32_t, const tarvek::MapStageItemRendererVoPtr&) override {}
  };
  MapStageTaps() : detail_(controllers().stageInfoController) { controllers().stageInfoController = &noDetail_; }
  // Puts the real controller back before noDetail_ is destroyed. The base fixture is torn down
  // after this class, and its controllers would otherwise still point at a dead object.
  ~MapStageTaps() override { controllers().stageInfoController = detail_; }
  NoDetail noDetail_;
  tarvek::StageInfoController* detail_;
};

// Follows one chapter twice, with the story the first time and without it the second, and compares
// the complete list of tutorial events after each step, so an extra or early event fails as well
// as a missing one.
TEST_F(MapScreens, TheChapterStoryPlaysBeforeTheStageListOnceAndTheTutorialHearsEachStep) {
  openChapters();
  EXPECT_EQ(mainWindow().shownRecord()->tag, "MapUI") << "its back button ends the tutorial's overlay";
  EXPECT_EQ(mainWindow().shownRecord()->style, "PANEL");
  // Open chapter 1 and chapter 2, locked but visible, the later one first; 3 and 4 are not listed.
  EXPECT_EQ(listed(chapters()->list_chapter), (std::vector<int32_t>{2, 1}));
  auto* locked = chapterRow(2);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->disabled());
  EXPECT_EQ(chapterRow(1)->label_name->text(), "黄巾之乱");
  EXPECT_EQ(chapterRow(1)->label_challenge->text(), "1/11");
  EXPECT_EQ(chapterRow(1)->label_earn->text(), "0") << "invaded";
  EXPECT_TRUE(chapterRow(1)->box_invade->visible());
  EXPECT_FALSE(chapters()->frame_sword->visible());
  driver.screenshot("map_chapter_list");
  EXPECT_EQ(events, std::vector<std::string>{"gotoMap"});

  // The tap's own result is left unchecked; what matters is that no event follows the first one.
  driver.tap(*locked);
  driver.frame(3);
  EXPECT_EQ(events.size(), 1u) << "a locked chapter takes no tap";

  ASSERT_TRUE(driver.tap(*chapterRow(1)));
  ASSERT_TRUE(waitFor([&] { return controllers().storyController->isShowing() && settled(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"gotoMap", "clickCharpter2"})) << "told before the story";
  driver.frame(3);
  driver.screenshot("map_chapter_story");
  // clickCharpter is heard once the stage list is reached, whereas clickCharpter2 was already
  // there while the story was showing. The tutorial depends on this order.
  throughStory();
  ASSERT_TRUE(onTop(stages()));
  EXPECT_EQ(events, (std::vector<std::string>{"gotoMap", "clickCharpter2", "clickCharpter"}));
  EXPECT_EQ(map().openChapterId(), 1);
  EXPECT_EQ(mainWindow().shownRecord()->tag, "MapStagesUI");
  // Stage 4 is locked and not visible while locked.
  EXPECT_EQ(listed(stages()->list_stages), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(stageRow(1)->image_skull->visible());
  EXPECT_TRUE(stageRow(1)->box_content->visible());
  EXPECT_FALSE(stageRow(3)->box_content->visible());
  EXPECT_TRUE(stageRow(3)->image_lock->visible());
  EXPECT_EQ(stageRow(2)->label_name->text(), "广宗");
  EXPECT_EQ(stages()->item_head->label_challenge->text(), "1/11");
  EXPECT_TRUE(stages()->image_cross_reward->visible()) << "the chapter's tier has a card";
  driver.screenshot("map_stage_list");

  // Back to the chapters and in again: the story has been seen.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
  driver.frame(3);
  // Emptied so that the second visit can be compared as a whole.
  events.clear();
  ASSERT_TRUE(driver.tap(*chapterRow(1)));
  // Waits for the stage list directly. openStages would tap a story away if one came up again, and
  // the repeat would go unnoticed.
  ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
  EXPECT_FALSE(controllers().storyController->isShowing());
  EXPECT_EQ(events, (std::vector<std::string>{"clickCharpter2", "clickCharpter"}));
}

// Checks that the tap on the invaded stage sends the battle request first and that the win redraws
// the list, yet leaves no glow, no pending check and no chapter alert behind.
TEST_F(MapScreens, AnInvadedStageIsFoughtAtOnceAndTheListRedrawnWithoutAnOpenCheck) {
  openChapters();
  openStages(1);
  // Marks the place in the request log, so that codesFrom looks at what the tap causes and not at
  // the requests made on the way here.
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*stageRow(1)));
  // The fight type is empty until a battle has begun, so this is the sign that the reply to 711
  // has been taken in.
  ASSERT_TRUE(waitFor([&] { return !controllers().fightController->fightType().empty(); }));
  ASSERT_FALSE(server.requestsOf(711).empty());
  EXPECT_EQ(rt::toJson(server.requestsOf(711).back().args), R"({"dungeonIndex":0,"battleIndex":0})");
  EXPECT_EQ(codesFrom(from).front(), 711) << "no detail page, no story";
  EXPECT_EQ(controllers().fightController->fightType(), "invade");
  EXPECT_EQ(controllers().fightController->fightId(), "campaign-1");
  ASSERT_TRUE(playBattleOut());
  driver.frame(3);
  EXPECT_FALSE(stageRow(1)->image_skull->visible()) << "the won invasion is lifted";
  // The head showed 0 while the chapter was invaded, so this figure also proves that the refreshed
  // progress reached the head and not just the row.
  EXPECT_EQ(stages()->item_head->label_earn->text(), "50");
  EXPECT_EQ(map().stageGlow(), nullptr);
  EXPECT_FALSE(map().checkPending());
  for (const auto& t : alertTexts()) EXPECT_EQ(t.find("新章节开启"), std::string::npos);
  driver.screenshot("map_after_invasion");
}

// A glow needs two things, the story's end, played here by checkOpen, and a refreshed list. Each
// pass brings them in a different order and expects the glow after the second of them, not after
// the first.
TEST_F(MapStageTaps, TheOpenCheckGlowsTheNewStageWhicheverHalfOfTheReturnComesFirst) {
  openChapters();
  openStages(1);
  // The order of the passes matters: the first wins stage 2 and so opens stage 3, which the second
  // pass taps and wins to open stage 4.
  for (const bool storyFirst : {true, false}) {
    SCOPED_TRACE(storyFirst ? "story's end first" : "refresh first");
    // A stage opened for its detail (the map's part ends there), then its battle won.
    const int32_t shown = storyFirst ? 2 : 3;
    ASSERT_TRUE(driver.tap(*stageRow(shown)));
    driver.frame(2);
    EXPECT_EQ(map().stageGlow(), nullptr) << "the tap takes the old glow";
    // The fake counts positions from zero, so stage 2 is position 1. The win changes the fake's
    // campaign alone and the screens learn of it at the next refresh.
    fake->winCampaignStage(kAccount, 0, static_cast<size_t>(shown - 1));
    if (storyFirst) {
      // With no refreshed list yet, the check can just be remembered; coverAndComeBack then
      // carries it out.
      map().checkOpen();
      EXPECT_TRUE(map().checkPending());
      EXPECT_EQ(map().stageGlow(), nullptr) << "the list is not refreshed yet";
      coverAndComeBack();
    } else {
      coverAndComeBack();
      EXPECT_EQ(map().stageGlow(), nullptr) << "no story ended yet";
      map().checkOpen();
    }
    // The newly opened stage is the one after the stage won, 3 and then 4. Stage 4 was not listed
    // at all while locked, so in the second pass the refresh has to add its row before it can
    // glow.
    auto* opened = stageRow(shown + 1);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(map().stageGlow(), nullptr);
    EXPECT_EQ(map().stageGlow()->parent(), opened);
    EXPECT_TRUE(alertTexts().empty()) << "no chapter opened";
    if (storyFirst) driver.screenshot("map_stage_glow");
    // A later refresh repeats the pending check and finds nothing new.
    coverAndComeBack();
    EXPECT_EQ(map().stageGlow(), nullptr);
  }
}

// Follows the new chapter's sword through both pages: first over the stage list's back button,
// then on the chapter list, and gone once the new chapter is opened.
TEST_F(MapStageTaps, AWonLastStageOpensTheNextChapterWithTheSwordAndItsAlert) {
  // Stage 4 is opened before the map is first shown, so it belongs to the known state and the new
  // chapter is what the check finds.
  fake->campaign(kAccount)[0]["mapBattles"][3].set("enable", true);
  openChapters();
  openStages(1);
  // The tap is on stage 2 while the win below goes to position 3, which is stage 4. The check
  // compares what is open before and after, so the tapped stage need not be the one won.
  ASSERT_TRUE(driver.tap(*stageRow(2)));
  fake->winCampaignStage(kAccount, 0, 3);
  coverAndComeBack();
  map().checkOpen();
  EXPECT_TRUE(map().newChapterFlag());
  EXPECT_TRUE(stages()->frame_sword->visible()) << "over the back button: the new chapter is on the chapter list";
  ASSERT_FALSE(alertTexts().empty());
  EXPECT_EQ(alertTexts().back(), "新章节开启:\n讨伐董卓");
  driver.screenshot("map_new_chapter");
  // The alert is tapped away before the back step; five rounds at most, so an alert that stays
  // cannot hang the test.
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) {
    driver.tapAt(320, 120);
    driver.frame(3);
  }
  // Back on the chapter list the sword points at the top row until a chapter is opened.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
  driver.frame(3);
  EXPECT_TRUE(chapters()->frame_sword->visible());
  EXPECT_EQ(listed(chapters()->list_chapter).front(), 2);
  driver.screenshot("map_chapter_list_sword");
  openStages(2);
  EXPECT_FALSE(map().newChapterFlag());
  EXPECT_FALSE(stages()->frame_sword->visible());
}

// Opens the same reward card three times, as the chapter goes from not earned to earned to taken,
// and checks which button shows each time.
TEST_F(MapScreens, TheAllStarRewardIsOfferedDisabledThenTakenOnceEarned) {
  openChapters();
  openStages(1);
  auto& info = *controllers().cardInfoController;
  // Opens the card from the stage list. The window's ui may exist without being on the stage, so
  // both are waited for. The ASSERTs inside leave the lambda and not the test.
  auto popUp = [&] {
    ASSERT_TRUE(driver.tap(*stages()->image_cross_reward));
    ASSERT_TRUE(waitFor([&] { return info.view().window().ui() && info.view().window().ui()->stage() && settled(); }));
    driver.frame(3);
  };
  popUp();
  auto* card = info.view().window().ui();
  EXPECT_TRUE(info.isPop());
  EXPECT_TRUE(card->btn_get->visible());
  EXPECT_TRUE(card->btn_get->disabled()) << "not every stage has its three stars";
  EXPECT_FALSE(card->btn_has_get->visible());
  driver.screenshot("map_all_star_disabled");
  // Closes the card by a tap beside its buttons, as the stage list must be on top for the next
  // steps.
  ASSERT_TRUE(driver.tap(*card->box_mouse));
  driver.frame(3);

  for (size_t i = 0; i < 4; ++i) {
    // flags has to refer to the campaign's own array for setAt to change the fake's state. The
    // loop runs to each array's own length, since stages can differ in their number of conditions.
    rt::Value flags = fake->campaign(kAccount)[0]["mapBattles"][i]["mapClashsPass"];
    for (size_t k = 0; k < flags.length(); ++k) flags.setAt(k, true);
  }
  fake->campaign(kAccount)[0]["counterattacks"].setAt(0, false);
  // Until this refresh the screens still hold the old stars, and the button would stay disabled.
  coverAndComeBack();
  popUp();
  // Fetched again after each popUp, as the window may have been built anew and the old pointer may
  // no longer hold.
  card = info.view().window().ui();
  EXPECT_FALSE(card->btn_get->disabled());
  const size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*card->btn_get));
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(722).empty() && settled(); }));
  EXPECT_EQ(rt::toJson(server.requestsOf(722).back().args), R"({"dungeonIndex":0,"starLevel":3})");
  // The reward cards tapped away; then the stage list is refreshed.
  for (int i = 0; i < 40 && codesFrom(from).back() != 701; ++i) {
    driver.frame(3);
    driver.advance(200);
    driver.tapAt(320, 480);
  }
  ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
  EXPECT_EQ(codesFrom(from).back(), 701);
  EXPECT_TRUE(map().targetChapter()->allPassHasGet);
  driver.frame(3);
  popUp();
  card = info.view().window().ui();
  EXPECT_FALSE(card->btn_get->visible());
  EXPECT_TRUE(card->btn_has_get->visible());
  driver.screenshot("map_all_star_taken");
}

// The list looks for the first open chapter among the rows above its last six. With ten chapters
// these are rows 0 to 3; row 3 shows position 10 - 1 - 3 = 6, which is open, so it goes to the
// top. With seven chapters row 0 alone is looked at and is locked, so the list stays at 0. With
// six there is no row to look at.
TEST_F(MapScreens, TheChapterListScrollsToTheFirstOpenChapterAboveTheLastScreenful) {
  struct Case {
    const char* name;
    int chapters;
    std::vector<int> open;  // configuration positions of the open chapters
    int top;                // the row at the list's top
  };
  // Listed last first: row r shows the chapter at position n - 1 - r.
  const Case cases[] = {{"ten rows, the top three locked", 10, {0, 1, 2, 3, 4, 5, 6}, 3},
                        {"seven rows, the first open in row two: only row one is looked at", 7, {0, 1, 2, 3, 4, 5}, 0},
                        {"six rows never scroll", 6, {0}, 0}};
  openMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Value config = rt::Value::array(), progress = rt::Value::array();
    for (int i = 0; i < c.chapters; ++i) {
      // Every chapter is visible while locked, so none is left out and the row numbers follow from
      // the count alone. Empty stage lists are enough, as no stage page is opened.
      config.push(rt::Value::object({{"configId", 100 + i}, {"lang", "第" + std::to_string(i) + "章"},
                                     {"mapBattleConfigIds", rt::Value::array()}, {"visibleUnderDisable", true}}));
      bool open = std::find(c.open.begin(), c.open.end(), i) != c.open.end();
      progress.push(rt::Value::object({{"configId", 100 + i}, {"enable", open}}));
    }
    // The main page is already open, so the new configuration is handed straight to the data. The
    // same rows are also set as the server's answer, so a later request would not bring the old
    // ones back.
    world->data()->handleData(700, testsupport::reply(700, config));
    server.answer(700, config);
    server.answer(701, progress);
    map().showWindow();
    ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
    driver.frame(3);
    EXPECT_EQ(chapters()->list_chapter->pageIndex(), c.top);
    if (c.chapters == 10) driver.screenshot("map_chapter_list_scrolled");
  }
}

// Sets the drag locks before the pages exist and then goes through the buttons of the stage list:
// the generals' button with its ring, and the way home.
TEST_F(MapScreens, TheStageListButtonsAndTheTutorialsDragLocks) {
  // The locks build their page when it is not there yet.
  openMain();
  ASSERT_FALSE(map().view().chapterPage().isShown());
  map().setChapterListDisDrag();
  ASSERT_TRUE(map().view().chapterPage().isShown());
  EXPECT_FALSE(chapters()->list_chapter->engine().redundancyMove);
  map().setStageListDisDrag();
  EXPECT_FALSE(stages()->list_stages->engine().redundancyMove);
  mainWindow().goToTop();
  settle();

  // State 2 is the one in which the ring shows; the tap on btn_hero below moves it to 3 and the
  // ring goes.
  controllers().unlockController->setClickState("BTN_MAIN_GENERAL", 2, false);
  ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
  driver.frame(3);
  // Built again with the map's art now loaded, still locked.
  EXPECT_FALSE(chapters()->list_chapter->engine().redundancyMove);
  // Counts drawn pixels, because a picture can have its path set and still paint nothing.
  EXPECT_GT(screens::inkedPixels(*chapterRow(1)->image_icon), 0);
  openStages(1);
  EXPECT_GT(screens::inkedPixels(*stages()->image_cross_reward), 0);
  EXPECT_TRUE(stages()->frame_general->visible()) << "the ring while the generals' highlight glows";
  driver.screenshot("map_stage_list_ring");
  ASSERT_TRUE(driver.tap(*stages()->btn_hero));
  EXPECT_EQ(controllers().unlockController->getClickState("BTN_MAIN_GENERAL"), 3);
  EXPECT_FALSE(stages()->frame_general->visible());
  // The generals' button led to the deck overview; back from it to the stage list.
  auto& decks = controllers().cardGroupController->view().window();
  ASSERT_TRUE(waitFor([&] { return decks.ui() && decks.window()->parent() && settled(); }));
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(stages()) && settled(); }));
  driver.frame(3);
  bool heard = false;
  // Hung in just before the tap, so that none of the earlier steps can have set the flag.
  windows().getAlertWindowLayer()->addEventListener(tarvek::GuideEvent::RETURN_MAIN, [&](rt::Event&) { heard = true; });
  ASSERT_TRUE(driver.tap(*stages()->btn_top_page));
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  EXPECT_TRUE(heard);
}

// Changes the loaded rows after the main page is open and before the map is drawn, then checks
// that the page still works, nothing is sent and both refusals are logged.
TEST_F(MapScreens, AStageWithoutAWirePositionSendsNothingAndAPictureOutsideTheAssetsShowsNone) {
  openMain();
  // Stage 1 missing from its chapter's configured ids; stage 2's picture path leaves the asset folders.
  rt::Value chapterRows = testsupport::loadJsonFixture("700.json");
  // Without its id in this list stage 1 has no position and its row gets -1. Position 0 now
  // belongs to stage 2, so a tap on stage 1 that sent 0 would start the wrong battle.
  chapterRows[0].set("mapBattleConfigIds", testsupport::json("[2, 3, 4]"));
  world->data()->handleData(700, testsupport::reply(700, chapterRows));
  rt::Value stageRows = testsupport::loadJsonFixture("710.json");
  stageRows[1].set("iconBattle", "../../secret.png");
  world->data()->handleData(710, testsupport::reply(710, stageRows));
  ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
  driver.frame(3);
  openStages(1);
  EXPECT_EQ(stageRow(2)->image_icon->url(), "");
  // The log line tells a refused path apart from a row that merely had no picture.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("path refused") != std::string::npos; }),
            lines.end());
  const size_t from = server.requests().size();
  // Stage 1 is invaded, so its tap would send 711 at once, without a detail page in between.
  ASSERT_TRUE(driver.tap(*stageRow(1)));
  // A wrongly sent request gets time to appear before the log is checked for having none.
  driver.frame(3);
  settle();
  EXPECT_TRUE(codesFrom(from).empty()) << "no 711 naming position 0";
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("711 is not sent") != std::string::npos; }),
            lines.end());
}

// Runs the guide from both pages. Going back must take its overlay away, since the overlay belongs
// to the page being left, while the step it waits for is kept.
TEST_F(MapScreens, BackFromEitherPageEndsTheTutorialsOverlayAndTheChapterStepLocksTheList) {
  openChapters();
  auto& guide = *controllers().guideContriller;
  // The map list's first step waits at home for the map: drawing the chapter list plays the chapter step.
  mainWindow().goToTop();
  settle();
  // Started at home, the guide stops and waits for gotoMap; showWindow draws the chapter list,
  // which tells that event and moves the guide on to the chapter step.
  guide.startGuide("mapguide", true);
  ASSERT_TRUE(waitFor([&] { return guide.waiting("gotoMap"); }));
  map().showWindow();
  ASSERT_TRUE(waitFor([&] { return guide.waiting("clickCharpter") && settled(); }));
  EXPECT_GT(guide.stepOverlayCount(), 0u);
  EXPECT_FALSE(chapters()->list_chapter->engine().redundancyMove) << "the step's lock \"chapterList\"";
  mainWindow().goBack();
  EXPECT_EQ(guide.stepOverlayCount(), 0u) << "back from the chapter list";
  EXPECT_TRUE(guide.waiting("clickCharpter")) << "the wait stays armed";
  settle();

  ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_fight));
  ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
  driver.frame(3);
  openStages(1);
  // Started again with the stage list already on top, so the overlay that the back step must
  // remove is this page's own.
  guide.startGuide("mapguide", true);
  ASSERT_TRUE(waitFor([&] { return guide.stepOverlayCount() > 0; }));
  mainWindow().goBack();
  EXPECT_EQ(guide.stepOverlayCount(), 0u) << "back from the stage list";
}

}  // namespace

// Holds back the 701 of a refresh, goes home, and then delivers the reply late. A reply handled
// without asking whether the stage list is still wanted would build it again over or under the
// home page.
TEST_F(MapScreens, ARefreshReplyAfterTheReturnHomePutsNoStageListBack) {
  // Both refreshes go without the overlay, so the player is free to go home while their 701 is out.
  struct Case {
    const char* name;
    std::function<void()> refresh;  // starts the refresh with its 701 held back
    std::function<void()> home;     // the way home
  };
  const Case cases[] = {
      {"the invaded stage's battle",
       [&] {
         ASSERT_TRUE(driver.tap(*stageRow(1)));
         ASSERT_TRUE(waitFor([&] { return !controllers().fightController->fightType().empty(); }));
         // Silenced once the battle is under way and before it is played out, so the reply held
         // back is the one to the refresh after the battle.
         server.silence(701, 1);
         ASSERT_TRUE(playBattleOut());
       },
       [&] { ASSERT_TRUE(driver.tap(*stages()->btn_top_page)); }},
      {"the stage list's re-show",
       [&] {
         server.silence(701, 1);
         tarvek::WindowData record;
         record.window = ulvar::make<ulvar::Box>();
         record.style = "PANEL";
         mainWindow().pushPage(record);
         // The way back is the real button; its re-show sends the 701 that stays unanswered.
         ASSERT_TRUE(driver.tap(*ui().btn_back));
       },
       [&] { mainWindow().goToTop(); }},
  };
  openChapters();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case starts on the chapter list, left there by openChapters; the second starts at
    // home, where the first ended.
    if (!onTop(chapters())) {
      ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_fight));
      ASSERT_TRUE(waitFor([&] { return onTop(chapters()) && settled(); }));
      driver.frame(3);
    }
    openStages(1);
    // Counted before the refresh starts, so a higher number later proves that the request is out
    // while its reply is still missing.
    const size_t asked = server.requestsOf(701).size();
    c.refresh();
    ASSERT_TRUE(waitFor([&] { return server.requestsOf(701).size() > asked; }));
    // A loading overlay here would block the taps, and the way home could not be taken during the
    // wait.
    EXPECT_FALSE(loader().isShowing());
    c.home();
    ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
    // Delivers the missing reply by hand, with the player already at home; the frames after it
    // give a wrongly built page time to show.
    server.push(701, fake->campaign(kAccount));
    driver.frame(10);
    EXPECT_TRUE(homeShown());
    EXPECT_FALSE(stages());
    // Looks at the window list as well as the top page, because a stage list put back beneath the
    // home page would not be seen by homeShown().
    EXPECT_EQ(mainWindow().windowList().size(), 1u) << "no stage list under the home page";
  }
}
