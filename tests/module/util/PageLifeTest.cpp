/*
 * Tests that work tied to a page's life stops when the page is hidden or destroyed. CoinsPage
 * starts a request, a repeating timer, a tween and a tap listener on each show and counts what
 * comes back from them. The tests then hide, show again or destroy the page, move the clock and
 * deliver late replies, and read the counters to see which callbacks still ran.
 */
#include <gtest/gtest.h>

#include "core/GameCommand.h"
#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "module/util/KitLinkWorld.h"
#include "module/util/PageLife.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/tween/Tween.h"
#include "support/ScreenDriver.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/TimerManager.h"

using tarvek::GameCommand;
using tarvek::module::publicComponents::ValueItemRendererUI;

namespace {

/// A page as a feature module writes one: a request, a kit timer, a tween and a tap listener, all owned.
struct CoinsPage {
  explicit CoinsPage(utiltest::KitLinkWorld* w) : world(w) {}

  // page.show() comes first because the window, the ui and the life used below belong to the
  // current showing. Everything started here is bound to that life or wrapped by own(), so it has
  // to be started again on each showing.
  void show(orvel::ICommand* command, tarvek::WindowContainer& windows) {
    ValueItemRendererUI& ui = page.show();
    windows.addOnSystemLayer(page.window());
    ui.label_value->setText("…");
    command->call(GameCommand::CURRENCY_GET_INFO, page.own(rt::Handler(this, &CoinsPage::onCoins)));
    ulvar::App::timer().doLoop(1000, rt::Handler(this, &CoinsPage::tick), std::nullopt, true, page.life());
    rt::TweenVars fade;
    fade.to = {{"alpha", 0.5}};
    // The handler captures this, so without the owner below a fade still running could call into a
    // destroyed page.
    fade.onComplete = rt::Handler([this] { ++fades; });
    fade.owner = page.life();
    rt::Tween::to(rt::tweenTarget(page.window()), 2, fade);
    ui.addEventListener("click", page.life(), this, &CoinsPage::onTap);
  }
  void onCoins(const rt::Value& reply, const rt::Value&) {
    ++replies;
    // page.ui() is used unchecked; this relies on own() dropping the reply once the showing has
    // ended.
    page.ui()->label_value->setText(orvel::ResponseContent::from(reply)->content["money"].toString());
  }
  void tick() { ++ticks; }
  void onTap() { ++taps; }

  utiltest::KitLinkWorld* world;
  tarvek::PageWindow<ValueItemRendererUI> page;
  int replies = 0, ticks = 0, fades = 0, taps = 0;
};

class PageLifeTest : public utiltest::KitLinkWorld {};

rt::Value coins(int money) {
  auto o = rt::Value::object();
  o.set("money", money);
  return o;
}

}  // namespace

TEST_F(PageLifeTest, AReplyAfterTheHideChangesNothingAndCallsNothingOfTheDroppedWindow) {
  CoinsPage p(this);
  p.show(command(), windows());
  // Weak, so that the test itself does not keep the window alive and expired() can prove that hide
  // let go of it.
  std::weak_ptr<ulvar::Component> first = p.page.window();
  screens::ScreenDriver driver(*stage, loop);
  // 1500 ms is enough for one 1000 ms tick but ends before the 2 s fade, so the timer and the
  // tween are both still running at the hide.
  driver.advance(1500);
  EXPECT_EQ(p.ticks, 1);
  EXPECT_TRUE(driver.tap(*p.page.window()));
  EXPECT_EQ(p.taps, 1);

  p.page.hide();
  EXPECT_FALSE(p.page.isShown());
  EXPECT_TRUE(first.expired());  // nothing else held it: gone from the screen and from memory
  EXPECT_EQ(windows().getSystemLayer()->numChildren(), 0);
  reply(GameCommand::CURRENCY_GET_INFO, coins(777));
  driver.advance(5000);
  EXPECT_EQ(p.replies, 0);
  EXPECT_EQ(p.ticks, 1);
  EXPECT_EQ(p.fades, 0);
  EXPECT_EQ(rt::Tween::runningCount(), 0u);

  // Shown again: a new window with a life of its own, whose reply lands.
  p.show(command(), windows());
  EXPECT_NE(p.page.ui()->label_value, nullptr);
  reply(GameCommand::CURRENCY_GET_INFO, coins(42));
  EXPECT_EQ(p.replies, 1);
  EXPECT_EQ(p.page.ui()->label_value->text(), "42");
  driver.advance(2100);
  // The counters carry over from the first showing: 1 tick from then plus 2 within these 2100 ms,
  // which also complete the new 2 s fade.
  EXPECT_EQ(p.ticks, 3);
  EXPECT_EQ(p.fades, 1);
}

TEST_F(PageLifeTest, ShowWhileShownKeepsTheWindowAndADestroyedPageDropsItsWork) {
  auto p = std::make_unique<CoinsPage>(this);
  p->show(command(), windows());
  auto* window = p->page.window().get();
  EXPECT_EQ(&p->page.show(), window);
  int ticksAfterDestroy = 0;
  // Counts into a local of the test, because the page's own tick counter cannot be read once the
  // page is gone.
  ulvar::App::timer().doLoop(1000, rt::Handler([&] { ++ticksAfterDestroy; }), std::nullopt, false, p->page.life());
  p.reset();
  loop.advance(3000);
  EXPECT_EQ(ticksAfterDestroy, 0);
  EXPECT_EQ(windows().getSystemLayer()->numChildren(), 0);
  reply(GameCommand::CURRENCY_GET_INFO, coins(1));  // the callback of the destroyed page is dropped
}
