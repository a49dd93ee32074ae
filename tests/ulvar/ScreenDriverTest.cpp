// The screen driver finds controls by var path and reaches them only as a pointer would.
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

#include "KitFixture.h"
#include "layouts/ulvar/tests/DriverUI.h"
#include "runtime/display/MouseEvent.h"

namespace {

// The base fixture has already set up the application when these members are created, so the view
// can be made as a member. The driver works on the fixture's own stage and loop.
class ScreenDriverTest : public kittest::KitFixture {
protected:
  ScreenDriverTest() {
    main->addChild(view);
    frame();
  }
  std::shared_ptr<ulvar::tests::DriverUI> view = ulvar::make<ulvar::tests::DriverUI>();
  screens::ScreenDriver driver{*stage, loop};
};

}  // namespace

TEST_F(ScreenDriverTest, FindsControlsByVarPath) {
  struct Case {
    const char* path;
    ulvar::Component* expected;
  };
  // Both items contain a label_badge. Without an index the first match is taken, [1] is the
  // second, and [2] runs past the end and gives null. A dotted path searches only inside the
  // control before the dot, so label_open is not found under item_first.
  const Case cases[] = {
      {"label_open", view->label_open},
      {"box_row.item_second", view->item_second},
      {"item_second.label_badge", view->item_second->label_badge},
      {"label_badge", view->item_first->label_badge},
      {"label_badge[1]", view->item_second->label_badge},
      {"label_badge[2]", nullptr},
      {"item_first.label_open", nullptr},
      {"no_such_var", nullptr},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.path);
    EXPECT_EQ(driver.find(tc.path), tc.expected);
  }
  EXPECT_EQ(driver.text("item_second.label_badge"), "徽章 Badge");
}

TEST_F(ScreenDriverTest, TapsReachOnlyWhatThePointerReaches) {
  struct Case {
    const char* path;
    bool reached;
  };
  const Case cases[] = {
      {"label_open", true},
      {"item_first.label_badge", true},
      {"label_covered", false},  // a box with a background lies over it
      {"label_off", false},      // disabled controls take no pointer input
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.path);
    int clicks = 0;
    ulvar::Component& c = driver.get(tc.path);
    auto id = c.addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++clicks; });
    // The tap's return value and the click count are checked separately: the driver must not claim
    // a hit that the control never heard.
    EXPECT_EQ(driver.tap(tc.path), tc.reached);
    EXPECT_EQ(clicks, tc.reached ? 1 : 0);
    // The listener holds a reference to clicks, which ends with this round of the loop.
    c.removeEventListener(rt::MouseEvent::CLICK, id);
  }
  int coverClicks = 0;
  view->box_cover->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++coverClicks; });
  driver.tap("label_covered");
  EXPECT_EQ(coverClicks, 1);  // the tap went to what covers the label
}

TEST_F(ScreenDriverTest, DragMovesThePointerFrameByFrameAndScreenshotsAreWritten) {
  std::vector<double> xs;
  // Records the stage position of each move that the label's text field hears, in order, so the
  // last entry shows where the drag ended.
  view->label_open->textField().addEventListener(rt::MouseEvent::MOUSE_MOVE, [&](rt::Event& e) {
    xs.push_back(static_cast<rt::MouseEvent&>(e).stageX);
  });
  const double t0 = loop.now();
  rt::Point start = driver.centreOf("label_open");
  driver.drag("label_open", 40, 0, 4);
  // Four steps must take more than four frames of virtual time, about 133 ms at 30 fps; a drag
  // that jumped within one frame would fail here.
  EXPECT_GT(loop.now() - t0, 4 * 1000.0 / 30);
  ASSERT_GE(xs.size(), 4u);
  EXPECT_DOUBLE_EQ(xs.back(), start.x + 40);
  EXPECT_FALSE(stage->pointerPressed());
  EXPECT_FALSE(driver.screenshot("driver_labels_covered_disabled_open").empty());
}
