// The progress bar's window for each axis, end and grid, and the value's clamping and change events.
#include <gtest/gtest.h>

#include <cmath>

#include "../../PictureFixture.h"
#include "ulvar/core/components/UProgressBar.h"

using ulvar::UProgressBar;

namespace {

// Puts progress bars on the kit's stage and checks which part of the skin they show, how they
// store their value and where the back and label go. The constructor defines a package with the
// bar picture and its "$back" companion, so that bars made later find both by name. The helper
// sizes a bar and adds it to the stage. Tests run frame() before they read layout, while the value
// and its change events are checked straight after the setter.
class UProgressBarTest : public kittest::KitFixture {
protected:
  UProgressBarTest() {
    kittest::PackageSpec spec;
    spec.bitmaps = {{"png.bartest.bar", kittest::solid(200, 20, 0xFF30C030)},
                    {"png.bartest.bar$back", kittest::solid(200, 20, 0xFF202020)}};
    spec.define("bartest.pkg");
  }
  std::shared_ptr<UProgressBar> bar(double w, double h) {
    auto b = ulvar::make<UProgressBar>("png.bartest.bar");
    b->setWidth(w);
    b->setHeight(h);
    main->addChild(b);
    return b;
  }
};

}  // namespace

TEST_F(UProgressBarTest, TheWindowFollowsValueAxisEndAndGrid) {
  struct Case {
    const char* name;
    double w, h;
    const char* direction;
    const char* orientation;
    const char* grid;  // null: none
    double value;
    rt::Rect want;
  };
  // The grid reads left, top, right, bottom; its insets come off first and the value scales the
  // rest. "0,0,60,0" at 0.5 leaves 200 - 60 = 140, shows 70 of it, and toleft starts at 140 - 70 =
  // 70. A partial pixel is dropped: 150 * 0.99 = 148.5 gives 148. The last inset is 2^32 + 10 and
  // wraps to 10.
  const Case cases[] = {
      {"half toright", 200, 20, "horizontal", "toright", nullptr, 0.5, {0, 0, 100, 20}},
      {"half toleft", 200, 20, "horizontal", "toleft", nullptr, 0.5, {100, 0, 100, 20}},
      {"totop on a row is toleft", 200, 20, "horizontal", "totop", nullptr, 0.25, {150, 0, 50, 20}},
      {"right card full", 200, 20, "horizontal", "toleft", "0,0,60,0", 1, {0, 0, 140, 20}},
      {"right card half", 200, 20, "horizontal", "toleft", "0,0,60,0", 0.5, {70, 0, 70, 20}},
      {"left card starts at 60", 200, 20, "horizontal", "toright", "60,0,0,0", 0.5, {60, 0, 70, 20}},
      {"grid top and bottom", 200, 20, "horizontal", "toright", "2,3,2,5", 1, {2, 3, 196, 12}},
      {"cut not rounded", 150, 20, "horizontal", "toright", nullptr, 0.99, {0, 0, 148, 20}},
      {"column totop", 20, 100, "vertical", "totop", nullptr, 0.25, {0, 75, 20, 25}},
      {"column tobottom", 20, 100, "vertical", "tobottom", nullptr, 0.25, {0, 0, 20, 25}},
      {"toright on a column is tobottom", 20, 100, "vertical", "toright", nullptr, 0.5, {0, 0, 20, 50}},
      {"column with grid", 20, 100, "vertical", "totop", "1,10,1,10", 0.5, {1, 50, 18, 40}},
      {"not a number is empty", 200, 20, "horizontal", "toright", nullptr, NAN, {0, 0, 0, 20}},
      {"an inset past the whole numbers wraps", 200, 20, "horizontal", "toright", "4294967306,0,0,0", 1,
       {10, 0, 190, 20}},
  };
  for (const Case& c : cases) {
    auto b = bar(c.w, c.h);
    b->setDirection(c.direction);
    b->setOrientation(c.orientation);
    if (c.grid) b->setSizeGrid(c.grid);
    b->setValue(c.value);
    frame();
    const rt::Rect& got = b->window();
    EXPECT_EQ(got.x, c.want.x) << c.name;
    EXPECT_EQ(got.y, c.want.y) << c.name;
    EXPECT_EQ(got.width, c.want.width) << c.name;
    EXPECT_EQ(got.height, c.want.height) << c.name;
    // The shown part stays where it lies in the picture.
    EXPECT_EQ(b->bar().x(), c.want.x) << c.name;
    // This has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(b->bar().scrollRect().has_value()) << c.name;
    EXPECT_EQ(b->bar().scrollRect()->width, c.want.width) << c.name;
  }
}

TEST_F(UProgressBarTest, ValuesAreClampedAndOnlyNewOnesAreTold) {
  auto b = bar(200, 20);
  int changes = 0;
  b->addEventListener(UProgressBar::CHANGE, [&](rt::Event&) { ++changes; });
  // A new bar starts at 0.5, so the first case below is a real change.
  EXPECT_EQ(b->value(), 0.5);
  struct Case {
    double set, stored;
    int changes;
  };
  // The third column is a running total. The new value is compared before it is clamped: 1.5
  // against a stored 1 still raises an event, though 1 is stored again, while setting 1 itself
  // raises none.
  const Case cases[] = {{-3, 0, 1}, {7, 1, 2}, {1.5, 1, 3}, {1, 1, 3}, {0.25, 0.25, 4}};
  for (const Case& c : cases) {
    b->setValue(c.set);
    EXPECT_EQ(b->value(), c.stored) << c.set;
    EXPECT_EQ(changes, c.changes) << c.set;
  }
  b->setDataSource("0.75");
  EXPECT_EQ(b->value(), 0.75);
}

TEST_F(UProgressBarTest, TheBackPictureAndTheLabel) {
  auto b = bar(200, 20);
  frame();
  EXPECT_EQ(b->back().url(), "png.bartest.bar$back");
  ASSERT_NE(b->back().bitmapData(), nullptr);
  EXPECT_EQ(b->getChildIndex(&b->back()), 0);
  b->setHasBack(false);
  EXPECT_EQ(b->back().parent(), nullptr);
  b->setHasBack(true);
  // Turning the back on again must insert it at the bottom; appended, it would cover the bar.
  EXPECT_EQ(b->getChildIndex(&b->back()), 0);
  // A layout that turns the back off after naming the skin never asks for the back.
  auto plain = ulvar::make<ulvar::UProgressBar>();
  plain->setSkin("png.bartest.none");
  plain->setHasBack(false);
  frame();
  EXPECT_EQ(plain->back().url(), "");
  b->setLabel("50/100");
  frame();
  EXPECT_EQ(b->barLabel().text(), "50/100");
  EXPECT_EQ(b->barLabel().x(), (200 - b->barLabel().width()) * 0.5);
  // Only y is cut to a whole number, and towards zero: a label 19 high gives 0.5 - 2 = -1.5, which
  // becomes -1.
  EXPECT_EQ(b->barLabel().y(), std::trunc((20 - b->barLabel().height()) * 0.5 - 2));
}
