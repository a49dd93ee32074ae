// A generated view with nested boxes, labels and a runtime child, built and drawn headless.
#include <gtest/gtest.h>


#include "KitFixture.h"
#include "layouts/ulvar/tests/DemoUI.h"
#include "support/Screens.h"

namespace {

class DemoViewTest : public kittest::KitFixture {};

/// Pixels in the rectangle that differ from the stage colour.
int inked(rt::Stage& stage, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if ((stage.pixelAt(x, y) & 0xFFFFFF) != stage.color()) ++n;
  return n;
}

}  // namespace

TEST_F(DemoViewTest, GeneratedViewBuildsBindsAndDraws) {
  stage->setColor(0x1B2430);
  auto view = ulvar::make<ulvar::tests::DemoUI>();

  // Every var field is bound to the control built for it, nested as the layout nests them.
  ASSERT_NE(view->box_panel, nullptr);
  ASSERT_NE(view->label_title, nullptr);
  ASSERT_NE(view->box_row, nullptr);
  ASSERT_NE(view->item_badge, nullptr);
  ASSERT_NE(view->box_inner, nullptr);
  ASSERT_NE(view->label_body, nullptr);
  EXPECT_EQ(view->label_title->parent(), view->box_panel);
  EXPECT_EQ(view->item_badge->parent(), view->box_row);
  EXPECT_EQ(view->label_body->parent(), view->box_inner);
  EXPECT_EQ(view->label_title->text(), "邮件 Mail");
  // The runtime child built its own layout and bound its own fields.
  ASSERT_NE(view->item_badge->label_badge, nullptr);
  EXPECT_EQ(view->item_badge->label_badge->text(), "徽章 Badge");
  EXPECT_EQ(view->item_badge->width(), 160);

  main->addChild(view);
  frame();
  // Frames of the boxes, drawn once the layout has settled, so the screenshot shows the nesting.
  for (ulvar::Component* b : {static_cast<ulvar::Component*>(view->box_panel), static_cast<ulvar::Component*>(view->box_row),
                              static_cast<ulvar::Component*>(view->box_inner),
                              static_cast<ulvar::Component*>(view->item_badge->box_icon)})
    b->showBorder(0x4C9AFF);

  // The row laid its three children out left to right with its gap, centred on the tallest.
  auto* first = view->label_first;
  auto* second = view->label_second;
  EXPECT_EQ(first->x(), 0);
  EXPECT_EQ(second->x(), first->width() + 24);
  EXPECT_EQ(view->item_badge->x(), second->x() + second->width() + 24);
  // The wrapped body keeps its width and grows downwards.
  EXPECT_EQ(view->label_body->width(), 376);
  EXPECT_GT(view->label_body->height(), 40);

  stage->draw();
  EXPECT_GT(inked(*stage, 36, 32, 200, 50), 200);   // the title's glyphs
  EXPECT_GT(inked(*stage, 48, 202, 360, 60), 300);  // the body text

  ASSERT_FALSE(screens::save(*stage, "kit-demo-view-nested-boxes-and-labels").empty());
}
