/*
 * Checks a text area's field and its scroll bar together: the bar's range and thumb come from the
 * text's lines, moving the bar scrolls the field, and scrolling the field moves the bar. area()
 * builds the component with or without a bar skin and runs the frames both parts need to settle.
 * Expected values are derived from the measured line height and line count, so they do not depend
 * on the font's exact metrics.
 */
#include "ulvar/core/components/TextArea.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SkinFixture.h"
#include "support/ScreenDriver.h"
#include "ulvar/core/components/Slider.h"
#include "ulvar/core/events/UIEvent.h"

using ulvar::make;
using ulvar::TextArea;

namespace {

class TextAreaTest : public kittest::KitFixture {
protected:
  TextAreaTest() {
    kittest::defineSkins("areatest.pkg",
                         {{"png.test.vs", kittest::solid(12, 100, 0xFF303030)},
                          {"png.test.vs$bar", kittest::stacked(12, 20, {0xFFA0A0A0, 0xFFB0B0B0, 0xFFC0C0C0})},
                          {"png.test.vs$up", kittest::stacked(12, 12, {0xFF0000A0, 0xFF0000B0, 0xFF0000C0})},
                          {"png.test.vs$down", kittest::stacked(12, 12, {0xFF00A000, 0xFF00B000, 0xFF00C000})}});
  }
  std::shared_ptr<TextArea> area(const std::string& text, bool skinned) {
    auto a = make<TextArea>();
    a->setFont(ulvar::embed::kFace);
    a->setFontSize(20);
    if (skinned) a->setScrollBarSkin("png.test.vs");
    a->setText(text);
    main->addChild(a);
    frame();
    frame();  // the bar follows one frame after the size update
    return a;
  }
  screens::ScreenDriver driver{*stage, loop};
  // The line break goes before every line but the first, so n gives exactly n paragraphs with no
  // empty one at the end. The std::string operand makes the + a string concatenation.
  static std::string lines(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += (i > 1 ? "\n" : "") + std::string("第") + std::to_string(i) + "行";
    return t;
  }
};

}  // namespace

TEST_F(TextAreaTest, ConstructionAndFittingText) {
  auto a = area("短短一句", true);
  EXPECT_EQ(a->width(), 180);
  EXPECT_EQ(a->height(), 150);
  EXPECT_TRUE(a->wordWrap());
  EXPECT_TRUE(a->multiline());
  EXPECT_TRUE(a->editable());
  EXPECT_EQ(a->maxScrollV(), 1);
  EXPECT_FALSE(a->scrollBar().visible());
  EXPECT_GT(a->lineHeight(), 0);
  // The field fills the area less the bar and its 2 px gap.
  EXPECT_DOUBLE_EQ(a->textField().width(), 180 - a->scrollBar().width() - 2);
  EXPECT_EQ(a->scrollBar().x(), 180 - a->scrollBar().width());

  // Without a bar skin no room is set aside, and the field takes the full 180 × 150.
  auto bare = area("短短一句", false);
  EXPECT_DOUBLE_EQ(bare->textField().width(), 180);
  EXPECT_DOUBLE_EQ(bare->textField().height(), 150);
}

TEST_F(TextAreaTest, ScrollToShowsLinesFromTheOneAsked) {
  auto a = area(lines(10), false);
  ASSERT_GT(a->maxScrollV(), 3);
  a->scrollTo(3);
  EXPECT_EQ(a->textField().scrollV(), 3);
}

TEST_F(TextAreaTest, TheSkinnedBarFollowsTheTextAndMovesIt) {
  auto a = area(lines(20), true);
  const int maxV = a->maxScrollV();
  const int n = a->textField().numLines();
  ASSERT_GE(maxV, 2);
  ulvar::ScrollBar& bar = a->scrollBar();
  EXPECT_TRUE(bar.visible());
  EXPECT_EQ(bar.target(), a.get());
  // With n lines and maxV the last possible top line, n - maxV + 1 lines are visible at once. For
  // 20 lines and maxV 15 that is 6, a thumb share of 0.3.
  EXPECT_DOUBLE_EQ(bar.thumbPercent(), double(n - maxV + 1) / n);
  // Bar values are line numbers times the line height: the first line is one line height, not
  // zero, and the last top line is maxV of them.
  EXPECT_DOUBLE_EQ(bar.min(), a->lineHeight());
  EXPECT_DOUBLE_EQ(bar.max(), maxV * a->lineHeight());

  int scrolls = 0;
  a->addEventListener(ulvar::UIEvent::SCROLL, [&](rt::Event&) { ++scrolls; });
  bar.setValue(4 * a->lineHeight());  // settled to the bar's tick of 1, a little under four lines
  EXPECT_EQ(a->textField().scrollV(), 4);
  // Bar and field update each other, yet one move of the bar must give one SCROLL event, with no
  // echo.
  EXPECT_EQ(scrolls, 1);
  for (int line = 5; line <= 6; ++line) {  // each press of the down arrow shows one line more
    SCOPED_TRACE(line);
    driver.tap(bar.downButton());
    EXPECT_EQ(a->textField().scrollV(), line);
  }
  // The field scrolled by itself (the wheel, the caret): the bar follows.
  a->textField().setScrollV(2);
  // The bar holds the position rounded to its tick of 1: a line height of 23.4 gives 46.8, stored
  // as 47.
  EXPECT_DOUBLE_EQ(bar.value(), std::floor(2 * a->lineHeight() + 0.5));
}
