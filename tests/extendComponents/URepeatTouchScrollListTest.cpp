// Touch lists: line geometry, the drag threshold, and the recycling ring with its live window and delayed fill.
#include "extendComponents/URepeatTouchScrollList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "funComponents/pool/LPoolFactory.h"
#include "layouts/ulvar/tests/CellItemUI.h"
#include "layouts/ulvar/tests/RepeatUI.h"
#include "ulvar/KitFixture.h"

namespace {

using ulvar::URepeatTouchScrollList;
using ulvar::UTouchScrollList;
using ulvar::tests::CellItemUI;

// Exercises touch lists that stop on whole lines: a pooled one, and recycling ones in which a
// small ring of renderers serves a long array. In a ring every item has a record, record k uses
// renderer k modulo the ring's size, and `active` marks the records in and just around the view. A
// line change rebinds and places slots and calls the init handler at once, but the render handler
// waits until the line has been still for a while. The fixture therefore logs `inits` and `fills`
// apart, and tests advance the loop before they read filled content.
rt::Value numbers(int n) {
  rt::Value a = rt::Value::array();
  for (int i = 0; i < n; ++i) a.push(rt::Value::object({{"n", i}}));
  return a;
}

class TouchListTest : public kittest::KitFixture {
public:
  TouchListTest() {
    main->addChild(view);
    ring()->renderHandler = ulvar::Handler([this](CellItemUI* r, rt::Value d) {
      r->label_name->setText(std::to_string(d["n"].toInt32()));
      ++fills;
    });
    ring()->initHandler = ulvar::Handler([this](CellItemUI*, rt::Value d) { inits.push_back(d["n"].toInt32()); });
    frame();
  }
  URepeatTouchScrollList* ring() { return view->list_ring; }
  /// Positions of the live records.
  std::vector<int> live(URepeatTouchScrollList* l) {
    std::vector<int> out;
    // Records stand in the order of the data, so the index in this array is also the item's
    // position.
    for (size_t k = 0; k < l->simulateArray().size(); ++k)
      if (l->simulateArray()[k]->active) out.push_back(static_cast<int>(k));
    return out;
  }
  // Finds the renderer bound to a record by identity, whether the record is live or not, and gives
  // -1 when the list holds no such renderer. `record` must be a valid position.
  int rendererOf(URepeatTouchScrollList* l, int record) {
    const auto& items = l->items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == l->simulateArray()[record]->item) return static_cast<int>(i);
    return -1;
  }

  std::shared_ptr<ulvar::tests::RepeatUI> view = ulvar::make<ulvar::tests::RepeatUI>();
  int fills = 0;
  std::vector<int> inits;
};

TEST_F(TouchListTest, LinesGapAndLengthsFollowTheGrid) {
  struct Case {
    int items;
    int gap, lines;
    // `maxLen` is the lines times the step: 7 items at three per row make 3 lines, 3 × 110 = 330.
    // `endLen` is the two rows in view, 2 × 110 = 220, whatever the number of items.
    double maxLen, endLen;
  };
  // Renderers 100 high with a gap of 10; three per row, two rows in view.
  for (Case c : {Case{7, 110, 3, 330, 220}, Case{6, 110, 2, 220, 220}}) {
    UTouchScrollList* l = view->list_grid;
    l->setArray(numbers(c.items));
    EXPECT_EQ(l->engine().gap(), c.gap);
    EXPECT_EQ(l->engine().maxLen(), c.maxLen) << c.items;
    EXPECT_EQ(l->engine().endLen(), c.endLen) << c.items;
  }
}

TEST_F(TouchListTest, NewArrayKeepsTheLineAndRunsTheEndStepOnce) {
  UTouchScrollList* l = view->list_grid;
  l->setArray(numbers(12));
  l->setPageIndex(2);
  int ends = 0, changes = 0;
  l->setMoveEndHandler(ulvar::Handler([&] { ++ends; }));
  l->setPageIndexChangeHandler(ulvar::Handler([&] { ++changes; }));
  l->setArray(numbers(12));
  EXPECT_EQ(l->pageIndex(), 2);
  EXPECT_EQ(l->itemContainer()->y(), -220);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(changes, 0);
}

TEST_F(TouchListTest, ADragOfMovedRangeNeitherClicksNorSelects) {
  UTouchScrollList* l = view->list_grid;
  l->renderHandler = ulvar::Handler([](CellItemUI* r) { r->label_name->setText("item"); });
  l->setArray(numbers(12));
  frame();
  int clicks = 0;
  l->clickHandler = ulvar::Handler([&] { ++clicks; });
  struct Case {
    // 40 pixels already make a drag and 39 still make a click, so the two cases sit on either side
    // of the limit.
    double drag;
    bool counts;
  };
  for (Case c : {Case{40, false}, Case{39, true}}) {
    l->setPageIndex(1);
    clicks = 0;
    auto r = l->items()[4];
    // Clears any selection an earlier case left, so the check below sees only this release.
    r->setSelected(false);
    rt::Point p = r->localToGlobal({10, 14});  // on its label
    stage->pointerDown(p.x, p.y);
    frame();
    stage->pointerMove(p.x, p.y + c.drag);
    for (int i = 0; i < 3; ++i) frame();  // the renderer follows the pointer, so the release is on it
    stage->pointerUp(p.x, p.y + c.drag);
    EXPECT_EQ(clicks, c.counts ? 1 : 0) << c.drag;
    EXPECT_EQ(r->selected(), c.counts) << c.drag;
    // Lets the list settle after the release before the next case sets the line again.
    loop.advance(500);
  }
}

TEST_F(TouchListTest, RingOfSixServesTenItemsAndRebindsWithInit) {
  ring()->setArray(numbers(10));
  ASSERT_EQ(ring()->items().size(), 6u);
  EXPECT_EQ(ring()->lastLine(), 8);
  // Records outside the window are bound too, so one renderer is shared: records 0 and 6 both use
  // renderer 0.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(rendererOf(ring(), k), k % 6) << k;
  EXPECT_EQ(live(ring()), (std::vector<int>{0, 1, 2, 3, 4}));
  ring()->setPageIndex(2);
  EXPECT_EQ(live(ring()), (std::vector<int>{1, 2, 3, 4, 5}));
  inits.clear();
  const double oneY = ring()->items()[1]->y();
  ring()->setPageIndex(3);
  EXPECT_EQ(live(ring()), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(inits, (std::vector<int>{6}));  // record 6 took renderer 0
  EXPECT_EQ(ring()->items()[0]->itemVo(), ring()->simulateArray()[6]);
  EXPECT_EQ(ring()->items()[0]->y(), 6 * 40);
  EXPECT_EQ(ring()->items()[1]->y(), oneY);  // left where record 1 put it
}

TEST_F(TouchListTest, HorizontalRingRebindsWithInitToo) {
  URepeatTouchScrollList* l = view->list_hring;
  std::vector<int> bound;
  l->initHandler = ulvar::Handler([&](CellItemUI*, rt::Value d) { bound.push_back(d["n"].toInt32()); });
  l->setArray(numbers(20));
  ASSERT_EQ(l->items().size(), 7u);  // (1 + 4 + 1) · 1 + 1
  bound.clear();
  l->setPageIndex(2);
  EXPECT_EQ(bound, (std::vector<int>{6}));
  EXPECT_EQ(l->items()[6]->x(), 6 * 120);
}

TEST_F(TouchListTest, LineChangesTwentyMillisecondsApartFillOnce) {
  ring()->setArray(numbers(10));
  // Lets the fill that follows the new array finish, so it isn't counted below.
  loop.advance(200);
  loop.setFrameRate(50);  // kit timers tick with frames: 20 ms apart
  loop.advance(20);
  fills = 0;
  for (int line : {1, 2, 3, 4, 5}) {
    ring()->setPageIndex(line);
    // Each step comes before the delay has run out and starts it again, so the fill is put off for
    // the whole loop.
    loop.advance(20);
  }
  EXPECT_EQ(fills, 0);
  loop.advance(20);
  EXPECT_EQ(fills, 0);  // 40 ms after the fifth
  loop.advance(20);
  EXPECT_EQ(fills, 5);  // one fill of the five live slots
  loop.advance(200);
  EXPECT_EQ(fills, 5);
}

TEST_F(TouchListTest, DataEndingBeforeTheLineShowsItsLastLine) {
  struct Case {
    const char* name;
    UTouchScrollList* list;
    int before, line, after, endLine;
  };
  const Case cases[] = {
      // Three lines show: four items end on line 1, where the content meets the end bound.
      {"recycling list", ring(), 10, 7, 4, 1},
      // Two lines of three show: nine items are three lines and end on line 1.
      {"pooled touch list", view->list_grid, 30, 8, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.list->setArray(numbers(c.before));
    // Both lists begin on their last possible line: 10 items less 3 in view is 7, and 30 items are
    // 10 lines, less 2 is 8.
    c.list->setPageIndex(c.line);
    c.list->setArray(numbers(c.after));
    EXPECT_EQ(c.list->pageIndex(), c.endLine);
    const auto& e = c.list->engine();
    EXPECT_GE(c.list->itemContainer()->y(), e.endBound());  // no blank row past the end
    EXPECT_EQ(c.list->itemContainer()->y(), -e.gap() * c.endLine);
  }
  EXPECT_EQ(live(ring()), (std::vector<int>{0, 1, 2, 3}));
  frame();
  frame();
  EXPECT_EQ(ring()->items()[3]->data["n"].toInt32(), 3);
}

TEST_F(TouchListTest, SelectionBySlotPositionAndByMarkedRecords) {
  ring()->setArray(numbers(10));
  int calls = 0;
  ring()->selectHandler = ulvar::Handler([&] { ++calls; });
  ring()->setSelectedIndex(0);
  EXPECT_TRUE(ring()->items()[0]->selected());
  EXPECT_TRUE(ring()->simulateArray()[0]->selected);
  EXPECT_FALSE(ring()->items()[1]->selected());
  // One call for each of the five live slots, not for each of the ten records.
  EXPECT_EQ(calls, 5);
  ring()->setSelectedIndex(9);  // outside the window: nothing becomes selected
  EXPECT_FALSE(ring()->items()[0]->selected());
  EXPECT_TRUE(ring()->getSelectionsData().empty());

  ring()->setSelectType(URepeatTouchScrollList::MULTY);
  ring()->setArray(numbers(200));
  // Marks are written straight to the records, most of which are out of view; `update` then
  // carries them to the bound renderers.
  for (int k = 0; k < 200; k += 5) ring()->simulateArray()[k]->selected = true;
  ring()->update();
  EXPECT_TRUE(ring()->items()[0]->selected());
  EXPECT_FALSE(ring()->items()[1]->selected());
  auto chosen = ring()->getSelectionsData();
  // 0, 5, … 195 are 40 marks, far more than the ring has renderers, so the selection is read from
  // the records.
  ASSERT_EQ(chosen.size(), 40u);
  EXPECT_EQ(chosen[39]["n"].toInt32(), 195);
  ring()->setPageIndex(60);
  frame();
  frame();
  // Record 60 was marked before it was in view, and its renderer shows the mark once scrolled to.
  EXPECT_TRUE(std::static_pointer_cast<ulvar::UItemRenderer>(ring()->simulateArray()[60]->item)->selected());
}

TEST_F(TouchListTest, EmptyArrayOrLeavingMidFlingGivesTheRingBack) {
  ring()->setArray(numbers(10));
  ring()->setArray(rt::Value::array());
  EXPECT_TRUE(ring()->items().empty());
  EXPECT_TRUE(ring()->getSelectionsData().empty());
  EXPECT_EQ(ulvar::LPoolFactory::getInstance().handedOut(), 0u);

  ring()->setArray(numbers(100));
  frame();
  rt::Point p = ring()->localToGlobal({50, 100});
  stage->pointerDown(p.x, p.y);
  for (int i = 1; i <= 3; ++i) {
    stage->pointerMove(p.x, p.y - 100 * i);
    frame();
  }
  // Released while still moving, so the list is in a fling when it leaves the stage.
  stage->pointerUp(p.x, p.y - 300);
  frame();
  // Keeps the renderers reachable after the list has given them back.
  auto ringBefore = ring()->items();
  std::vector<double> ys;
  for (const auto& r : ringBefore) ys.push_back(r->y());
  main->removeChild(view.get());
  fills = 0;
  inits.clear();
  loop.advance(2000);  // the fling runs on
  EXPECT_EQ(fills, 0);
  EXPECT_TRUE(inits.empty());
  // Returned renderers stand at 0 and stay there: the fling no longer places any of them.
  for (size_t i = 0; i < ringBefore.size(); ++i) EXPECT_EQ(ringBefore[i]->y(), 0);
}

TEST_F(TouchListTest, ACallbackThatSetsTheDataAgainEndsTheOldPass) {
  struct Case {
    const char* name;
    // Chooses which callback sets the new data, the init handler or the render handler.
    bool fromInit;
    int first, second;
  };
  const Case cases[] = {
      {"render, load more", false, 4, 12},
      {"render, fewer", false, 12, 2},
      {"init, load more", true, 12, 30},  // init runs for slots whose view was bound past the window
      {"init, fewer", true, 12, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ring()->setArray(rt::Value::array());
    bool again = true;
    auto reload = [&] {
      if (!again) return;
      // Cleared before `setArray`, because the new build can call the same handler again.
      again = false;
      ring()->setArray(numbers(c.second));
    };
    ring()->renderHandler = ulvar::Handler([&](CellItemUI* r, rt::Value d) {
      r->label_name->setText(std::to_string(d["n"].toInt32()));
      if (!c.fromInit) reload();
    });
    ring()->initHandler = ulvar::Handler([&](CellItemUI*, rt::Value) {
      if (c.fromInit) reload();
    });
    ring()->setArray(numbers(c.first));
    loop.advance(100);
    // Both arrays count from 0, so texts alone could not tell them apart; the number of records
    // shows that the second one won.
    ASSERT_EQ(ring()->simulateArray().size(), static_cast<size_t>(c.second));
    EXPECT_EQ(ring()->pageIndex(), 0);
    for (int k : live(ring())) {
      const auto& rec = ring()->simulateArray()[k];
      auto r = std::static_pointer_cast<CellItemUI>(rec->item);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->label_name->text(), std::to_string(k)) << k;
      EXPECT_EQ(r->parent(), ring()->itemContainer().get()) << k;
    }
  }
}

}  // namespace
