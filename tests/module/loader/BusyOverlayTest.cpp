#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "support/Screens.h"
#include "ulvar/KitFixture.h"

using tarvek::LoaderController;

namespace {

class BusyOverlay : public kittest::KitFixture {
protected:
  BusyOverlay() {
    rt::setTraceSink([](const std::string&) {});
    stage->setColor(0x1B2430);
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::make_unique<testsupport::MemoryLink>());
    bool loaded = false;
    loader().loadUrl("assets/loader.pkg", rt::Handler([&](const rt::Value&) { loaded = true; }));
    loop.runUntil([&] { return loaded; }, 20000);
    frame();
  }
  ~BusyOverlay() override {
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }
  LoaderController& loader() { return *world->controllerContainer->loaderController; }
  tarvek::WindowContainer& windows() { return world->windowContainer(); }
  /// Up to the next frame, where the frame step runs and the periods start.
  void toFrameStep() {
    const uint64_t f = loop.frameCount();
    while (loop.frameCount() == f) loop.advance(std::max(0.0, loop.nextDue() - loop.now()));
  }
  /// A screenshot at this very moment (the driver's own runs a frame first).
  void shot(const std::string& name) { EXPECT_FALSE(screens::save(*stage, name).empty()); }
  bool inputOn() { return windows().mouseEnabled() && windows().mouseChildren(); }
  const auto& alerts() { return world->controllerContainer->alertController->queue(); }

  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
};

}  // namespace

TEST_F(BusyOverlay, BlocksAtOnceDrawsAt500msAndGivesUpAt7000ms) {
  loader().show();
  EXPECT_FALSE(inputOn());
  toFrameStep();  // the frame step starts both periods
  driver.advance(499);
  EXPECT_FALSE(loader().isDrawn());
  EXPECT_FALSE(inputOn());
  shot("busy_overlay_at_499ms_nothing_drawn");
  driver.advance(1);
  EXPECT_TRUE(loader().isDrawn());
  shot("busy_overlay_at_500ms_drawn");
  driver.advance(7000 - 500 - 1);
  EXPECT_TRUE(loader().isDrawn());
  EXPECT_TRUE(alerts().empty());
  driver.advance(1);
  EXPECT_FALSE(loader().isShowing());
  EXPECT_FALSE(loader().isDrawn());
  EXPECT_TRUE(inputOn());  // back before the alert, so it can be dismissed
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].text, "您的网络不给力啊!");
  shot("busy_overlay_at_7000ms_closed_input_back");
}

TEST_F(BusyOverlay, ACountAndTheLastCallInAFrameDecides) {
  // show, show, hide: the second show still waits; its own hide ends it, at the next frame.
  loader().show();
  loader().show();
  loader().hide();
  EXPECT_TRUE(loader().isShowing());
  frame();
  EXPECT_FALSE(inputOn());
  loader().hide();
  EXPECT_FALSE(loader().isShowing());
  EXPECT_FALSE(inputOn());
  frame();
  EXPECT_TRUE(inputOn());
  driver.advance(14000);
  EXPECT_FALSE(loader().isDrawn());
  EXPECT_TRUE(alerts().empty());

  // hide with nothing shown: input comes back, nothing else happens.
  windows().setMouseEnabled(false);
  loader().hide();
  frame();
  EXPECT_TRUE(windows().mouseEnabled());

  // A chain: each link's hide then show in one frame keeps input blocked, and the periods count on from the
  // overlay's rise, so the links together get the 7 s one request gets and the player is never held longer.
  loader().show();
  toFrameStep();
  driver.advance(400);
  loader().hide();
  loader().show();
  driver.advance(99);
  EXPECT_FALSE(loader().isDrawn());
  driver.advance(1);
  EXPECT_TRUE(loader().isDrawn());
  EXPECT_FALSE(inputOn());
  loader().hide();
  loader().show();
  driver.advance(7000 - 500 - 1);
  EXPECT_TRUE(loader().isShowing());
  EXPECT_TRUE(alerts().empty());
  driver.advance(1);
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(alerts().size(), 1u);

  // Down for a frame, it rises afresh.
  loader().hide();
  frame();
  loader().show();
  toFrameStep();
  driver.advance(6999);
  EXPECT_TRUE(loader().isShowing());
  loader().hide();
  frame();
  EXPECT_TRUE(inputOn());
}

TEST_F(BusyOverlay, AWaitOutlastsStrayHidesAndTheLimitDropsEveryWait) {
  // A hide of someone else's (or one too many) leaves a held wait up.
  LoaderController::Wait first = loader().hold();
  loader().show();  // a show right before a request goes into the next wait
  LoaderController::Wait second = loader().hold();
  loader().hide();
  loader().hide();
  frame();
  EXPECT_TRUE(loader().isShowing());
  EXPECT_FALSE(inputOn());
  loader().release(first);
  frame();
  EXPECT_TRUE(loader().isShowing());
  EXPECT_EQ(loader().waiting(), 1u);
  loader().release(second);
  loader().release(second);  // emptied: nothing
  frame();
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(inputOn());

  // At the limit every wait goes with the overlay's life; their late releases change nothing.
  LoaderController::Wait late = loader().hold();
  loader().show();
  const rt::LifetimeRef life = loader().life();
  toFrameStep();
  driver.advance(LoaderController::kOverlayLimitMs);
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(life.expired());
  EXPECT_FALSE(loader().holds(late));
  LoaderController::Wait next = loader().hold();
  loader().release(late);
  loader().hide();
  frame();
  EXPECT_TRUE(loader().isShowing());  // the newer wait is untouched
  loader().release(next);
  frame();
  EXPECT_FALSE(loader().isShowing());

  // What the limit's end starts (a page opened with what the stores hold) raises the overlay afresh.
  rt::Lifetime keeper;
  loader().show();
  loader().life().whenEnded(keeper, [&] { loader().show(); });
  toFrameStep();
  driver.advance(LoaderController::kOverlayLimitMs);
  EXPECT_TRUE(loader().isShowing());
  EXPECT_FALSE(inputOn());
  toFrameStep();
  driver.advance(LoaderController::kOverlayDrawMs);
  EXPECT_TRUE(loader().isDrawn());
  loader().hide();
  frame();
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(inputOn());
}
