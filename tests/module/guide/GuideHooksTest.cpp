// The tutorial's two hooks: events reach a waiting step inside the sender's call, and endGuide takes the
// step's overlays away while the blockers and the wait stay for the next screen's event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "container/WindowContainer.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Shape.h"

using tarvek::GuideController;
using tarvek::GuideEvent;

namespace {

class GuideHooks : public ::testing::Test {
protected:
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  std::shared_ptr<tarvek::WindowContainer> windows = std::make_shared<tarvek::WindowContainer>();
  GuideController guide{nullptr, windows.get(), nullptr};
  const std::shared_ptr<rt::Sprite>& layer() { return windows->getAlertWindowLayer(); }
};

TEST_F(GuideHooks, AnEventReachesTheWaitingStepBeforeTheSenderGoesOn) {
  std::vector<std::string> seen;
  bool bubbles = true, cancelable = true;
  layer()->addEventListener(GuideEvent::GOTO_MAP, [&](rt::Event& e) {
    seen.push_back(e.type());
    bubbles = e.bubbles();
    cancelable = e.cancelable();
  });
  // A listener further up would see a bubbling event; a tutorial event stays on the layer.
  int above = 0;
  windows->addEventListener(GuideEvent::GOTO_MAP, [&](rt::Event&) { ++above; });

  guide.dispatchGuideEvent("gotoMap");
  EXPECT_EQ(seen, std::vector<std::string>{"gotoMap"}) << "handled inside the call";
  EXPECT_FALSE(bubbles);
  EXPECT_FALSE(cancelable);
  EXPECT_EQ(above, 0);

  guide.dispatchGuideEvent("readyFight");  // nobody waits for it
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(layer()->numChildren(), 0);
}

TEST_F(GuideHooks, EndGuideWithoutOverlaysChangesNothing) {
  auto blocker = std::make_shared<rt::Shape>();
  layer()->addChild(blocker);
  guide.endGuide();
  EXPECT_EQ(layer()->numChildren(), 1);
  EXPECT_EQ(guide.stepOverlayCount(), 0u);
}

TEST_F(GuideHooks, EndGuideKeepsTheBlockerAndTheWaitSoTheNextEventPlaysTheNextStep) {
  const auto bases = tarvek::UrlManager::urlBases;
  tarvek::UrlManager::init(build::binaryDir, build::binaryDir);  // the tutorial's package
  // "forthFight" step 1 points at the back button and waits for "clickEntryLevel2again"; step 2 at the map
  // button. It names no screen to play on, so it plays here without one.
  ASSERT_TRUE(guide.startGuide("forthFight", true));
  for (int i = 0; i < 10 && !guide.hand(); ++i) loop.advance(20);
  ASSERT_NE(guide.hand(), nullptr);
  auto blocker = std::make_shared<rt::Shape>();  // as a step blocker lies
  layer()->addChild(blocker);

  guide.endGuide();  // the deck overview leaves by the back button the hand points at
  EXPECT_EQ(guide.stepOverlayCount(), 0u);
  EXPECT_EQ(blocker->parent(), layer().get());
  EXPECT_TRUE(guide.waiting(GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN)) << "the wait stays armed";

  guide.dispatchGuideEvent(GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN);  // the stage list shows again
  EXPECT_FALSE(guide.waiting(GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN));
  EXPECT_NE(guide.hand(), nullptr) << "step 2 plays inside the sender's call";
  EXPECT_TRUE(guide.waiting(GuideEvent::GOTO_MAP));
  guide.dispatchGuideEvent(GuideEvent::CLICK_ENTRY_LEVEL2_AGAIN);  // again: nobody waits for it now
  EXPECT_EQ(guide.stepsLeft(), 4u);

  // The prologue's first step lays its own blocker, which outlives the step.
  ASSERT_TRUE(guide.startGuide("fightguide", true));
  rt::DisplayObject* mask = guide.stepBlocker();
  ASSERT_NE(mask, nullptr);
  guide.endGuide();
  EXPECT_EQ(mask->parent(), layer().get());
  tarvek::UrlManager::urlBases = bases;
}

}  // namespace
