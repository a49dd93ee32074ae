/*
 * Measures and draws text fields and compares the results with sums made from a known face, in
 * which an ideograph is as wide as the font size. Most tests set a format, a box and a text, then
 * read sizes, line counts or character boxes; others draw the field and count pixels. The fixture
 * registers the face first, while one test runs in a process of its own because it needs a
 * registry with no faces. Later tests cover fresh values after a change, numbers that are not
 * finite, and repeated drawing.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TextTestFont.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"

using rt::TextField;
using rt::TextFieldAutoSize;
using rt::TextFormat;

namespace {

// Sets the face and size alone; other properties stay unset, so a test can add just the one it
// checks.
TextFormat face(double size, const char* font = texttest::kFace) {
  TextFormat f;
  f.font = font;
  f.size = size;
  return f;
}

/// The field's own pixels, drawn alone on a transparent surface.
struct Pixels {
  // Draws during construction, without a stage, so what is counted later is the field as it was at
  // that moment. A new image surface starts out transparent, which leaves pixels the field did not
  // touch at 0.
  explicit Pixels(TextField& tf, int w = 300, int h = 120) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    tf.drawContent(cr);
    cairo_destroy(cr);
    // Pending drawing must be finished before the pixel memory is read directly.
    cairo_surface_flush(surface);
  }
  ~Pixels() { cairo_surface_destroy(surface); }
  uint32_t at(int x, int y) const {
    // The stride is in bytes and may be larger than the width times 4, so rows are found through
    // it and columns only after the cast.
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  /// Pixels with any coverage that pass the test (premultiplied ARGB).
  int count(const std::function<bool(uint32_t)>& test = [](uint32_t p) { return (p >> 24) != 0; }) const {
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
        if (test(at(x, y))) ++n;
    return n;
  }
  // Owned by this struct from construction until the destructor releases it.
  cairo_surface_t* surface;
};

// Wants a mostly opaque pixel whose red clearly outweighs both other channels. Red 255 with green
// and blue at 70 passes, since 2 * 70 + 40 is 180; white fails, since 2 * 255 + 40 is 550.
bool reddish(uint32_t p) {
  int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return a > 128 && r > 2 * g + 40 && r > 2 * b + 40;
}

class TextFieldLayout : public ::testing::Test {
protected:
  void SetUp() override { texttest::registerFace(); }
  rt::Loop loop;
};

}  // namespace

// Auto size and wrapping, as a table: each case builds a field and checks what it measures.
TEST_F(TextFieldLayout, AutoSizeWrapAndLineBreaksFollowTheText) {
  struct Case {
    const char* name;
    // Build sets the field up and check reads the same field afterwards, so a check may change it
    // and measure again.
    std::function<void(TextField&)> build;
    std::function<void(TextField&)> check;
  };
  const Case cases[] = {
      {"an empty field keeps one line inside the 2-pixel gutter",
       [](TextField& tf) {
         tf.setDefaultTextFormat(face(20));
         tf.setAutoSize(TextFieldAutoSize::Left);
       },
       [](TextField& tf) {
         // No text at all, so the width is just the two gutters of 2 pixels.
         EXPECT_DOUBLE_EQ(tf.width(), 4);
         EXPECT_GT(tf.lineHeight(), 20);
         EXPECT_DOUBLE_EQ(tf.height(), tf.lineHeight() + 4);
         EXPECT_EQ(tf.textWidth(), 0);
         EXPECT_EQ(tf.numLines(), 1);
       }},
      {"one line sizes to its text plus the gutters",
       [](TextField& tf) {
         tf.setDefaultTextFormat(face(20));
         tf.setAutoSize(TextFieldAutoSize::Left);
         tf.setText("Hello 世界");
       },
       [](TextField& tf) {
         EXPECT_EQ(tf.numLines(), 1);
         EXPECT_GT(tf.textWidth(), 40 + 30);  // two 20-pixel ideographs and six Latin characters
         EXPECT_DOUBLE_EQ(tf.width(), tf.textWidth() + 4);
         EXPECT_DOUBLE_EQ(tf.height(), tf.textHeight() + 4);
       }},
      {"a wrapping field keeps its width and grows downwards",
       [](TextField& tf) {
         tf.setDefaultTextFormat(face(20));
         tf.setWordWrap(true);
         // With word wrap on, auto size leaves the width alone and adjusts the height.
         tf.setAutoSize(TextFieldAutoSize::Left);
         tf.setWidth(104);
         tf.setText("一二三四五六七八九十一二");
       },
       [](TextField& tf) {
         EXPECT_DOUBLE_EQ(tf.width(), 104);
         // Twelve characters at five to a line give 5, 5 and 2.
         EXPECT_EQ(tf.numLines(), 3);
         double three = tf.height();
         EXPECT_DOUBLE_EQ(three, tf.textHeight() + 4);
         // Sixteen characters now give 5, 5, 5 and 1, so a fourth line appears and the height must
         // follow.
         tf.appendText("三四五六");
         EXPECT_EQ(tf.numLines(), 4);
         EXPECT_GT(tf.height(), three);
       }},
      {"Chinese text breaks between characters, five to a line",
       [](TextField& tf) {
         tf.setDefaultTextFormat(face(20));
         tf.setWordWrap(true);
         tf.setWidth(104);  // 100 pixels for text: five 20-pixel characters
         tf.setText("天下大势分久必合合久必分");
       },
       [](TextField& tf) {
         ASSERT_EQ(tf.numLines(), 3);
         EXPECT_EQ(tf.getLineOffset(1), 5u);
         EXPECT_EQ(tf.getLineOffset(2), 10u);
         EXPECT_EQ(tf.getLineIndexOfChar(4), 0);
         EXPECT_EQ(tf.getLineIndexOfChar(5), 1);
       }},
      {"a field without wrap keeps one line however long",
       [](TextField& tf) {
         tf.setDefaultTextFormat(face(20));
         // The twelve characters need about 240 pixels, but with neither wrap nor auto size the
         // field stays 60 wide and the text runs past it.
         tf.setWidth(60);
         tf.setText("天下大势分久必合合久必分");
       },
       [](TextField& tf) {
         EXPECT_EQ(tf.numLines(), 1);
         EXPECT_DOUBLE_EQ(tf.width(), 60);
         EXPECT_GT(tf.textWidth(), 200);
       }},
      {"line breaks in the text start lines, and scrolling counts them",
       [](TextField& tf) {
         tf.setDefaultTextFormat(face(20));
         // Room for two lines of about 23.5 pixels plus both gutters.
         tf.setHeight(2 * 23.5 + 4);
         tf.setText("一\n二\n三\n四");
       },
       [](TextField& tf) {
         EXPECT_EQ(tf.numLines(), 4);
         // Scroll positions count from 1: with four lines and two in view, the last useful top
         // line is 4 - 2 + 1 = 3.
         EXPECT_EQ(tf.maxScrollV(), 3);
         EXPECT_EQ(tf.bottomScrollV(), 2);
         tf.setScrollV(9);
         EXPECT_EQ(tf.scrollV(), 3);
         EXPECT_EQ(tf.bottomScrollV(), 4);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tf = TextField::create();
    c.build(*tf);
    c.check(*tf);
  }
}

TEST_F(TextFieldLayout, CharacterBoxesOfAKnownStringSitInsideTheGutter) {
  auto tf = TextField::create();
  tf->setDefaultTextFormat(face(20));
  tf->setAutoSize(TextFieldAutoSize::Left);
  tf->setText("ab中文\nc");
  // The line break takes an index of its own: the first line has 0 to 3, the break is 4 and the c
  // after it is 5.
  auto a = tf->getCharBoundaries(0), b = tf->getCharBoundaries(1);
  auto zh = tf->getCharBoundaries(2), wen = tf->getCharBoundaries(3);
  ASSERT_TRUE(a && b && zh && wen);
  EXPECT_DOUBLE_EQ(a->x, 2);
  EXPECT_DOUBLE_EQ(a->y, 2);
  EXPECT_DOUBLE_EQ(b->x, a->x + a->width);
  EXPECT_DOUBLE_EQ(zh->x, b->x + b->width);
  EXPECT_DOUBLE_EQ(wen->x, zh->x + 20);
  EXPECT_DOUBLE_EQ(zh->width, 20);  // an ideograph is one em wide
  EXPECT_LT(a->width, 20);
  EXPECT_FALSE(tf->getCharBoundaries(4)) << "a line break has no box";
  auto c = tf->getCharBoundaries(5);
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->x, 2);
  // The second line starts where the first line's box ends, so a box is as tall as its line.
  EXPECT_DOUBLE_EQ(c->y, a->y + a->height);
  EXPECT_FALSE(tf->getCharBoundaries(6)) << "past the end";
  EXPECT_EQ(tf->getCharIndexAtPoint(zh->x + 5, zh->y + 5), 2);
  // The point is level with the first line but far to the right of its text, and -1 reports that
  // no character is there.
  EXPECT_EQ(tf->getCharIndexAtPoint(200, 5), -1);
}

TEST_F(TextFieldLayout, IndexesCountUtf16Units) {
  auto tf = TextField::create();
  tf->setDefaultTextFormat(face(20));
  tf->setText("a\xF0\x9F\x98\x80" "b");  // a, one character beyond the basic plane, b
  // The middle character takes two units, so the indexes are 0 for a, 1 and 2 for the pair, and 3
  // for b.
  EXPECT_EQ(tf->length(), 4u);
  auto a = tf->getCharBoundaries(0), b = tf->getCharBoundaries(3);
  ASSERT_TRUE(a && b);
  // The gap between a and b shows that the middle character takes up room.
  EXPECT_GT(b->x, a->x + a->width);
  // Covers both units of the pair, which must come back as one whole UTF-8 character.
  tf->setSelection(1, 3);
  EXPECT_EQ(tf->selectedText(), "\xF0\x9F\x98\x80");
}

TEST_F(TextFieldLayout, HtmlColourAndBoldTakeEffectAndUnregisteredFacesDrawNothing) {
  auto plain = TextField::create();
  plain->setDefaultTextFormat(face(30));
  plain->setAutoSize(TextFieldAutoSize::Left);
  plain->setHtmlText("国国");
  auto red = TextField::create();
  red->setDefaultTextFormat(face(30));
  red->setAutoSize(TextFieldAutoSize::Left);
  red->setHtmlText("<font color='#ff0000'>国</font>国");
  auto bold = TextField::create();
  bold->setDefaultTextFormat(face(30));
  bold->setAutoSize(TextFieldAutoSize::Left);
  bold->setHtmlText("<b>国国</b>");
  auto arial = TextField::create();
  arial->setDefaultTextFormat(face(30, "Arial"));
  arial->setAutoSize(TextFieldAutoSize::Left);
  arial->setHtmlText("国国 text");
  auto mixed = TextField::create();
  mixed->setDefaultTextFormat(face(30));
  mixed->setAutoSize(TextFieldAutoSize::Left);
  mixed->setHtmlText("<font face='Arial'>国国</font>");

  Pixels p(*plain), r(*red), b(*bold), a(*arial), m(*mixed);
  int ink = p.count();
  // Later counts are compared with this one, so a blank drawing has to stop the test here.
  ASSERT_GT(ink, 100);
  EXPECT_EQ(p.count(reddish), 0);
  // The red character is the left half of the field; the black one stays black.
  Pixels rr(*red);
  // At size 30 behind a 2-pixel gutter the first character covers x from 2 to 32 and the second
  // from 32 to 62, so 32 parts them.
  int redLeft = 0, redRight = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) (x < 32 ? redLeft : redRight) += reddish(rr.at(x, y));
  EXPECT_GT(redLeft, 50);
  EXPECT_EQ(redRight, 0);
  // Whole-number arithmetic for at least a tenth more ink than the plain text.
  EXPECT_GT(b.count(), ink * 11 / 10) << "bold strokes are heavier";
  EXPECT_EQ(a.count(), 0) << "Arial was never registered";
  EXPECT_GT(arial->textWidth(), 0) << "the text is still laid out";
  EXPECT_DOUBLE_EQ(arial->lineHeight(), plain->lineHeight()) << "in the registered face, the only one to fall back on";
  EXPECT_EQ(m.count(), 0) << "a span in an unregistered face draws nothing either";
}

TEST_F(TextFieldLayout, BackgroundBorderAndPasswordAreDrawn) {
  auto tf = TextField::create();
  tf->setDefaultTextFormat(face(20));
  tf->setWidth(80);
  tf->setHeight(30);
  tf->setBackground(true);
  tf->setBackgroundColor(0x00FF00);
  tf->setBorder(true);
  tf->setBorderColor(0x0000FF);
  Pixels p(*tf);
  // An opaque pixel holds the colour under a full alpha byte, so green 00FF00 reads as FF00FF00.
  EXPECT_EQ(p.at(40, 15), 0xFF00FF00u);
  EXPECT_EQ(p.at(0, 15), 0xFF0000FFu);
  // The last pixel of an 80 by 30 field: the border lies inside the field's size, not around it.
  EXPECT_EQ(p.at(79, 29), 0xFF0000FFu);
  EXPECT_EQ(p.at(85, 15), 0u);

  auto pw = TextField::create();
  pw->setDefaultTextFormat(face(20));
  pw->setAutoSize(TextFieldAutoSize::Left);
  pw->setText("中文");
  // Read before the password display is switched on, so it holds the width of the real characters
  // for comparison.
  double shown = pw->textWidth();
  pw->setDisplayAsPassword(true);
  EXPECT_EQ(pw->text(), "中文");
  EXPECT_LT(pw->textWidth(), shown) << "two asterisks are narrower than two ideographs";
}

TEST_F(TextFieldLayout, AlignmentLeadingAndLetterSpacingMoveTheText) {
  auto centred = TextField::create();
  TextFormat f = face(20);
  f.align = rt::TextAlign::Center;
  centred->setDefaultTextFormat(f);
  centred->setWidth(104);
  centred->setText("中");
  // The 100 pixels for text less a 20-pixel character leave 80, half of it on the left.
  EXPECT_DOUBLE_EQ(centred->getCharBoundaries(0)->x, 2 + 40);

  auto right = TextField::create();
  f.align = rt::TextAlign::Right;
  right->setDefaultTextFormat(f);
  right->setWidth(104);
  right->setText("中");
  // Here the whole 80 pixels left over go before the character.
  EXPECT_DOUBLE_EQ(right->getCharBoundaries(0)->x, 2 + 80);

  auto spaced = TextField::create();
  TextFormat g = face(20);
  g.leading = 10;
  g.letterSpacing = 4;
  spaced->setDefaultTextFormat(g);
  spaced->setText("中文字\n中");
  auto first = spaced->getCharBoundaries(0), second = spaced->getCharBoundaries(1), third = spaced->getCharBoundaries(2);
  // Index 3 is the line break, so the second line begins at 4.
  auto below = spaced->getCharBoundaries(4);
  // One character of 20 pixels plus a spacing of 4.
  EXPECT_NEAR(third->x - second->x, 24, 0.01);
  // Leading is added between lines but is not part of a box's height, so the distance is the box
  // height plus 10.
  EXPECT_NEAR(below->y - first->y, first->height + 10, 0.01);
}

// Whichever metric is read first after the text and format change, it measures the new text.
TEST_F(TextFieldLayout, EveryMetricSeesTheNewTextWhicheverIsReadFirst) {
  struct Case {
    const char* name;
    // Results are widened to double so that counts, offsets and pixel sizes can share one
    // comparison.
    std::function<double(TextField&)> read;
  };
  const Case cases[] = {
      {"maxScrollV", [](TextField& tf) { return tf.maxScrollV(); }},
      {"scrollV", [](TextField& tf) { return tf.scrollV(); }},
      {"bottomScrollV", [](TextField& tf) { return tf.bottomScrollV(); }},
      {"numLines", [](TextField& tf) { return tf.numLines(); }},
      {"textWidth", [](TextField& tf) { return tf.textWidth(); }},
      {"textHeight", [](TextField& tf) { return tf.textHeight(); }},
      {"lineHeight", [](TextField& tf) { return tf.lineHeight(); }},
      {"scrollH", [](TextField& tf) { return tf.scrollH(); }},
      {"maxScrollH", [](TextField& tf) { return tf.maxScrollH(); }},
      {"getLineOffset", [](TextField& tf) { return static_cast<double>(tf.getLineOffset(1)); }},
  };
  // Both fields get the same box, so a difference in a metric can come only from what the second
  // field held before.
  auto box = [](TextField& tf) {
    tf.setWidth(60);
    tf.setHeight(80);
  };
  auto rewrite = [](TextField& tf, bool html) {
    tf.setDefaultTextFormat(face(30));
    if (html) tf.setHtmlText("一<br>二");
    else tf.setText("一\n二");
  };
  for (bool html : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (html ? " after setHtmlText" : " after setText"));
      auto fresh = TextField::create();
      box(*fresh);
      rewrite(*fresh, html);
      // Lays the reference field out through one fixed metric, so the expected value does not
      // depend on which metric the case reads first.
      fresh->numLines();
      double expected = c.read(*fresh);

      // Five lines, one of them wide, scrolled down and sideways, every metric read once.
      auto tf = TextField::create();
      tf->setDefaultTextFormat(face(20));
      box(*tf);
      tf->setText("天下大势分久必合合久必分\n二\n三\n四\n五");
      // Scrolls away from the start, so an offset kept from the old five-line text would show up
      // against the fresh field.
      tf->setScrollV(3);
      tf->setScrollH(100);
      // Reading the lot beforehand gives the field a chance to hold on to old results, which the
      // rewrite must then make invalid.
      for (const auto& other : cases) other.read(*tf);
      rewrite(*tf, html);
      EXPECT_DOUBLE_EQ(c.read(*tf), expected);
    }
  }
}

// With no face registered at all nothing can measure text, yet a multi-paragraph field in a face list
// nobody registered must lay out sane lines and leave later fields alone. Fonts cannot be unregistered,
// so this runs in a fresh process of its own.
TEST(TextFieldWithoutFontsDeathTest, UnregisteredFaceListLeavesLaterFieldsSane) {
  // This style starts the test program anew for the child process, so faces registered by earlier
  // tests in the parent are not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Runs in the child and reports through its exit code: 0 when the values were sane, 1 when some
  // were not, 2 when the starting condition did not hold.
  auto run = [] {
    // With a face already registered the test would prove nothing, so it ends with a code that
    // counts as failure.
    if (!rt::FontRegistry::instance().faces().empty()) {
      std::fprintf(stderr, "a face is registered already\n");
      std::exit(2);
    }
    rt::Loop loop;
    bool ok = true;
    auto sane = [&ok](const char* what, double v, double low, double high) {
      // A value that is not a number fails both comparisons and so falls through to the report.
      // Reporting does not stop the run, so later values are still printed.
      if (v >= low && v <= high) return;
      std::fprintf(stderr, "%s = %f\n", what, v);
      ok = false;
    };
    const char* log =
        "<p><font color='#ff4646'><b>[error]</b></font> <font color='#EEEEEE'>Miss Asset: png.a</font></p>"
        "<p><font color='#ffff80'><b>[warn]</b></font> <font color='#EEEEEE'>load error: b.png</font></p>"
        "<p><font color='#3ebdf4'><b>[info]</b></font> <font color='#EEEEEE'>started</font></p>";
    // Repeats the pair so that later rounds lay text out after earlier ones have met the missing
    // faces.
    for (int round = 0; round < 3; ++round) {
      auto area = TextField::create();
      TextFormat f;
      f.font = "微软雅黑,Arial";
      area->setDefaultTextFormat(f);
      area->setMultiline(true);
      area->setWordWrap(true);
      area->setWidth(400);
      area->setHeight(280);
      area->setHtmlText(log);
      // Moves to the bottom, which makes the field work out its scroll range before the other
      // metrics are read.
      area->setScrollV(area->maxScrollV());
      sane("lines of the log", area->numLines(), 3, 3);
      // Allows at most 40 pixels for each of the three lines.
      sane("height of the log", area->textHeight(), 3, 3 * 40);
      for (int line = 0; line < 3; ++line) {
        // A missing box turns into -1, which lies below the lower bound and so is reported.
        auto b = area->getCharBoundaries(area->getLineOffset(line));
        sane("top of a log line", b ? b->y : -1, 0, 280);
        sane("left of a log line", b ? b->x : -1, 0, 10);
      }
      sane("width of the log", area->textWidth(), 1, 400);

      // Made after the log field and with the default format, so it would show damage that the
      // first layout left behind for others.
      auto tip = TextField::create();
      tip->setAutoSize(TextFieldAutoSize::Left);
      tip->setMultiline(true);
      tip->setHtmlText("a rather long tooltip text");
      sane("height of a later field", tip->height(), 5, 40);
      sane("width of a later field", tip->width(), 5, 1000);
    }
    // Leaves the process on purpose: the surrounding check expects the statement to exit and reads
    // this code.
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// Numbers from layouts and markup arrive unchecked: what is not a finite number reads as 0, sizes are kept sane.
TEST_F(TextFieldLayout, OutsideNumbersAreSanitisedBeforeTheyReachTheLayout) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    const char* name;
    // Puts one bad number into an otherwise good format, so a wrong measurement points at that
    // property.
    std::function<void(TextFormat&)> spoil;
  };
  const Case cases[] = {
      {"letter spacing not a number", [&](TextFormat& f) { f.letterSpacing = nan; }},
      {"letter spacing infinite", [&](TextFormat& f) { f.letterSpacing = -inf; }},
      {"indent not a number", [&](TextFormat& f) { f.indent = nan; }},
      {"leading not a number", [&](TextFormat& f) { f.leading = nan; }},
      {"leading infinite", [&](TextFormat& f) { f.leading = inf; }},
  };
  auto measure = [](const TextFormat& f) {
    auto tf = TextField::create();
    tf->setDefaultTextFormat(f);
    // Auto size without wrap lets the measurements follow the text, not a box.
    tf->setAutoSize(TextFieldAutoSize::Left);
    tf->setText("中文\n字");
    return std::pair{tf->textWidth(), tf->textHeight()};
  };
  // The baseline leaves spacing, indent and leading unset, and the spoiled formats must measure
  // just like it.
  auto clean = measure(face(20));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFormat f = face(20);
    c.spoil(f);
    auto got = measure(f);
    EXPECT_DOUBLE_EQ(got.first, clean.first);
    EXPECT_DOUBLE_EQ(got.second, clean.second);
  }

  // A size past any number keeps the size around it; an absurd finite one is held to the largest size drawn.
  auto huge = TextField::create();
  // Too large for a double, whose limit is about 1.8e308, so it does not give a finite size.
  huge->setHtmlText("<font face='Microsoft YaHei' size='1e400'>中</font>");
  auto plain = TextField::create();
  plain->setHtmlText("<font face='Microsoft YaHei'>中</font>");
  auto big = TextField::create();
  big->setHtmlText("<font face='Microsoft YaHei' size='1e9'>中</font>");
  EXPECT_DOUBLE_EQ(huge->textWidth(), plain->textWidth());
  // The lower bound shows that the big size was still applied and not dropped, the upper one that
  // it was held down.
  EXPECT_GT(big->textHeight(), 1000);
  EXPECT_LE(big->textHeight(), 4096);

  // A box wider than any int of Pango units still wraps where it should and measures its text.
  auto wide = TextField::create();
  wide->setDefaultTextFormat(face(20));
  wide->setWordWrap(true);
  // Pango counts 1024 units to a pixel, so this width comes to 6826369024 units, while a 32-bit
  // int ends at 2147483647.
  wide->setWidth(6666376);
  wide->setText("中文 字");
  auto unwrapped = TextField::create();
  unwrapped->setDefaultTextFormat(face(20));
  unwrapped->setText("中文 字");
  EXPECT_EQ(wide->numLines(), 1);
  // The width of the text must not depend on the huge box around it.
  EXPECT_DOUBLE_EQ(wide->textWidth(), unwrapped->textWidth());
  // Neither an infinite width nor one that is not a number replaces the last good width.
  wide->setWidth(inf);
  wide->setWidth(nan);
  EXPECT_DOUBLE_EQ(wide->width(), 6666376);
}

// A label is drawn straight the first time and from kept pixels after; both look the same, in both colours.
TEST_F(TextFieldLayout, ALabelLooksTheSameDrawnStraightAndFromItsKeptPixels) {
  auto stage = rt::Stage::create(200, 60);
  // A dark background whose red is its weakest channel, so it cannot be counted as red or white
  // text.
  stage->setColor(0x203040);
  auto tf = TextField::create();
  TextFormat f = face(20);
  f.color = 0xFFFFFF;
  tf->setDefaultTextFormat(f);
  tf->setAutoSize(TextFieldAutoSize::Left);
  tf->setHtmlText("<font color='#FF4646'>红字</font>白字");
  tf->setX(10);
  // Half a pixel off the grid, where kept pixels placed differently from the direct drawing would
  // show.
  tf->setY(7.5);
  stage->addChild(tf);
  auto snapshot = [&] {
    // Marks the content as changed before drawing, so that a snapshot asks for a new frame instead
    // of reusing the last.
    stage->invalidateContent();
    stage->draw();
    std::vector<uint32_t> px;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) px.push_back(stage->pixelAt(x, y));
    return px;
  };
  // Declarations run from left to right, so the first snapshot is the earliest drawing and the
  // other two come after it.
  auto first = snapshot(), second = snapshot(), third = snapshot();
  int differing = 0, red = 0, white = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    // Adds one for a pixel that changed between either pair of neighbouring snapshots, so a pixel
    // counts once at most.
    differing += first[i] != second[i] || second[i] != third[i];
    red += reddish(first[i]);
    // The mask drops the alpha byte, so just the colour has to be pure white.
    white += (first[i] & 0xFFFFFF) == 0xFFFFFF;
  }
  EXPECT_EQ(differing, 0);
  // Three blank frames would also be equal, so both colours must be seen before the match means
  // anything.
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
}
