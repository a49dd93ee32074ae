// A layout of every picture tag, built headless from the placeholder packages and written as a screenshot.
#include <gtest/gtest.h>

#include <cmath>

#include "BuildSettings.h"
#include "KitFixture.h"
#include "layouts/ulvar/tests/PicturesUI.h"
#include "runtime/assets/ClassDomain.h"
#include "support/Screens.h"
#include "ulvar/MConfig.h"

namespace {

class PicturesViewTest : public kittest::KitFixture {
protected:
  PicturesViewTest() {
    loadPackage(std::string(build::binaryDir) + "/assets/public.pkg");
    // Layouts name image packages relative to the build's asset folder.
    ulvar::MConfig::resPath = std::string(build::binaryDir) + "/";
  }
};

}  // namespace

TEST_F(PicturesViewTest, EveryPictureTagBuildsFromThePlaceholderPackages) {
  stage->setColor(0x1B2430);
  auto view = ulvar::make<ulvar::tests::PicturesUI>();
  main->addChild(view);
  for (int i = 0; i < 40; ++i) frame();

  // Images: a class picture at its own size, a nine-sliced panel, a mirrored copy, an image package.
  ASSERT_NE(view->image_head->bitmapData(), nullptr);
  EXPECT_EQ(view->image_head->width(), 96);
  EXPECT_EQ(view->image_panel->bitmap().shownFrames().at(0)->width(), 300);
  EXPECT_NE(view->image_head_mirrored->bitmapData(), view->image_head->bitmapData());
  ASSERT_NE(view->image_role->bitmapData(), nullptr);
  EXPECT_EQ(view->image_role->width(), 100);
  EXPECT_EQ(view->image_role_small->bitmap().width(), 48);

  // Clips: the frame from the layout once the frames arrived; one past the end shows the first.
  EXPECT_EQ(view->clip_digit->totalFrame(), 10);
  EXPECT_EQ(view->clip_digit->frame(), 7);
  EXPECT_EQ(view->clip_digit_past_end->frame(), 0);
  EXPECT_EQ(view->clip_star->totalFrame(), 12);
  EXPECT_EQ(view->clip_star->mc()->currentFrame(), 6);
  EXPECT_TRUE(view->clip_star_playing->isPlaying());

  // Bars: the windows of the layout's values.
  EXPECT_EQ(view->bar_half->window().width, 120);
  EXPECT_EQ(view->bar_left->window().x, 180 - 54);
  EXPECT_TRUE(std::isnan(view->bar_nan->value()));
  EXPECT_EQ(view->bar_nan->window().width, 0);
  EXPECT_EQ(view->bar_up->window().y, 120);
  EXPECT_EQ(view->bar_down->window().height, 96);
  EXPECT_EQ(view->bar_no_back->back().parent(), nullptr);

  ASSERT_FALSE(screens::save(*stage, "kit-pictures-images-clips-and-progress-bars").empty());
}
