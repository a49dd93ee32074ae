// The two-axis scroll box: content lengths from its children, free drags with overscroll, centring and clips.
#include "extendComponents/UTouchScrollBox.h"

#include <gtest/gtest.h>

#include "ulvar/KitFixture.h"

namespace {

using ulvar::UTouchScrollBox;

class UTouchScrollBoxTest : public kittest::KitFixture {
public:
  UTouchScrollBoxTest() {
    box->setSize(400, 300);
    box->setPosition(100, 100);
    content->setBackGroud(true);
    content->setSize(800, 600);
    box->addChild(content);
    main->addChild(box);
    frame();
  }
  void dragBy(double dx, double dy, int hold) {
    stage->pointerDown(300, 250);
    for (int i = 1; i <= 4; ++i) {
      stage->pointerMove(300 + dx * i / 4, 250 + dy * i / 4);
      frame();
    }
    for (int i = 0; i < hold; ++i) frame();
    stage->pointerUp(300 + dx, 250 + dy);
  }
  std::shared_ptr<UTouchScrollBox> box = ulvar::make<UTouchScrollBox>();
  std::shared_ptr<ulvar::Box> content = ulvar::make<ulvar::Box>();
};

TEST_F(UTouchScrollBoxTest, ChildrenSetTheContentAndBothAxesScrollFreely) {
  EXPECT_EQ(content->parent(), box->innerBox().get());
  EXPECT_EQ(box->horizontalEngine().maxLen(), 800);
  EXPECT_EQ(box->horizontalEngine().endLen(), 400);
  EXPECT_EQ(box->verticalEngine().maxLen(), 600);
  EXPECT_EQ(box->verticalEngine().endLen(), 300);

  dragBy(-130, -70, 3);  // held: no fling, no page snap
  loop.advance(500);
  EXPECT_EQ(box->innerBox()->x(), -130);
  EXPECT_EQ(box->innerBox()->y(), -70);
  EXPECT_TRUE(box->moved());

  dragBy(-600, 0, 0);  // past the end at half speed, then back on the bound
  loop.advance(2000);
  EXPECT_EQ(box->innerBox()->x(), -400);
  EXPECT_EQ(box->innerBox()->y(), -70);

  dragBy(500, 500, 3);
  frame();
  loop.advance(1000);
  EXPECT_EQ(box->innerBox()->x(), 0);
  EXPECT_EQ(box->innerBox()->y(), 0);
}

TEST_F(UTouchScrollBoxTest, CentreItemTakesHalfTheOverhang) {
  box->centerItem();
  EXPECT_EQ(box->viewX(), 200);
  EXPECT_EQ(box->viewY(), 150);
  frame();
  EXPECT_EQ(box->innerBox()->x(), 200);
  EXPECT_EQ(box->innerBox()->y(), 150);
}

TEST_F(UTouchScrollBoxTest, ClipFollowsTheGridTextAtTheNextSizeUpdate) {
  box->setIsLimitView(true);
  frame();
  EXPECT_FALSE(box->scrollRect());  // an empty grid leaves the box unclipped
  box->setViewRectGrid("0,0,0,0");
  frame();
  EXPECT_FALSE(box->scrollRect());  // not before its size changes
  box->setSize(400, 320);
  frame();
  ASSERT_TRUE(box->scrollRect());
  EXPECT_EQ(*box->scrollRect(), (rt::Rect{0, 0, 400, 320}));
}

}  // namespace
