// The pooled list built from a layout: build and placement, pooling, selection, click filter, leaving the stage.
#include "extendComponents/UList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "funComponents/pool/LPoolFactory.h"
#include "layouts/ulvar/tests/CellItemUI.h"
#include "layouts/ulvar/tests/ListsUI.h"
#include "ulvar/KitFixture.h"

namespace {

using ulvar::UItemRenderer;
using ulvar::UItemRendererPtr;
using ulvar::UList;
using ulvar::tests::CellItemUI;

// Drives the pooled list through a grid and a horizontal row from one layout, and a third list
// that is built from a count. The fixture gives the first two a render callback that logs names in
// `rendered`, so a test can tell which renderers were filled and in what order. An array of n
// items builds n renderers and one unplaced spare, all borrowed from a shared pool; several tests
// therefore end by checking that nothing is still handed out. `tap` sends real pointer events, so
// clicks pass through the stage to the list.
rt::Value names(std::initializer_list<const char*> ns) {
  rt::Value a = rt::Value::array();
  for (const char* n : ns) a.push(rt::Value::object({{"name", n}}));
  return a;
}

class UListTest : public kittest::KitFixture {
public:
  UListTest() {
    main->addChild(view);
    // Both lists log into the same `rendered`, so a test that compares it clears it first.
    for (UList* l : {grid(), row()}) {
      l->renderHandler = ulvar::Handler([this](CellItemUI* r, rt::Value d) {
        r->label_name->setText(d["name"].toString());
        rendered.push_back(d["name"].toString());
      });
    }
    frame();
  }
  UList* grid() { return view->list_grid; }
  UList* row() { return view->list_row; }
  /// Presses and releases at a renderer's point (its own coordinates).
  void tap(const UItemRendererPtr& r, double x = 10, double y = 10) {
    // The point is worked out from where the renderer stands now, so it must already be placed by
    // a build.
    rt::Point p = r->localToGlobal({x, y});
    stage->pointerDown(p.x, p.y);
    stage->pointerUp(p.x, p.y);
  }
  ulvar::PoolClass cellClass() {
    return ulvar::LPoolFactory::poolClass(ulvar::classOf<CellItemUI>("ulvar.tests.CellItemUI"));
  }

  std::shared_ptr<ulvar::tests::ListsUI> view = ulvar::make<ulvar::tests::ListsUI>();
  std::vector<std::string> rendered;
};

TEST_F(UListTest, BuildPlacesOneRendererPerItemInTheGridAndKeepsASpare) {
  struct Case {
    const char* name;
    // A pointer to the fixture's accessor, resolved against the running test in the loop below.
    UList* (UListTest::*list)();
    // Steps are size plus gap. In the grid the second column is at 120 + 10 = 130 and the third
    // item wraps to y = 40 + 5 = 45; the row list fills downward first, so its third item starts a
    // new column at x = 120.
    std::vector<rt::Point> places;
    // The size counts a gap after the last renderer too: 2 × 130 = 260 and 2 × 45 = 90 for the
    // grid.
    double width, height;
  };
  // Grid: renderers 120 × 40 with gaps 10 and 5; the row's render child makes them 30 high.
  const Case cases[] = {
      {"vertical, two per row", &UListTest::grid, {{0, 0}, {130, 0}, {0, 45}}, 260, 90},
      {"horizontal, two per column", &UListTest::row, {{0, 0}, {0, 30}, {120, 0}}, 240, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UList* l = (this->*c.list)();
    rendered.clear();
    l->setArray(names({"a", "b", "c"}));
    ASSERT_EQ(l->items().size(), 4u);
    for (size_t k = 0; k < 3; ++k) {
      const auto& r = l->items()[k];
      EXPECT_EQ(r->x(), c.places[k].x) << k;
      EXPECT_EQ(r->y(), c.places[k].y) << k;
      EXPECT_EQ(r->index, static_cast<int>(k));
      EXPECT_EQ(r->name(), "item" + std::to_string(k));
      EXPECT_EQ(r->parent(), l->itemContainer().get());
      EXPECT_EQ(r->data["name"].toString(), std::string(1, static_cast<char>('a' + k)));
    }
    EXPECT_EQ(l->items()[3]->parent(), nullptr);  // the spare is neither placed nor filled
    EXPECT_EQ(rendered, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(l->width(), c.width);
    EXPECT_EQ(l->height(), c.height);
    EXPECT_EQ(l->length(), 3);
  }
}

TEST_F(UListTest, NoneEmptiesTheListAndReleasesEveryRendererToThePool) {
  int released = 0;
  grid()->releaseHandler = ulvar::Handler([&](UItemRenderer*, rt::Value) { ++released; });
  grid()->setArray(names({"a", "b", "c"}));
  // A copy of the shared pointers, so the renderers can still be looked at once the list has let
  // go of them.
  auto before = grid()->items();
  grid()->setArray(rt::Value::null());
  EXPECT_EQ(grid()->length(), 0);
  EXPECT_TRUE(grid()->items().empty());
  EXPECT_EQ(released, 4);  // the spare included
  EXPECT_EQ(ulvar::LPoolFactory::getInstance().handedOut(), 0u);
  for (const auto& r : before) EXPECT_EQ(r->parent(), nullptr);
  // The next build takes the same renderers back, last given back first.
  grid()->setArray(names({"x"}));
  // The second build needs two renderers, one for x and one spare, and takes both from the four
  // released above.
  EXPECT_EQ(grid()->items()[0], before[3]);
  EXPECT_EQ(grid()->items()[1], before[2]);
  EXPECT_EQ(ulvar::LPoolFactory::getInstance().getPoolSize(cellClass()), 4);
}

TEST_F(UListTest, ClickSelectionSingleAndMulty) {
  std::vector<std::string> selects;
  int changed = 0;
  grid()->selectHandler = ulvar::Handler([&](UItemRenderer* r, rt::Value d) {
    // The sign is the renderer's state at the moment of the call; the spare has no data, so its
    // name reads as "undefined".
    selects.push_back(d["name"].toString() + (r->selected() ? "+" : "-"));
  });
  grid()->selectionChangedHandler = ulvar::Handler([&] { ++changed; });
  grid()->setArray(names({"a", "b", "c"}));
  tap(grid()->items()[1]);
  // Every renderer hears, the spare (no data) included.
  EXPECT_EQ(selects, (std::vector<std::string>{"a-", "b+", "c-", "undefined-"}));
  // In single selection a tap on the selected renderer leaves it selected, yet the change handler
  // still runs, which makes two calls.
  tap(grid()->items()[1]);
  EXPECT_TRUE(grid()->items()[1]->selected());
  EXPECT_EQ(changed, 2);
  ASSERT_EQ(grid()->getSelectionsData().size(), 1u);

  grid()->setSelectType(UList::MULTY);
  grid()->setArray(names({"a", "b", "c"}));  // a new array keeps no selection
  EXPECT_TRUE(grid()->getSelectionsData().empty());
  // In MULTY a tap toggles: 0 and 2 go on, 1 goes on and off again, which leaves a and c.
  for (int k : {0, 2, 1, 1}) tap(grid()->items()[k]);
  auto chosen = grid()->getSelectionsData();
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0]["name"].toString(), "a");
  EXPECT_EQ(chosen[1]["name"].toString(), "c");
}

TEST_F(UListTest, FilteredChildAndUnselectableListOnlyCallTheClickHandler) {
  int clicks = 0, changed = 0;
  std::shared_ptr<ulvar::ListClickEvent> last;
  grid()->clickHandler = ulvar::Handler([&](std::shared_ptr<ulvar::ListClickEvent> e) {
    ++clicks;
    last = e;
  });
  grid()->selectionChangedHandler = ulvar::Handler([&] { ++changed; });
  // A tap on a child named here still reaches the click handler but does not select the renderer.
  grid()->clickFilter = {"box_mark"};
  grid()->setArray(names({"a", "b"}));
  frame();  // the mark's fill
  auto r = grid()->items()[0];
  tap(r, 100, 15);  // on box_mark
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->currentTarget, r);
  // `target` is the child that was hit, while `currentTarget` is the renderer around it.
  EXPECT_EQ(last->target.get(), static_cast<CellItemUI*>(r.get())->box_mark);
  EXPECT_FALSE(r->selected());
  EXPECT_EQ(changed, 0);
  tap(r);  // elsewhere on it: selects
  EXPECT_TRUE(r->selected());
  EXPECT_EQ(changed, 1);

  grid()->setSelectable(false);
  tap(grid()->items()[1]);
  // The three clicks are the one on the mark, the one that selected, and this one on a list that
  // can't select.
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(grid()->items()[1]->selected());
  EXPECT_EQ(changed, 1);
}

TEST_F(UListTest, LeavingTheStageGivesEverythingBackUnlessToldNotTo) {
  grid()->setArray(names({"a", "b"}));
  // Must be set before the view leaves the stage, since that is when the renderers are given back.
  row()->setIsAutoRemoveItems(false);
  row()->setArray(names({"a", "b"}));
  main->removeChild(view.get());
  EXPECT_TRUE(grid()->items().empty());
  EXPECT_EQ(grid()->length(), 0);
  EXPECT_EQ(row()->items().size(), 3u);
  EXPECT_EQ(row()->length(), 2);
  // Dropped off the stage, a list that kept its renderers lets them go with it, not into the pool for good.
  std::vector<std::weak_ptr<UItemRenderer>> kept(row()->items().begin(), row()->items().end());
  view.reset();
  for (const auto& r : kept) EXPECT_TRUE(r.expired());
  // The row's three renderers were destroyed, not returned, and the pool does not count them as
  // handed out.
  EXPECT_EQ(ulvar::LPoolFactory::getInstance().handedOut(), 0u);
}

TEST_F(UListTest, ClipFollowsTheGridTextOnlyWithIsLimitView) {
  row()->setArray(names({"a", "b", "c"}));
  frame();
  ASSERT_TRUE(row()->scrollRect());
  // The three renderers take up only 60 in height, so the clip's 110 does not come from the
  // content.
  EXPECT_EQ(*row()->scrollRect(), (rt::Rect{0, 0, 240, 110}));
  row()->setIsLimitView(false);
  EXPECT_FALSE(row()->scrollRect());
  grid()->setArray(names({"a"}));
  frame();
  EXPECT_FALSE(grid()->scrollRect());
}

TEST_F(UListTest, SelfRepeatListBuildsOnceBeforeTheNextFrame) {
  ulvar::USelfRepeatList* stars = view->list_stars;
  stars->setSelfRepeatNum(2);
  // Setting the count only asks for a build; the frame below does it once, with the last value,
  // giving 3 renderers and a spare.
  stars->setSelfRepeatNum(3);
  EXPECT_TRUE(stars->items().empty());
  frame();
  ASSERT_EQ(stars->items().size(), 4u);
  EXPECT_EQ(stars->items()[2]->data["index"].toInt32(), 2);
  EXPECT_EQ(stars->items()[2]->x(), 240);
  stars->setSelfRepeatNum(0);
  frame();
  EXPECT_TRUE(stars->items().empty());
  EXPECT_EQ(ulvar::LPoolFactory::getInstance().handedOut(), 0u);
}

TEST_F(UListTest, ListBaseSettingsAndDataSource) {
  UList fresh;
  EXPECT_EQ(fresh.length(), 0);
  grid()->setDataSource(names({"a", "b"}));
  EXPECT_EQ(grid()->items().size(), 3u);
  // A grid setting waits for the next array.
  grid()->setRepeatX(1);
  frame();
  // Still beside the first renderer: neither the setting nor a frame lays the grid out again.
  EXPECT_EQ(grid()->items()[1]->y(), 0);
  // Handing the list its own array back is enough to rebuild it, now with one column.
  grid()->setArray(grid()->array());
  EXPECT_EQ(grid()->items()[1]->y(), 45);
}

TEST_F(UListTest, RendererTakesTheClosestWholePixelAndMarksItsRecord) {
  auto r = ulvar::make<UItemRenderer>();
  // Halves go up, not away from zero: -2.5 becomes -2, where std::round would give -3.
  for (auto [set, got] : {std::pair{10.5, 11.0}, {-2.5, -2.0}, {7.49, 7.0}}) {
    r->setX(set);
    EXPECT_EQ(r->x(), got) << set;
  }
  r->setSelected(true);
  auto vo = std::make_shared<ulvar::LItemVo>();
  r->setItemVo(vo);
  // Going to false and then to true guarantees a change of state while the record is attached.
  r->setSelected(false);
  r->setSelected(true);
  EXPECT_TRUE(vo->selected);
  r->setItemVo(nullptr);
  r->setSelected(false);
  // The detached record keeps its mark, since the renderer no longer writes to it.
  EXPECT_TRUE(vo->selected);
}

TEST_F(UListTest, ARenderCallbackThatSetsTheDataAgainEndsTheOldPass) {
  struct Case {
    const char* name;
    std::vector<const char*> first, second;
  };
  const Case cases[] = {
      {"load more", {"a", "b", "c"}, {"d", "e", "f", "g", "h"}},
      {"fewer", {"a", "b", "c", "d", "e"}, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UList* l = grid();
    // An empty array renders nothing, so the previous case's callback, which refers to that pass's
    // locals, is not run before it is replaced.
    l->setArray(rt::Value::array());
    bool again = true;
    rendered.clear();
    l->renderHandler = ulvar::Handler([&](CellItemUI* r, rt::Value d) {
      r->label_name->setText(d["name"].toString());
      rendered.push_back(d["name"].toString());
      if (!again) return;
      // Cleared before the nested `setArray`, which runs this callback again; otherwise it would
      // reload without end.
      again = false;
      rt::Value next = rt::Value::array();
      for (const char* n : c.second) next.push(rt::Value::object({{"name", n}}));
      l->setArray(next);
    });
    rt::Value first = rt::Value::array();
    for (const char* n : c.first) first.push(rt::Value::object({{"name", n}}));
    l->setArray(first);
    // The first renderer, then every renderer of the new build once; the old pass goes no further.
    std::vector<std::string> expected{c.first[0]};
    for (const char* n : c.second) expected.push_back(n);
    // For "load more" this is a, d, e, f, g, h: b and c of the first array are never rendered.
    EXPECT_EQ(rendered, expected);
    ASSERT_GE(l->items().size(), c.second.size());
    for (size_t k = 0; k < c.second.size(); ++k) EXPECT_EQ(l->items()[k]->data["name"].toString(), c.second[k]);
  }
}

TEST_F(UListTest, CountsFromOutsideAreKeptInBounds) {
  // A grid of no columns would divide by zero: below 1 counts as 1.
  grid()->setRepeatX(0);
  grid()->setRepeatY(-3);
  EXPECT_EQ(grid()->repeatX(), 1);
  EXPECT_EQ(grid()->repeatY(), 1);
  grid()->setArray(names({"a", "b"}));
  // With one column the second renderer stands one step below the first, its height plus the gap
  // of 5.
  EXPECT_EQ(grid()->items()[1]->y(), grid()->items()[0]->height() + 5);

  // A star count straight from a server record: a bad one builds a bounded row.
  auto* stars = view->list_stars;
  struct Case {
    int set, kept;
  };
  // Negative counts become 0 and huge ones stop at the list's own limit, so the frame never tries
  // to build two thousand million renderers.
  for (const Case& c : {Case{3, 3}, Case{-7, 0}, Case{2147483647, ulvar::USelfRepeatList::kMaxRepeatNum}}) {
    stars->setSelfRepeatNum(c.set);
    frame();
    EXPECT_EQ(stars->selfRepeatNum(), c.kept) << c.set;
    EXPECT_EQ(stars->length(), c.kept) << c.set;
  }
}

}  // namespace
