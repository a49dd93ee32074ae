/*
 * Checks the ground rules that the other controls build on: construction hooks, whole-pixel
 * geometry, measuring, and work put off until a frame runs. Objects come from make, which has them
 * constructed before a test touches them. A test then changes properties, calls frame() where
 * queued work has to run, and reads getters, listeners or stage pixels. Width and height can be
 * read without a frame, so the measuring and row tests leave it out. Where a parent or child
 * resizes, a second frame may be needed before the effect shows.
 */
#include "ulvar/core/components/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../KitFixture.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/Shape.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Container.h"
#include "ulvar/core/components/HBox.h"
#include "ulvar/core/events/UIEvent.h"

using ulvar::Box;
using ulvar::Component;
using ulvar::make;

namespace {

// Adds nothing itself: frame(), main and stage all come from the base fixture.
class ComponentTest : public kittest::KitFixture {};

/// A component of a fixed size, as a control with a skin would be.
std::shared_ptr<Component> sized(double w, double h) {
  auto c = make<Component>();
  c->setSize(w, h);
  return c;
}

// A plain display object, not a component: its size comes from what is drawn, and its position may
// keep a fraction, which the measuring cases rely on.
std::shared_ptr<rt::Shape> filled(double w, double h, uint32_t color = 0xFF0000) {
  auto s = std::make_shared<rt::Shape>();
  s->graphics().beginFill(color);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

// Records the hooks in call order. They have to run once the whole object exists: called from the
// Component constructor, virtual calls would not reach these overrides, and order and value would
// not be set yet.
struct Hooks : Component {
  // Borrowed from the test, so the vector must live at least until the last hook has run.
  std::vector<std::string>* order;
  std::string value = "field set";  // in place before the first hook
  explicit Hooks(std::vector<std::string>* o) : order(o) {}
  void preinitialize() override { order->push_back("preinitialize:" + value); }
  void createChildren() override { order->push_back("createChildren"); }
  void initialize() override { order->push_back("initialize"); }
};

struct SizeCounter : Component {
  int changes = 0;
  void changeSize() override {
    ++changes;
    // Handing on to the base keeps the normal size update going while it is counted.
    Component::changeSize();
  }
};

}  // namespace

TEST_F(ComponentTest, ConstructionRunsTheThreeHooksInOrderBeforeTheCreatorGetsIt) {
  std::vector<std::string> order;
  auto c = make<Hooks>(&order);
  // The text after the colon proves that the derived field was set before preinitialize read it.
  // The list is full right after make, so construction needs no frame.
  EXPECT_EQ(order, (std::vector<std::string>{"preinitialize:field set", "createChildren", "initialize"}));
  c->construct();  // once only
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(ComponentTest, PositionAndSizeAreWholePixels) {
  struct Case {
    const char* name;
    double x, y, w, h;
    double rx, ry, rw, rh;
  };
  // Cutting drops the fraction and does not round down: -3.7 becomes -3 where a floor would give
  // -4. The getters are read without a frame, so the cut values hold at once.
  const Case cases[] = {
      {"fractions are cut", 10.7, 3.2, 92.5, 40.9, 10, 3, 92, 40},
      {"negative values are cut toward zero", -3.7, -0.5, 10, 10, -3, 0, 10, 10},
      {"whole values stay", 217, 8, 640, 960, 217, 8, 640, 960},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto c = make<Component>();
    c->setPosition(tc.x, tc.y);
    c->setSize(tc.w, tc.h);
    EXPECT_EQ(c->x(), tc.rx);
    EXPECT_EQ(c->y(), tc.ry);
    EXPECT_EQ(c->width(), tc.rw);
    EXPECT_EQ(c->height(), tc.rh);
  }
}

// No frame runs between building and reading, so width() and height() have to work out the extent
// of the children on demand.
TEST_F(ComponentTest, MeasuringCases) {
  struct Case {
    const char* name;
    std::function<void(Component&)> build;
    double width, height;
  };
  const Case cases[] = {
      {"no child measures 0", [](Component&) {}, 0, 0},
      {"the right edge of the rightmost visible child",
       [](Component& c) {
         auto a = filled(30, 10);
         a->setX(100);
         c.addChild(a);
         auto b = filled(50, 25);
         b->setX(20);
         // The lowest edge decides the height: a ends at 10 and b at 5.5 + 25 = 30.5, which is cut
         // to 30. Across, b is the wider child but ends at 20 + 50 = 70, while a ends at 100 + 30
         // = 130.
         b->setY(5.5);
         c.addChild(b);
       },
       130, 30},
      {"hidden children do not count",
       [](Component& c) {
         auto a = filled(30, 10);
         a->setX(100);
         // Counted, this child would make the width 130; left out, the other one gives 40.
         a->setVisible(false);
         c.addChild(a);
         c.addChild(filled(40, 12));
       },
       40, 12},
      {"a child's width is scaled by its scale",
       [](Component& c) {
         auto a = sized(40, 10);
         a->setX(10);
         // The scale stretches the child's size but not its offset: 10 + 40 * 2 = 90 across and 10
         // * 2 = 20 down.
         a->setScale(2);
         c.addChild(a);
       },
       90, 20},
      {"a set width wins over the children",
       [](Component& c) {
         c.addChild(filled(300, 300));
         c.setSize(50, 60);
       },
       50, 60},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto c = make<Component>();
    tc.build(*c);
    EXPECT_EQ(c->width(), tc.width);
    EXPECT_EQ(c->height(), tc.height);
  }
}

// Four setters fall into one frame and must be merged into one update, or a listener would redo
// its work for each setter.
TEST_F(ComponentTest, SizeScaleAndBackgroundInOneFrameGiveOneSizeUpdateAndOneResize) {
  auto c = make<SizeCounter>();
  int resizes = 0;
  c->addEventListener(ulvar::UIEvent::RESIZE, [&](rt::Event&) { ++resizes; });
  c->setWidth(100);
  c->setHeight(50);
  c->setScale(2);
  c->setBackGroud(true);
  // Nothing may have run yet: the setters only queue the update.
  EXPECT_EQ(c->changes, 0);
  frame();
  EXPECT_EQ(c->changes, 1);
  EXPECT_EQ(resizes, 1);
  // The view rectangle is in the component's own coordinates, so the scale of 2 does not turn 100
  // by 50 into 200 by 100.
  EXPECT_EQ(c->viewRect(), (rt::Rect{0, 0, 100, 50}));
}

TEST_F(ComponentTest, MoveIsSentOncePerFrameOnlyToListeners) {
  auto c = make<Component>();
  int moves = 0;
  c->addEventListener(ulvar::UIEvent::MOVE, [&](rt::Event& e) {
    EXPECT_FALSE(e.bubbles());
    ++moves;
  });
  // Three calls change the position, yet one event follows, when the final place 3, 4 is known.
  c->setX(1);
  c->setY(2);
  c->setPosition(3, 4);
  frame();
  EXPECT_EQ(moves, 1);
  // A frame without a move sends nothing, so the queued notice must not repeat itself.
  frame();
  EXPECT_EQ(moves, 1);
}

TEST_F(ComponentTest, BackgroundMakesAnEmptyCornerTakeTouches) {
  auto box = make<Box>();
  // The box spans 50 to 250 across and 50 to 150 down, so the point 240, 140 lies inside it near
  // the far corner.
  box->setSize(200, 100);
  box->setPosition(50, 50);
  main->addChild(box);
  frame();
  EXPECT_NE(stage->hitTarget(240, 140), box.get());
  box->setBackGroud(true);
  frame();
  EXPECT_EQ(stage->hitTarget(240, 140), box.get());
  // The fill is invisible.
  stage->draw();
  EXPECT_EQ(stage->pixelAt(240, 140) & 0xFFFFFF, 0u);
}

TEST_F(ComponentTest, LimitViewClipsToTheSizeOfTheLatestUpdate) {
  auto c = make<Component>();
  c->setSize(100, 50);
  auto child = filled(40, 20, 0x00FF00);
  // The child covers 90 to 130 while the component is 100 wide, so x = 95 lies inside the clip and
  // x = 105 outside it.
  child->setX(90);
  c->addChild(child);
  c->setIsLimitView(true);
  main->addChild(c);
  stage->draw();
  EXPECT_EQ(stage->pixelAt(95, 10) & 0xFFFFFF, 0u);  // the size update has not run: nothing shows
  frame();
  stage->draw();
  EXPECT_EQ(stage->pixelAt(95, 10) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(stage->pixelAt(105, 10) & 0xFFFFFF, 0u);
  // Lifting the limit shows at the next draw with no frame in between, unlike the clip's size,
  // which waits for the size update.
  c->setIsLimitView(false);
  stage->draw();
  EXPECT_EQ(stage->pixelAt(105, 10) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(ComponentTest, DisablingTwiceOverLeavesNoColourMatrixFilter) {
  auto c = make<Box>();
  // Disabling adds a filter to these two, giving 3. Enabling removes by type, so the colour matrix
  // filter set here goes as well and just the glow is left.
  c->setFilters({std::make_shared<rt::ColorMatrixFilter>(), std::make_shared<rt::GlowFilter>()});
  c->setDisabled(true);
  EXPECT_TRUE(c->mouseEnabled());  // it still takes its taps
  EXPECT_FALSE(c->mouseChildren());
  EXPECT_EQ(c->filters().size(), 3u);
  c->setDisabled(false);
  EXPECT_TRUE(c->mouseEnabled());
  EXPECT_TRUE(c->mouseChildren());  // a box's wanted child touches come back
  ASSERT_EQ(c->filters().size(), 1u);
  EXPECT_NE(dynamic_cast<rt::GlowFilter*>(c->filters()[0].get()), nullptr);
}

TEST_F(ComponentTest, BoxHandsDataToChildrenByName) {
  auto box = make<Box>();
  auto label = make<Component>();
  label->setName("label_a");
  box->addChild(label);
  // The keys are matched against child names. "other" matches none and is passed over without an
  // error.
  rt::Value data = rt::Value::object({{"label_a", rt::Value::object({{"x", 12.9}})}, {"other", 1}, {"x", 50}});
  box->setDataSource(data);
  EXPECT_EQ(box->dataSource(), data);
  EXPECT_EQ(label->x(), 12);  // a plain component sets its own properties from the keys
  EXPECT_EQ(box->x(), 0);     // the box's own properties are not set from it
}

TEST_F(ComponentTest, RemoveFromContainerRunsTheHandlerWithOrWithoutAParent) {
  int removed = 0;
  struct Counter {
    int* n;
    void hit() { ++*n; }
  } counter{&removed};
  // The handler is given the address of counter, which is declared before c and so outlives it.
  auto c = make<Component>();
  c->setRemoveHandler(ulvar::Handler(&counter, &Counter::hit));
  c->removeFromContainer();
  EXPECT_EQ(removed, 1);
  // The handler is kept after its first run, so leaving a real parent takes the count from 1 to 2.
  main->addChild(c);
  c->removeFromContainer();
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(removed, 2);
}

TEST_F(ComponentTest, BoxChildOrderOperations) {
  auto box = make<Box>();
  auto a = make<Component>(), b = make<Component>(), c = make<Component>();
  box->addElements({a, b, c});
  // a is already a child, so this moves it instead of adding it twice: a, b, c becomes b, c, a,
  // and the next step brings it back to the front.
  box->insertAbove(a, c.get());
  EXPECT_EQ(box->children(), (std::vector<rt::DisplayObjectPtr>{b, c, a}));
  box->insertBelow(a, b.get());
  EXPECT_EQ(box->children(), (std::vector<rt::DisplayObjectPtr>{a, b, c}));
  // The argument names the child to keep, not one to remove.
  box->removeAllChild(b.get());
  EXPECT_EQ(box->children(), (std::vector<rt::DisplayObjectPtr>{b}));
  box->addElement(a, 7.5, 8);
  EXPECT_EQ(a->x(), 7);
  box->removeAll();
  EXPECT_EQ(box->numChildren(), 0);
}

TEST_F(ComponentTest, AnchoringCases) {
  struct Case {
    const char* name;
    double parentWidth;
    double width;  // set before anchoring; 0 leaves it unset
    std::function<void(ulvar::Container&)> anchor;
    double x, resultWidth;
  };
  // Worked out from the parent's width: stretched, 300 - 10 - 20 = 270; centred, (640 - 200) / 2 =
  // 220; with an offset of -20, 220 - 20 = 200 and left is ignored; from the right edge, 300 - 30
  // - 100 = 170.
  const Case cases[] = {
      {"left and right stretch", 300, 0,
       [](ulvar::Container& c) {
         c.setLeft(10);
         c.setRight(20);
       },
       10, 270},
      {"centerX centres", 640, 200, [](ulvar::Container& c) { c.setCenterX(0); }, 220, 200},
      {"centerX wins over left", 640, 200,
       [](ulvar::Container& c) {
         c.setLeft(5);
         c.setCenterX(-20);
       },
       200, 200},
      {"right alone keeps the width", 300, 100, [](ulvar::Container& c) { c.setRight(30); }, 170, 100},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto parent = make<Box>();
    parent->setSize(tc.parentWidth, 400);
    auto c = make<ulvar::Container>();
    if (tc.width) c->setSize(tc.width, 50);
    tc.anchor(*c);
    // The anchors are set before there is a parent to measure against, so they have to take effect
    // once the container has been added and a frame has run.
    parent->addChild(c);
    frame();
    EXPECT_EQ(c->x(), tc.x);
    EXPECT_EQ(c->width(), tc.resultWidth);
  }
}

TEST_F(ComponentTest, ContainerFollowsItsParentsResizeUntilRemoved) {
  auto parent = make<Box>();
  parent->setSize(300, 100);
  auto c = make<ulvar::Container>();
  c->setLeft(10);
  c->setRight(10);
  parent->addChild(c);
  frame();
  EXPECT_EQ(c->width(), 280);
  parent->setWidth(500);
  frame();  // the parent's size update sends "resize", which queues the anchoring
  frame();
  EXPECT_EQ(c->width(), 480);
  parent->removeChild(c.get());
  parent->setWidth(200);
  // The same two-frame wait that let the earlier change through: a container still following would
  // have shrunk to 200 - 10 - 10 = 180 by the end of it.
  frame();
  frame();
  EXPECT_EQ(c->width(), 480);
}

TEST_F(ComponentTest, HBoxCases) {
  struct Case {
    const char* name;
    int space;
    const char* align;
    std::vector<std::pair<double, double>> sizes;
    std::vector<std::pair<double, double>> positions;
    double width;
  };
  // Each x is the sum of the widths and gaps before it, as in 100 + 40 = 140. Align shifts y
  // against the tallest child: (40 - 20) / 2 = 10 for middle, 40 - 20 = 20 and 40 - 5 = 35 for
  // bottom.
  const Case cases[] = {
      {"a row with a gap", 40, "none", {{100, 40}, {50, 20}}, {{0, 0}, {140, 0}}, 190},
      {"middle centres on the tallest", 0, "middle", {{100, 40}, {50, 20}}, {{0, 0}, {100, 10}}, 150},
      {"bottom aligns the lower edges", 5, "bottom", {{10, 40}, {10, 20}, {10, 5}}, {{0, 0}, {15, 20}, {30, 35}}, 40},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto row = make<ulvar::HBox>();
    row->setSpace(tc.space);
    row->setAlign(tc.align);
    std::vector<std::shared_ptr<Component>> kids;
    for (auto [w, h] : tc.sizes) {
      kids.push_back(sized(w, h));
      row->addChild(kids.back());
    }
    row->addChild(filled(999, 1));  // not a component: skipped by the layout
    // Removed before the width is read, so the expected widths come from the components alone.
    row->removeChildAt(row->numChildren() - 1);
    EXPECT_EQ(row->width(), tc.width);  // measuring finishes the pending layout first
    // The positions are ready because reading the width ran the layout; this test calls no frame,
    // so the two checks cannot swap places.
    for (size_t i = 0; i < kids.size(); ++i) {
      EXPECT_EQ(kids[i]->x(), tc.positions[i].first) << i;
      EXPECT_EQ(kids[i]->y(), tc.positions[i].second) << i;
    }
  }
}

TEST_F(ComponentTest, HBoxLaysOutAgainWhenAChildResizes) {
  auto row = make<ulvar::HBox>();
  auto a = sized(10, 10), b = sized(10, 10);
  row->addChild(a);
  row->addChild(b);
  frame();
  EXPECT_EQ(b->x(), 10);
  a->setWidth(30);
  // Two frames leave room for the child's size update first and then for the layout it sets off.
  frame();
  frame();
  EXPECT_EQ(b->x(), 30);
}

TEST_F(ComponentTest, ToolTipSendsBubblingShowAndHideOnRollOverAndOut) {
  auto c = make<Box>();
  c->setSize(50, 50);
  // An empty box offers nothing to hit; the background lets the pointer find it.
  c->setBackGroud(true);
  main->addChild(c);
  frame();
  std::vector<std::string> seen;
  // Listening on the parent proves the bubbling. The cast relies on tip events being sent as
  // UIEvent, which carries the data.
  main->addEventListener(ulvar::UIEvent::SHOW_TIP, [&](rt::Event& e) {
    seen.push_back("show:" + static_cast<ulvar::UIEvent&>(e).data.toString());
  });
  main->addEventListener(ulvar::UIEvent::HIDE_TIP, [&](rt::Event& e) {
    seen.push_back("hide:" + static_cast<ulvar::UIEvent&>(e).data.toString());
  });
  stage->pointerMove(10, 10);
  EXPECT_TRUE(seen.empty());
  // The pointer has to leave first, since the tip is shown on entry: the next move inside is then
  // a new roll over, this time with a text set.
  stage->pointerMove(300, 300);
  c->setToolTip("hint");
  stage->pointerMove(10, 10);
  stage->pointerMove(300, 300);
  EXPECT_EQ(seen, (std::vector<std::string>{"show:hint", "hide:hint"}));
}
