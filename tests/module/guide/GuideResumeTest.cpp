// The login decision's resumes on the real screens, and the picker's wait on its own window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layouts/module/cardChoose/CardChooseUI.h"
#include "layouts/module/map/MapItemRendererUI.h"
#include "layouts/module/map/MapUI.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideDiologue.h"
#include "module/guide/GuideEvent.h"
#include "module/main/MainWorld.h"
#include "module/map/MapController.h"
#include "module/map/MapItemRendererVo.h"
#include "module/story/StoryController.h"
#include "ulvar/core/components/UMenuButton.h"

namespace {

class GuideResume : public maintest::MainWorld {
protected:
  tarvek::GuideController& guide() { return *controllers().guideContriller; }
  rt::Point holeCentre() {
    const rt::Value& s = guide().currentStep();
    return {s["x"].toNumber() + s["width"].toNumber() / 2, s["y"].toNumber() + s["height"].toNumber() / 2};
  }
  /// The control holds the hole's centre and a tap there lands on it or inside it.
  bool reachedThroughHole(rt::DisplayObject& control) {
    const rt::Point p = holeCentre();
    if (!control.getBounds(stage.get()).contains(p.x, p.y)) return false;
    for (rt::DisplayObject* o = stage->hitTarget(p.x, p.y); o; o = o->parent())
      if (o == &control) return true;
    return false;
  }
  rt::DisplayObject* firstChapterRow() {
    auto* ui = controllers().mapController->view().chapterPage().ui();
    if (!ui || !ui->stage()) return nullptr;
    for (const auto& r : ui->list_chapter->items())
      if (auto vo = r->data.as<tarvek::MapItemRendererVo>(); vo && vo->configId == 1 && r->parent()) return r.get();
    return nullptr;
  }
};

TEST_F(GuideResume, EachStoredLengthStartsItsListWithAHoleOverTheControlItLeadsTo) {
  const struct {
    const char* stored;
    const char* list;
    bool map;           // the chapter map opens, the chapter step in front
    const char* event;  // what the tap through the hole sends
  } cases[] = {
      {R"(["fightguide"])", "mapguide", false, "gotoMap"},
      // No stage passed yet: "mapguide" again from its stage steps.
      {R"(["fightguide","mapguide"])", "mapguide", true, "clickCharpter2"},
      {R"(["fightguide","mapguide","firstFightOver"])", "secondLevelOver", true, "clickCharpter2"},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    if (!first) {
      world.reset();
      server.clearRequests();
      fake = std::make_unique<testsupport::FixtureWorld>(server);
      world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
    }
    first = false;
    fake->setRecord(kAccount, "guide", testsupport::json(c.stored));
    world->loginGame("zemra", "s1", kAccount, "auth-77", testsupport::FakeGameServer::host(), server.port());
    auto control = [&]() -> rt::DisplayObject* {
      if (c.map) return firstChapterRow();
      auto* home = controllers().menuController->window();
      return home && home->stage() ? home->btn_fight : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return guide().stepsPlayed() == 1 && control() && settled(); }));
    settle();
    EXPECT_EQ(guide().guideType(), c.list);
    EXPECT_EQ(guide().currentStep()["eventType"].toString(), c.map ? "clickCharpter2" : "gotoMap");
    EXPECT_TRUE(reachedThroughHole(*control()));
    driver.screenshot(std::string("guide_resume_") + c.list + (c.map ? "_chapter" : "_home"));
    const rt::Point p = holeCentre();
    driver.tapAt(p.x, p.y);
    // The chapter's story comes first, above the step: tapped on its box, it leads to the stage list.
    ASSERT_TRUE(waitFor([&] {
      if (auto& story = *controllers().storyController; story.isShowing() && settled()) {
        if (auto box = story.view().window().window()) driver.tap(*box);
        driver.frame(3);
      }
      return guide().stepsPlayed() == 2;
    })) << "the tap sent " << c.event;
    EXPECT_FALSE(guide().waiting(c.event));
  }
}

// "returnChapter" to its "selectHero" step, through the upgrade screens' events and its dialogues, with the
// picker open.
class PickerWait : public GuideResume {
protected:
  void reachSelectHero() {
    openMain();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(guide().startGuide("returnChapter"));
    ASSERT_TRUE(waitFor([&] { return guide().stepsPlayed() > 0; }));
    picker().showWindow();
    ASSERT_TRUE(waitFor([&] { return picker().view().page().ui() && settled(); }));
    for (int i = 0; i < 20 && !guide().waiting(tarvek::GuideEvent::SELECT_HERO); ++i) {
      if (auto* d = guide().dialogue()) {
        const rt::Rect b = d->getBounds(stage.get());
        driver.tapAt(b.x + b.width / 2, b.y + b.height / 2);
      } else {
        guide().dispatchGuideEvent(guide().currentStep()["eventType"].toString());
      }
      driver.frame();
    }
    ASSERT_TRUE(guide().waiting(tarvek::GuideEvent::SELECT_HERO));
    played = guide().stepsPlayed();
    guide().dispatchGuideEvent(tarvek::GuideEvent::SELECT_HERO);
    EXPECT_EQ(guide().stepsPlayed(), played) << "the name comes on the picker's window, not the layer";
  }
  tarvek::CardChooseController& picker() { return *controllers().cardChooseController; }
  int played = 0;
};

TEST_F(PickerWait, ThePickersOwnEventOnItsWindowPlaysTheNextStep) {
  reachSelectHero();
  if (HasFatalFailure()) return;
  tarvek::GuideEvent event(tarvek::GuideEvent::SELECT_HERO);
  picker().view().page().ui()->dispatchEvent(event);
  EXPECT_EQ(guide().stepsPlayed(), played + 1);
  EXPECT_FALSE(guide().waiting(tarvek::GuideEvent::SELECT_HERO));
}

TEST_F(PickerWait, AWaitOnADroppedPickerWindowHoldsNothingOfIt) {
  reachSelectHero();
  if (HasFatalFailure()) return;
  std::weak_ptr<ulvar::Component> window = picker().view().page().window();
  picker().view().page().hide();
  driver.frame();
  EXPECT_TRUE(window.expired()) << "the engine keeps no hold on the window";
  EXPECT_TRUE(guide().waiting(tarvek::GuideEvent::SELECT_HERO)) << "the wait stays armed until its event";
  // The world ends with the wait armed on the window gone: taking it down touches nothing freed.
}

}  // namespace
