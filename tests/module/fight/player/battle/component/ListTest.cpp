/*
 * Checks the grid placement of List and the row scrolling of ScrollableList. The placement test
 * compares child coordinates after each change to the children. The scroll tests share a fixture:
 * moveToIndex starts a scroll, loop.advance moves virtual time along, and a call counter with
 * scrollOffset tells whether the scroll ended, was cut off or is waiting. Times follow from
 * distance and ratio, at 0.3 s per row when the ratio is 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/fight/player/battle/component/List.h"
#include "module/fight/player/battle/component/ScrollableList.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Shape.h"

using namespace tarvek;

namespace {

std::vector<std::shared_ptr<rt::Shape>> shapes(int n) {
  std::vector<std::shared_ptr<rt::Shape>> out;
  for (int i = 0; i < n; ++i) out.push_back(std::make_shared<rt::Shape>());
  return out;
}

std::vector<std::pair<double, double>> places(const List& l) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < l.numChildren(); ++i) out.emplace_back(l.getChildAt(i)->x(), l.getChildAt(i)->y());
  return out;
}

using Places = std::vector<std::pair<double, double>>;

}  // namespace

TEST(BattleList, PlacesChildrenByIndexRowsLeftToRight) {
  // The pitch is size plus gap: 100 + 15 = 115 across and 120 + 5 = 125 down. With three columns,
  // index 3 wraps to column 0 of row 1, at (0, 125).
  List grid(5, 15, 3, 100, 120);
  auto s = shapes(4);
  for (auto& c : s) grid.addChild(c);
  EXPECT_EQ(places(grid), (Places{{0, 0}, {115, 0}, {230, 0}, {0, 125}}));
  grid.removeChild(s[0]);
  EXPECT_EQ(places(grid), (Places{{0, 0}, {115, 0}, {230, 0}}));
  // Only addChild and removeChild lay out.
  grid.addChildAt(s[0], 0);
  EXPECT_EQ(places(grid), (Places{{0, 0}, {0, 0}, {115, 0}, {230, 0}}));  // nobody moved
  grid.array.push(rt::Value("card"));
  // clearChild drops the displayed children but leaves array as it was, and the next addChild
  // starts again from index 0.
  grid.clearChild();
  EXPECT_EQ(grid.numChildren(), 0);
  EXPECT_EQ(grid.array.length(), 1u);
  for (auto& c : s) grid.addChild(c);
  EXPECT_EQ(places(grid), (Places{{0, 0}, {115, 0}, {230, 0}, {0, 125}}));
}

namespace {

struct Field : ::testing::Test {
  // List and mask start at the same y, so a list scrolled by 380 must stand at 150 - 380.
  Field() {
    mask->setY(150);
    list.mask = mask;
    list.repeatY = 4;
    list.setY(150);
  }
  rt::Loop loop;
  std::shared_ptr<rt::Shape> mask = std::make_shared<rt::Shape>();
  // Rows 190 high (180 + 10), four seen in a 760 high window.
  ScrollableList list{10, 0, 1, 160, 180, 200, 760};
  int calls = 0;
  std::function<void()> count = [this] { ++calls; };
};

}  // namespace

TEST_F(Field, ARowAlreadyAtTheTopCallsBackBeforeReturning) {
  const size_t tweens = rt::Tween::runningCount();
  // With no distance to cover the callback runs inside the call and no tween is started, so this
  // test never advances the loop.
  list.moveToIndex(0, count, 1.3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rt::Tween::runningCount(), tweens);
}

TEST_F(Field, ScrollsByRowsAtTheRatioAndFollowsTheMask) {
  list.moveToIndex(2, count, 2);  // 380 px = 2 rows of 190: 0.3 / 2 × 2 = 0.3 s
  EXPECT_EQ(list.offsetIndex, 2);
  loop.advance(290);
  EXPECT_EQ(calls, 0);
  loop.advance(50);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(list.scrollOffset(), 380);
  EXPECT_DOUBLE_EQ(list.y(), 150 - 380);
}

TEST_F(Field, ANewScrollOrAStopEndsTheRunningOneUncalled) {
  int firstCalls = 0;
  list.moveToIndex(4, [&] { ++firstCalls; }, 1);  // 760 px, 4 rows: 1.2 s
  loop.advance(600);
  const double reached = list.scrollOffset();
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 760);
  list.moveToIndex(0, count, 1);  // back from where it stands: time in proportion to the distance
  // At ratio 1 a row of 190 px takes 300 ms, so 95 px would need 150 ms. The extra 50 ms leaves
  // room for the last frame.
  loop.advance(reached / 190 * 300 + 50);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(list.scrollOffset(), 0);

  list.moveToIndex(1, count, 1);
  loop.advance(100);
  list.pause();
  loop.advance(1000);
  list.resume();
  // Resume and stop follow each other with no time between, so the row stays where the first 100
  // of 300 ms brought it, and the callback is never due.
  list.stop();
  loop.advance(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_GT(list.scrollOffset(), 0);
  EXPECT_LT(list.scrollOffset(), 190);
}

TEST_F(Field, AScrollStartedWhilePausedWaitsForTheResume) {
  list.pause();
  list.moveToIndex(1, count, 1);  // 0.3 s
  loop.advance(1000);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(list.scrollOffset(), 0);
  list.resume();
  loop.advance(350);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(list.scrollOffset(), 190);
}
