/*
 * Puts a slider and a scroll bar on the fixture's stage and checks how values, thumb position and
 * notifications follow setters, pointer input, the wheel and time. A test gets its component from
 * slider() or bar(), which adds it to main and runs a frame before positions are read. Slider
 * changes are gathered in the fixture through an event listener and a handler, so a test resets
 * the counter after its own setup. The driver works on the same stage and loop, so simulated
 * presses and elapsed time go through ordinary event dispatch.
 */
#include "ulvar/core/components/ScrollBar.h"

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "support/ScreenDriver.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Slider.h"

using ulvar::make;
using ulvar::ScrollBar;
using ulvar::Slider;

namespace {

class ScrollBarTest : public kittest::KitFixture {
protected:
  ScrollBarTest() {
    // Sizes matter to the numbers below: a 100 px track with a 20 px thumb leaves 80 px of travel,
    // and the scroll bar has 16 px arrows around a 200 px track.
    kittest::defineSkins("scrolltest.pkg",
                         {{"png.test.track", kittest::solid(20, 100, 0xFF404040)},
                          {"png.test.track$bar", kittest::stacked(20, 20, {0xFFC0C0C0, 0xFFD0D0D0, 0xFFE0E0E0})},
                          {"png.test.sb", kittest::solid(16, 200, 0xFF303030)},
                          {"png.test.sb$bar", kittest::stacked(16, 20, {0xFFA0A0A0, 0xFFB0B0B0, 0xFFC0C0C0})},
                          {"png.test.sb$up", kittest::stacked(16, 16, {0xFF0000A0, 0xFF0000B0, 0xFF0000C0})},
                          {"png.test.sb$down", kittest::stacked(16, 16, {0xFF00A000, 0xFF00B000, 0xFF00C000})}});
  }
  std::shared_ptr<Slider> slider() {
    auto s = make<Slider>("png.test.track");
    s->setPosition(100, 100);
    // One change is observed in two ways: the event is counted, and the handler's argument is kept
    // to show which value was passed.
    s->addEventListener(rt::Event::CHANGE, [this](rt::Event&) { ++changes; });
    s->setChangeHandler(ulvar::Handler([this](double v) { told.push_back(v); }));
    main->addChild(s);
    frame();
    return s;
  }
  std::shared_ptr<ScrollBar> bar() {
    auto b = make<ulvar::VScrollBar>();
    b->setSkin("png.test.sb");
    b->setPosition(400, 100);
    main->addChild(b);
    frame();
    return b;
  }

  screens::ScreenDriver driver{*stage, loop};
  int changes = 0;
  std::vector<double> told;
};

}  // namespace

TEST_F(ScrollBarTest, SetSliderPlacesTheThumbAndNotifiesOnce) {
  auto s = slider();
  ASSERT_EQ(s->trackLength(), 100);
  ASSERT_EQ(s->thumbLength(), 20);
  EXPECT_EQ(s->bar().x(), 0);  // centred across the axis
  // The thumb's travel is 100 - 20 = 80 px, so 50 out of 0 to 100 puts it at 40.
  s->setSlider(0, 100, 50);
  EXPECT_EQ(s->bar().y(), 40);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(told, std::vector<double>{50});
  s->setSlider(0, 100, 0);  // the stored value went to 0: writing 0 notifies nothing
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s->bar().y(), 40);
}

TEST_F(ScrollBarTest, ValuesSettleToTheTickAndTheRange) {
  struct Case {
    const char* name;
    double tick, max, before, written, stored;
    bool notifies;
  };
  // Values are rounded to the nearest tick and kept in range: with tick 10, 44 becomes 40 and 45
  // becomes 50. The second row shows that a notification depends on the number written, not on the
  // settled one: 150 differs from the stored 100 and notifies, though 100 stays stored.
  const Case cases[] = {
      {"above the maximum", 1, 100, 0, 150, 100, true},
      {"above the maximum when already there", 1, 100, 100, 150, 100, true},
      {"the stored value again", 1, 100, 30, 30, 30, false},
      {"tick 10, 44", 10, 100, 0, 44, 40, true},
      {"tick 10, 45 rounds up", 10, 100, 0, 45, 50, true},
      {"below the minimum", 1, 100, 50, -5, 0, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto s = slider();
    // Tick and range go in before the starting value, so that value is settled by the case's own
    // rules.
    s->setTick(tc.tick);
    s->setMax(tc.max);
    s->setValue(tc.before);
    // Writing the starting value may itself have notified; only the next write is to be counted.
    changes = 0;
    s->setValue(tc.written);
    EXPECT_DOUBLE_EQ(s->value(), tc.stored);
    EXPECT_EQ(changes, tc.notifies ? 1 : 0);
    s->removeFromContainer();
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbAndPressingTheTrack) {
  auto s = slider();
  // The centre is read once, before the drag, so later moves are distances from the point where
  // the thumb was grabbed.
  rt::Point c = driver.centreOf(s->bar());
  driver.moveTo(c.x, c.y);
  driver.press(c.x, c.y);
  EXPECT_EQ(s->valueLabel().text(), "0");  // the caption shows the value while dragging
  driver.moveTo(c.x, c.y + 60);
  // 60 of the 80 px of travel is 75 % of the range.
  EXPECT_DOUBLE_EQ(s->value(), 75);
  EXPECT_EQ(s->bar().y(), 60);
  EXPECT_EQ(s->valueLabel().text(), "75");
  EXPECT_EQ(s->valueLabel().x(), s->bar().x() + 20);
  driver.moveTo(c.x, c.y + 500);  // past the end: the thumb stops at the end of the track
  EXPECT_DOUBLE_EQ(s->value(), 100);
  EXPECT_EQ(s->bar().y(), 80);
  driver.release(c.x, c.y + 500);
  EXPECT_EQ(s->valueLabel().text(), "");
  driver.moveTo(c.x, c.y + 20);  // no longer dragging
  EXPECT_DOUBLE_EQ(s->value(), 100);

  // The thumb now rests at 80 to 100 px, so a tap at 20 px lands on bare track.
  driver.tapAt(110, 100 + 20);  // the track at 20 px: 20 / 80 of the range
  EXPECT_DOUBLE_EQ(s->value(), 25);
  s->setAllowBackClick(false);
  // The thumb covers 20 to 40 px at value 25, so this tap is just below it. With track clicks on,
  // it would give 40 / 80, a value of 50.
  driver.tapAt(110, 100 + 40);
  EXPECT_DOUBLE_EQ(s->value(), 25);
}

TEST_F(ScrollBarTest, RangeAndThumbShare) {
  auto b = bar();
  EXPECT_EQ(b->slider().y(), 16);  // right after the up arrow
  EXPECT_EQ(b->downButton().y(), 16 + 200);
  // An empty range leaves nothing to scroll: both arrows are disabled and the thumb is hidden
  // until a real range is set.
  b->setScroll(0, 0, 0);
  EXPECT_TRUE(b->upButton().disabled());
  EXPECT_TRUE(b->downButton().disabled());
  EXPECT_FALSE(b->slider().bar().visible());
  b->setScroll(0, 100, 10);
  EXPECT_FALSE(b->upButton().disabled());
  EXPECT_TRUE(b->slider().bar().visible());
  struct Case {
    double share, thumb;
  };
  // Thumb height is the share of the 200 px track, with a floor of 15: 0.5 gives 100, while 0.05
  // would give 10 and is raised to 15.
  for (const Case& tc : {Case{0.05, 15}, Case{0.5, 100}, Case{1, 200}}) {
    SCOPED_TRACE(tc.share);
    b->setThumbPercent(tc.share);
    EXPECT_EQ(b->slider().bar().height(), tc.thumb);
  }
}

TEST_F(ScrollBarTest, HoldingAnArrowStepsAtOnceThenEveryFrameAfterTheDelay) {
  auto b = bar();
  b->setScroll(0, 1000, 0);
  rt::Point c = driver.centreOf(b->downButton());
  driver.moveTo(c.x, c.y);
  driver.press(c.x, c.y);
  EXPECT_DOUBLE_EQ(b->value(), 1);
  // Repeats have not begun after 450 ms, so a short press moves the value by a single step.
  driver.advance(450);
  EXPECT_DOUBLE_EQ(b->value(), 1);
  driver.advance(550);  // one second held: about 15 frames of repeats after the delay
  // The bounds leave two repeats either way around 15, so the test does not hang on the exact
  // frame at which the delay ends.
  EXPECT_GE(b->value(), 1 + 13);
  EXPECT_LE(b->value(), 1 + 17);
  driver.release(c.x, c.y);
  // The repeat count has a tolerance, so the checks after release compare with the value really
  // reached.
  const double held = b->value();
  driver.advance(1000);
  EXPECT_DOUBLE_EQ(b->value(), held);
  rt::Point u = driver.centreOf(b->upButton());
  driver.tapAt(u.x, u.y);
  EXPECT_DOUBLE_EQ(b->value(), held - 1);
}

TEST_F(ScrollBarTest, TheWheelMovesOnePageAndTheTouchDragGlides) {
  auto target = make<ulvar::Box>();
  target->setBackGroud(true);
  target->setSize(300, 300);
  target->setPosition(20, 300);
  auto item = make<ulvar::Box>();
  item->setBackGroud(true);
  item->setSize(100, 100);
  target->addChild(item);
  main->addChild(target);
  auto b = bar();
  b->setTouchScrollEnable(true);
  b->setTarget(target.get());
  b->setScroll(0, 400, 200);
  // The page is the thumb's share of the range, 0.25 × 400 = 100, which is the wheel step expected
  // below.
  b->setThumbPercent(0.25);
  frame();

  driver.wheel(*target, -3);  // towards the user: on by one page, whatever the turn
  EXPECT_DOUBLE_EQ(b->value(), 300);
  driver.wheel(*target, 1);
  EXPECT_DOUBLE_EQ(b->value(), 200);

  // The wide range keeps the glide, about 650 in all from 5000, well away from both ends.
  b->setScroll(0, 10000, 5000);
  driver.press(150, 450);
  // A frame between press and move makes the 80 px count as one frame's movement.
  driver.frame();
  driver.moveTo(150, 370);  // 80 px up in one frame
  driver.frame();
  EXPECT_DOUBLE_EQ(b->value(), 5080);
  EXPECT_FALSE(target->wantedMouseChildren());  // a drag, not a tap on an item
  driver.release(150, 370);
  driver.frame();
  EXPECT_NEAR(b->value(), 5080 + 46, 1e-9);  // the last step limited to 50, then 0.92 of it
  // Steps shrink as 50 × 0.92^n and fall below 0.5 at n = 56, so 80 frames outlast the glide. The
  // endless sum would be 46 / 0.08 = 575; the steps not taken account for the rest.
  driver.frame(80);
  EXPECT_NEAR(b->value(), 5080 + 570, 1);  // 46, 42.3, … until a step is below 0.5, each settled to the tick
  EXPECT_TRUE(target->wantedMouseChildren());
  const double rested = b->value();
  driver.frame(5);
  EXPECT_DOUBLE_EQ(b->value(), rested);
}
