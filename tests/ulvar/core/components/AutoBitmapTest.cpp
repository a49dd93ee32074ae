// The picture display: whole-pixel positions, frame index clamping, one resize per render, owned copies.
#include <gtest/gtest.h>

#include "../../PictureFixture.h"
#include "ulvar/App.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/managers/RenderManager.h"

namespace {

// The picture is never put on the stage, so these tests rely on frame() alone to run its delayed
// updates.
class AutoBitmapTest : public kittest::KitFixture {
protected:
  std::shared_ptr<ulvar::AutoBitmap> ab = std::make_shared<ulvar::AutoBitmap>();
};

}  // namespace

TEST_F(AutoBitmapTest, PositionsShowOnTheClosestWholePixel) {
  struct Case {
    double set, shown;
  };
  // The value set is kept as it is, and only the base class's position is rounded. Halves go up,
  // not away from zero: 10.5 shows at 11 but -10.5 at -10.
  for (const Case& c : {Case{10.5, 11}, Case{-10.5, -10}, Case{3.49, 3}}) {
    ab->setX(c.set);
    ab->setY(c.set);
    EXPECT_EQ(ab->x(), c.set);
    EXPECT_EQ(ab->DisplayObject::x(), c.shown) << c.set;
    EXPECT_EQ(ab->DisplayObject::y(), c.shown) << c.set;
  }
}

TEST_F(AutoBitmapTest, AnIndexPastTheFramesShowsTheFirst) {
  std::vector<rt::BitmapDataPtr> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(kittest::solid(4, 4, 0xFF000000u | uint32_t(i)));
  ab->setClips(frames);
  // Set before a frame has run since the list was given. The loop further down has no frame()
  // between setting and checking, so there the change must show at once.
  ab->setIndex(7);
  frame();
  EXPECT_EQ(ab->index(), 0);
  EXPECT_EQ(ab->bitmapData(), frames[0]);
  for (int n : {4, -1, 2}) {
    ab->setIndex(n);
    const int want = n == -1 ? 0 : n;
    EXPECT_EQ(ab->index(), want) << n;
    EXPECT_EQ(ab->bitmapData(), frames[want]) << n;
  }
}

TEST_F(AutoBitmapTest, SizeChangesInOneTurnCostOneResize) {
  auto pic = kittest::solid(60, 20, 0xFF336699);
  ab->setBitmap(pic);
  ab->setSizeGrid(ulvar::SizeGrid{4, 4, 4, 4});
  frame();
  ab->setWidth(100);
  ab->setWidth(120);
  // Both widths share one waiting render call, and the frame after it uses the last value, 120.
  EXPECT_EQ(ulvar::App::render().pendingCount(), 1u);
  frame();
  ASSERT_EQ(ab->shownFrames().size(), 1u);
  // Holding the copy here keeps it alive, so its disposal can be checked after the picture has let
  // go of it.
  auto copy = ab->shownFrames()[0];
  EXPECT_EQ(copy->width(), 120);
  EXPECT_NE(copy, pic);
  // A new picture disposes the nine-sliced copy, never the source.
  ab->setBitmap(kittest::solid(10, 10, 0xFF000000));
  EXPECT_TRUE(copy->disposed());
  EXPECT_FALSE(pic->disposed());
}

TEST_F(AutoBitmapTest, ASizePastTheWholeNumbersWrapsAsAWholeNumberField) {
  ab->setBitmap(kittest::solid(60, 20, 0xFF336699));
  ab->setSizeGrid(ulvar::SizeGrid{4, 4, 4, 4});
  // The size is kept modulo 2^32, which leaves 100 here.
  ab->setWidth(4294967296.0 + 100);  // 2^32 + 100
  frame();
  ASSERT_EQ(ab->shownFrames().size(), 1u);
  EXPECT_EQ(ab->shownFrames()[0]->width(), 100);
}

TEST_F(AutoBitmapTest, AnEmptyListKeepsAnUnslicedPictureOnScreen) {
  auto pic = kittest::solid(8, 8, 0xFFFFFFFF);
  ab->setBitmap(pic);
  frame();
  // An empty list leaves the picture showing, whereas a null bitmap clears it. Neither disposes
  // the source, which belongs to the caller.
  ab->setClips({});
  EXPECT_EQ(ab->bitmapData(), pic);
  ab->setBitmap(nullptr);
  EXPECT_EQ(ab->bitmapData(), nullptr);
  EXPECT_FALSE(pic->disposed());
}
