// The touch engine driven by pointer events and frames on the virtual clock.
#include "funComponents/touchMove/LTouchMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "funComponents/item/LAbstractSprite.h"
#include "funComponents/touchMove/LBound.h"
#include "funComponents/touchMove/LMousePositionChecker.h"
#include "ulvar/KitFixture.h"

namespace {

using ulvar::LTouchMove;

class LTouchMoveTest : public kittest::KitFixture {
protected:
  LTouchMoveTest() {
    content->graphics().beginFill(0x000000, 0);
    content->graphics().drawRect(0, 0, 640, 3000);
    content->graphics().endFill();
    main->addChild(content);
    engine = std::make_unique<LTouchMove>(content, 1570, 157, 471, "vertical", [this] { ++updates; });
    engine->pageIndexChangeHandler = ulvar::Handler([this](int i) { pages.push_back(i); });
    engine->moveStartHandler = ulvar::Handler([this] { ++starts; });
    engine->moveEndHandler = ulvar::Handler([this] { ++ends; });
    // 50 frames a second: every frame is 20 ms, so a move of 2·20 pixels in one frame samples 2 px/ms.
    loop.setFrameRate(50);
    advance(20);
  }

  void advance(double ms) { loop.advance(ms); }
  /// Presses at (320, y), then moves the pointer by each step, one step per 20 ms frame.
  void drag(double y, const std::vector<double>& steps, bool lift = true) {
    stage->pointerDown(320, y);
    for (double s : steps) {
      y += s;
      stage->pointerMove(320, y);
      advance(20);
    }
    if (lift) stage->pointerUp(320, y);
  }
  double p() const { return content->y(); }

  std::shared_ptr<ulvar::LAbstractSprite> content = std::make_shared<ulvar::LAbstractSprite>();
  std::unique_ptr<LTouchMove> engine;
  std::vector<int> pages;
  int updates = 0, starts = 0, ends = 0;
};

TEST_F(LTouchMoveTest, FlingFromPageThreeLandsOnTheFlungPageAndSnaps) {
  engine->setPageIndex(3);
  ASSERT_EQ(p(), -471);
  pages.clear();
  ends = 0;
  // 60 pixels toward the start, the last frame at 2 px/ms.
  drag(500, {20, 40});
  EXPECT_DOUBLE_EQ(engine->checker().lastVelocity, 2);
  // The fling aims at -471 + 60·2·2 = -231 over 0.24 s, then a 0.1 s snap to page 1.
  advance(240);
  EXPECT_NEAR(p(), -231, 1);
  advance(140);
  EXPECT_EQ(p(), -157);
  EXPECT_EQ(engine->pageIndex(), 1);
  EXPECT_EQ(pages, (std::vector<int>{2, 1}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(engine->isMoving());
}

TEST_F(LTouchMoveTest, OverscrollFollowsAtHalfSpeedAndReturnsToTheBound) {
  struct Case {
    const char* name;
    bool redundancy;
    double drag;
    double shown;
  };
  const Case cases[] = {
      {"past the start, half speed", true, 100, 50},
      {"past the start, pinned", false, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->setPageIndex(0);
    engine->redundancyMove = c.redundancy;
    ends = 0;
    drag(300, {c.drag / 4, c.drag / 4, c.drag / 4, c.drag / 4}, false);
    advance(100);
    EXPECT_EQ(p(), c.shown);
    stage->pointerUp(320, 300 + c.drag);
    advance(20);
    EXPECT_EQ(p(), 0);
    advance(300);
    EXPECT_EQ(p(), 0);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(LTouchMoveTest, PastTheEndHalfSpeedAndShortContentBothWays) {
  // End bound E = -1570 + 471 = -1099: 200 pixels beyond it show 100.
  engine->setPageIndex(7);  // p = -1099
  drag(700, {-50, -50, -50, -50}, false);
  advance(100);
  EXPECT_EQ(p(), -1199);
  stage->pointerUp(320, 500);
  advance(400);
  EXPECT_EQ(p(), -1099);

  engine->setMaxLen(200);  // short: both bounds 0
  engine->setPageIndex(0);
  for (double d : {80.0, -80.0}) {
    drag(500, {d / 2, d / 2}, false);
    advance(100);
    EXPECT_EQ(p(), d / 2);
    stage->pointerUp(320, 500 + d);
    advance(400);
    EXPECT_EQ(p(), 0);
  }
}

TEST_F(LTouchMoveTest, VelocityCapFlingsSixThousandPixelsAndStopsAtTheEnd) {
  // 12 px/ms toward the end samples as -10: the fling aims 6000 pixels beyond the base over 1.2 s.
  drag(800, {-120, -240});
  EXPECT_DOUBLE_EQ(engine->checker().lastVelocity, -10);
  ends = 0;
  advance(300);
  EXPECT_EQ(p(), -1099);  // stopped at the end bound, no snap
  EXPECT_EQ(ends, 1);
  advance(1300);
  EXPECT_EQ(p(), -1099);
  EXPECT_EQ(ends, 1);
}

TEST_F(LTouchMoveTest, PressDuringMoveToIsIgnoredWithItsRelease) {
  engine->setAutoClickMove(false);
  engine->moveTo(2);
  EXPECT_EQ(starts, 1);
  advance(60);
  ASSERT_TRUE(engine->isMoving());
  const double mid = p();
  stage->pointerDown(320, 400);
  stage->pointerMove(320, 600);
  advance(20);
  stage->pointerUp(320, 600);
  EXPECT_EQ(starts, 1);
  EXPECT_LT(p(), mid);  // still on its way
  advance(200);
  EXPECT_EQ(p(), -314);
  EXPECT_EQ(engine->pageIndex(), 2);
  EXPECT_FALSE(engine->isMoving());
}

TEST_F(LTouchMoveTest, TapBringsTheTappedPageToTheFront) {
  // A press released where it started: no drag, so the tap runs a 0.2 s motion to the tapped page.
  stage->pointerDown(320, 157 * 2 + 10);
  advance(20);
  stage->pointerUp(320, 157 * 2 + 10);
  EXPECT_TRUE(engine->isMoving());
  advance(220);
  EXPECT_EQ(p(), -314);
  EXPECT_EQ(engine->pageIndex(), 2);
}

TEST_F(LTouchMoveTest, MovesByCodeRunTheEndStep) {
  engine->moveTo(0);  // the current page: only the end step
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(updates, 1);
  engine->moveToEnd();
  advance(220);
  EXPECT_EQ(p(), -1099);
  EXPECT_EQ(ends, 2);
  engine->setPageIndex(1);
  EXPECT_EQ(p(), -157);
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(pages.back(), 1);
}

TEST(LTouchMovePages, PageOfAPositionRoundsHalfUp) {
  rt::Loop loop;
  struct Case {
    double p;
    int gap;
    int page;
  };
  const Case cases[] = {{-2.5 * 157, 157, 2}, {-2.51 * 157, 157, 3}, {0, 157, 0}, {30, 157, 0}, {-500, 0, 0}};
  auto target = std::make_shared<ulvar::LAbstractSprite>();
  for (const Case& c : cases) {
    LTouchMove e(target, 0, c.gap);
    EXPECT_EQ(e.pageOf(c.p), c.page) << c.p;
  }
}

TEST(LBoundTest, StoresWholeParts) {
  ulvar::LBound b(12.7, -12.7, 3.99, -0.5);
  EXPECT_EQ(b.x(), 12);
  EXPECT_EQ(b.y(), -12);
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.height(), 0);
  b.setX(NAN);
  EXPECT_EQ(b.x(), 0);
}

TEST(CheckerTest, SamplesInTheSameMillisecondKeepThePreviousVelocity) {
  rt::Loop loop;
  auto stage = rt::Stage::create();
  loop.setFrameRate(2000);  // frames at 0.5, 1.0, 1.5 ms
  ulvar::LMousePositionChecker c(stage.get(), "vertical");
  stage->pointerMove(0, 100);
  c.startCheck();
  stage->pointerMove(0, 101);
  loop.advance(0.5);  // same millisecond as the window's start
  EXPECT_EQ(c.lastVelocity, 0);
  EXPECT_EQ(c.nowPoint.y, 101);
  stage->pointerMove(0, 102);
  loop.advance(0.5);  // one millisecond after the window opened
  EXPECT_DOUBLE_EQ(c.lastVelocity, 2);
  stage->pointerMove(0, 80);
  loop.advance(1);
  EXPECT_DOUBLE_EQ(c.lastVelocity, -10);  // -22 px/ms, capped
}

TEST_F(LTouchMoveTest, AnOwnerMayDestroyTheEngineInItsCallbacks) {
  struct Case {
    const char* name;
    bool onPageChange;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"the end of a tap", false, [this] {
         stage->pointerDown(320, 300);
         stage->pointerUp(320, 300);
       }},
      {"the end of a fling", false, [this] {
         drag(500, {-20, -40});
         advance(1000);
       }},
      {"the end of a move by code", false, [this] {
         engine->moveTo(2);
         advance(400);
       }},
      {"the page change of a jump", true, [this] { engine->setPageIndex(4); }},
      {"a page change while dragging", true, [this] {
         drag(500, {-100, -100, -100}, false);
         advance(200);
         stage->pointerUp(320, 200);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content->setY(0);
    engine = std::make_unique<LTouchMove>(content, 1570, 157, 471, "vertical", [this] { ++updates; });
    int calls = 0;
    // A screen that closes itself when the motion ends, and its engine with it.
    ulvar::Handler close([this, &calls] {
      ++calls;
      engine.reset();
    });
    if (c.onPageChange) engine->pageIndexChangeHandler = close;
    else engine->moveEndHandler = close;
    c.act();
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(calls, 1);
    advance(500);  // nothing of the engine runs any more
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
