// The tutorial's two hooks: events reach a waiting step inside the sender's call, and endGuide takes the
// step's overlays away while the blockers and the wait stay for the next screen's event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "container/WindowContainer.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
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
  // A running list: step 1 shows a shade and a hand and waits for "clickCharpter"; step 2 shows its shade.
  auto blocker = std::make_shared<rt::Shape>();
  layer()->addChild(blocker);
  auto shade = std::make_shared<rt::Shape>();
  auto hand = std::make_shared<rt::Shape>();
  guide.showStepOverlay(shade);
  guide.showStepOverlay(hand);
  auto nextShade = std::make_shared<rt::Shape>();
  int played = 0;
  layer()->addEventListener(GuideEvent::CLICK_CHARPTER, [&](rt::Event&) {
    ++played;
    guide.showStepOverlay(nextShade);
  });

  guide.endGuide();  // the chapter map leaves from the control the hand points at
  EXPECT_EQ(shade->parent(), nullptr);
  EXPECT_EQ(hand->parent(), nullptr);
  EXPECT_EQ(blocker->parent(), layer().get());

  guide.dispatchGuideEvent(GuideEvent::CLICK_CHARPTER);  // the stage list opened
  EXPECT_EQ(played, 1);
  EXPECT_EQ(nextShade->parent(), layer().get());
  EXPECT_EQ(guide.stepOverlayCount(), 1u);
}

}  // namespace
