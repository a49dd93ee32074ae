/*
 * Checks how a label turns text, font size, margin, stroke and layout attributes into the state of
 * its inner text field. Text, margin and stroke are read straight after the setter, since they
 * reach the field at once. Set sizes and HTML are read after frame(), when the queued update has
 * run. Several tests compare the label with its field, because the label takes its own measure
 * from there.
 */
#include "ulvar/core/components/Label.h"

#include <gtest/gtest.h>

#include "../../KitFixture.h"
#include "runtime/display/GlowFilter.h"
#include "ulvar/editor/core/View.h"

using ulvar::Label;
using ulvar::make;

namespace {

class LabelTest : public kittest::KitFixture {
protected:
  std::shared_ptr<Label> label(const std::string& text = "") {
    auto l = make<Label>(text);
    // The default face is not registered and draws nothing, so tests that need real glyphs depend
    // on this line.
    l->setFont(ulvar::embed::kFace);
    return l;
  }
};

// Gives null for an empty list and also when the first filter is of another type. The label keeps
// ownership, so the pointer is good only while the filter stays in its list.
rt::GlowFilter* glowOf(Label& l) {
  auto& f = l.textField().filters();
  return f.empty() ? nullptr : dynamic_cast<rt::GlowFilter*>(f[0].get());
}

}  // namespace

TEST_F(LabelTest, ChangeEventOnlyForARealChange) {
  auto l = label("a");
  int changes = 0;
  l->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
  l->setText("a");
  EXPECT_EQ(changes, 0);
  // Null counts as empty text, and going from "a" to empty is a real change, the first one
  // counted.
  l->setProperty("text", rt::Value::null());
  EXPECT_EQ(l->text(), "");
  EXPECT_EQ(l->textField().text(), "");
  EXPECT_EQ(changes, 1);
  l->appendText("xy");
  EXPECT_EQ(l->textField().text(), "xy");  // shown at once
  EXPECT_EQ(changes, 2);
  l->setDataSource(12);
  EXPECT_EQ(l->text(), "12");
  EXPECT_EQ(changes, 3);
}

TEST_F(LabelTest, SizeRuleTakesNineTenthsOfTheWholePart) {
  auto l = label();
  EXPECT_DOUBLE_EQ(l->fontSize(), 12);  // the default does not pass through the rule
  l->setProperty("size", "26");
  EXPECT_DOUBLE_EQ(l->fontSize(), 23.4);
  // Reading the size and setting it again does not give the same size: 26 * 0.9 = 23.4, then the
  // whole part 23 * 0.9 = 20.7. Code that copies a size from one label to another shrinks it this
  // way.
  l->setFontSize(l->fontSize());
  EXPECT_DOUBLE_EQ(l->fontSize(), 20.7);
}

TEST_F(LabelTest, SizeUpdateCases) {
  struct Case {
    const char* name;
    std::function<void(Label&)> set;
    double width, height;      // of the label after the update (-1: anything above 0)
    double fieldWidth;         // -1: not checked
    bool fieldGrows;           // the wrapped field is taller than one line
  };
  // The first and third margin values are taken off the field's width: 200 - 3 - 7 = 190, while
  // the label itself stays 200. In the wrapping case the width is kept and the text pushes the
  // height up.
  const Case cases[] = {
      {"width without height, no wrap: 20 high", [](Label& l) { l.setWidth(200); l.setMargin("3,0,7"); }, 200, 20, 190,
       false},
      {"width with wrap grows downwards",
       [](Label& l) {
         l.setWordWrap(true);
         l.setWidth(200);
         l.setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
       },
       200, -1, 200, true},
      {"a height without a width is dropped", [](Label& l) { l.setHeight(80); }, -1, -1, -1, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto l = label("一段文字");
    tc.set(*l);
    frame();
    if (tc.width >= 0) {
      EXPECT_EQ(l->width(), tc.width);
    } else {
      EXPECT_GT(l->width(), 0);
    }
    if (tc.height >= 0) {
      EXPECT_EQ(l->height(), tc.height);
    }
    if (tc.fieldWidth >= 0) {
      EXPECT_DOUBLE_EQ(l->textField().width(), tc.fieldWidth);
    }
    if (tc.fieldGrows) {
      EXPECT_GT(l->height(), 2 * l->textField().lineHeight());
    }
    // The case is picked out by its name, so the word "dropped" has to stay in it for these checks
    // to run.
    if (std::string(tc.name).find("dropped") != std::string::npos) {
      EXPECT_FALSE(l->setHeightValue().has_value());
      EXPECT_LT(l->height(), 80);
    }
  }
}

TEST_F(LabelTest, EmptyLabelMeasuresZeroAndOneWithTextMeasuresItsField) {
  auto l = label();
  EXPECT_EQ(l->width(), 0);
  EXPECT_EQ(l->height(), 0);
  l->setText("a");
  // The field may have a fractional size; the label reports it cut to whole pixels.
  EXPECT_EQ(l->width(), static_cast<int>(l->textField().width()));
  EXPECT_EQ(l->height(), static_cast<int>(l->textField().height()));
}

TEST_F(LabelTest, MarginMovesTheFieldAndKeepsTheRest) {
  auto l = label("a");
  l->setMargin("1,2,3,4");
  // A shorter list replaces the leading values and leaves the others: 1,2,3,4 becomes 5,10,3,4.
  l->setMargin("5,10");
  EXPECT_EQ(l->margin(), "5,10,3,4");
  EXPECT_EQ(l->textField().x(), 5);
  EXPECT_EQ(l->textField().y(), 10);
}

TEST_F(LabelTest, StrokeCases) {
  struct Case {
    const char* stroke;
    uint32_t color;
    double alpha, blur;
  };
  // Values left out fall back to alpha 0.8 and blur 2, and a colour that is not a number becomes
  // black instead of an error. "0" is still a stroke; just the empty text removes it.
  const Case cases[] = {
      {"0", 0x000000, 0.8, 2},
      {"0x341e11", 0x341E11, 0.8, 2},
      {"0x0,1,4,4", 0x000000, 1, 4},
      {"brown", 0x000000, 0.8, 2},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.stroke);
    auto l = label("a");
    l->setStroke(tc.stroke);
    rt::GlowFilter* g = glowOf(*l);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->color, tc.color);
    EXPECT_DOUBLE_EQ(g->alpha, tc.alpha);
    EXPECT_DOUBLE_EQ(g->blurX, tc.blur);
    EXPECT_DOUBLE_EQ(g->strength, 10);
    EXPECT_EQ(g->quality, 1);
    EXPECT_FALSE(g->inner);
    // All reads through g come before this line, since emptying the list can free the filter.
    l->setStroke("");
    EXPECT_TRUE(l->textField().filters().empty());
  }
}

TEST_F(LabelTest, HtmlOnlyWhenAskedAndOnlyInTheRegisteredFace) {
  auto html = label("<b>x</b>");
  html->setIsHtml(true);
  frame();
  EXPECT_EQ(html->textField().text(), "x");
  auto plain = label("<b>x</b>");
  EXPECT_EQ(plain->textField().text(), "<b>x</b>");

  auto unregistered = make<Label>("看不见");  // the default face, Arial, is not registered
  unregistered->setFontSize(40);
  // White, because the count below takes black pixels for bare stage.
  unregistered->setColor(0xFFFFFF);
  auto shown = label("看得见");
  shown->setFontSize(40);
  shown->setColor(0xFFFFFF);
  shown->setY(100);
  main->addChild(unregistered);
  main->addChild(shown);
  frame();
  stage->draw();
  // Counts the pixels that are not black in a band 150 wide and 40 high. The two labels sit 100
  // apart, so neither can add ink to the other's band.
  auto inked = [&](int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 40; ++y)
      for (int x = 0; x < 150; ++x)
        if (stage->pixelAt(x, y) & 0xFFFFFF) ++n;
    return n;
  };
  EXPECT_EQ(inked(0), 0);
  EXPECT_GT(inked(100), 100);
}

TEST_F(LabelTest, LayoutAttributesGoThroughTheTable) {
  // Attributes arrive as text and are converted by property: "true" stays a string for text but
  // becomes a flag for bold, and 0xff8800 becomes a number.
  auto node = ulvar::View::parseLayout("label-attrs", R"(<Label text="true" color="0xff8800" bold="true" align="center"
      letterSpacing="2" editable="true" sizeGrid="1,2,3,4" selectable="true" font="Microsoft YaHei" autoSize="right"/>)");
  auto c = std::dynamic_pointer_cast<Label>(ulvar::View::createComp(node));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->text(), "true");
  EXPECT_EQ(c->color(), 0xFF8800u);
  EXPECT_TRUE(c->bold());
  EXPECT_EQ(c->align(), "center");
  EXPECT_DOUBLE_EQ(c->letterSpacing(), 2);
  EXPECT_TRUE(c->mouseEnabled());
  EXPECT_TRUE(c->textField().selectable());
  EXPECT_EQ(c->textField().autoSize(), rt::TextFieldAutoSize::Right);  // handed straight to the field
  EXPECT_EQ(c->autoSize(), "right");
}
