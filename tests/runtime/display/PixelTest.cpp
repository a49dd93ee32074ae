/*
 * Checks pixels from single bitmap writes up to whole stages. The bitmap and filter tests read
 * results with getPixel32, while the rendering tests put objects on a Stage, call draw() and read
 * the composed picture with pixelAt, so a change to an object is followed by another draw() before
 * it is checked. ramp() supplies a small picture in which no two pixels match, so a wrong shift,
 * mirror or copy shows up as a wrong colour. Where blending or rounding comes in, the channel
 * helpers split the value and the checks allow a small tolerance.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/ColorMatrixFilter.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

using namespace rt;

namespace {

// A 4 × 2 bitmap whose pixels are all different: red ramp across, blue down.
BitmapDataPtr ramp() {
  auto b = BitmapData::create(4, 2, true, 0);
  // Pixel (3, 1) becomes 0xFFB400C8: 3 × 60 = 180 is 0xB4 in red and 200 is 0xC8 in blue. Full
  // alpha everywhere lets the tests compare whole values exactly.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 200));
  return b;
}

// No mask is needed here: shifting an unsigned 32-bit value right by 24 leaves just the top byte.
uint32_t alphaOf(uint32_t argb) { return argb >> 24; }
uint32_t red(uint32_t argb) { return (argb >> 16) & 255; }
uint32_t green(uint32_t argb) { return (argb >> 8) & 255; }
uint32_t blue(uint32_t argb) { return argb & 255; }

}  // namespace

TEST(BitmapData, PixelsRoundTripAndFillCopyAndDispose) {
  auto b = BitmapData::create(8, 8, true, 0);
  EXPECT_EQ(b->getPixel32(0, 0), 0u);
  b->setPixel32(1, 1, 0x80FF0000);
  // The colour of a half-transparent pixel may come back one step off, so red gets a tolerance
  // while alpha must be exact.
  uint32_t p = b->getPixel32(1, 1);
  EXPECT_EQ(alphaOf(p), 0x80u);
  EXPECT_NEAR(int(red(p)), 255, 1);
  // The rectangle is x, y, width, height: {2, 2, 3, 3} covers 2..4 both ways, so (4, 4) is filled
  // and (5, 5) is not.
  b->fillRect({2, 2, 3, 3}, 0xFF00FF00);
  EXPECT_EQ(b->getPixel32(2, 2), 0xFF00FF00u);
  EXPECT_EQ(b->getPixel32(4, 4), 0xFF00FF00u);
  EXPECT_EQ(b->getPixel32(5, 5), 0u);

  // An opaque bitmap ignores the missing alpha in the fill: getPixel32 reports 0xFF on top,
  // getPixel leaves the alpha byte out.
  auto opaque = BitmapData::create(4, 4, false, 0x123456);
  EXPECT_EQ(opaque->getPixel32(3, 3), 0xFF123456u);
  EXPECT_EQ(opaque->getPixel(0, 0), 0x123456u);

  auto dst = BitmapData::create(8, 8, true, 0);
  // Source columns 1..2 and rows 0..1 land on columns 5..6 and rows 6..7, so (2, 1) arrives at (6,
  // 7) and (4, 6) stays empty.
  dst->copyPixels(*ramp(), {1, 0, 2, 2}, {5, 6});
  EXPECT_EQ(dst->getPixel32(5, 6), ramp()->getPixel32(1, 0));
  EXPECT_EQ(dst->getPixel32(6, 7), ramp()->getPixel32(2, 1));
  EXPECT_EQ(dst->getPixel32(4, 6), 0u);

  // Overlapping copy within one canvas reads the old pixels.
  auto self = ramp();
  // Row 0 moves one pixel to the right. A plain left-to-right copy would smear pixel 0 over the
  // row, and (3, 0) would then no longer hold the old (2, 0).
  self->copyPixels(*self, {0, 0, 3, 1}, {1, 0});
  EXPECT_EQ(self->getPixel32(1, 0), ramp()->getPixel32(0, 0));
  EXPECT_EQ(self->getPixel32(3, 0), ramp()->getPixel32(2, 0));

  // The Bitmap still refers to the data when it is disposed, so its size must drop to 0 along with
  // it.
  auto shown = std::make_shared<Bitmap>(dst);
  dst->dispose();
  EXPECT_TRUE(dst->disposed());
  EXPECT_EQ(dst->width(), 0);
  EXPECT_EQ(dst->getPixel32(5, 6), 0u);
  EXPECT_EQ(shown->width(), 0);
  dst->fillRect({0, 0, 4, 4}, 0xFFFFFFFF);  // ignored
}

// A clone shares its original's pixels until one of the two is written to, whichever way: the writer gets a copy
// and the other keeps what it showed.
TEST(BitmapData, CloneSharesPixelsUntilEitherIsWritten) {
  // This name hides the blue() helper inside the test. The size matches ramp(), so drawing it
  // covers the whole target.
  const BitmapDataPtr blue = BitmapData::create(4, 2, true, 0xFF0000FF);
  struct Case {
    const char* name;
    std::function<void(BitmapData&)> write;
  };
  // Every write has to alter pixel (0, 0), which is 0xFF000000 in the ramp. White, blue, red and
  // the neighbour 0xFF3C0000 copied from (1, 0) all differ from that.
  const Case cases[] = {
      {"setPixel32", [](BitmapData& b) { b.setPixel32(0, 0, 0xFFFFFFFF); }},
      {"fillRect", [](BitmapData& b) { b.fillRect({0, 0, 1, 1}, 0xFFFFFFFF); }},
      {"copyPixels from itself", [](BitmapData& b) { b.copyPixels(b, {1, 0, 1, 1}, {0, 0}); }},
      {"copyPixels", [&](BitmapData& b) { b.copyPixels(*blue, {0, 0, 1, 1}, {0, 0}); }},
      {"draw a canvas", [&](BitmapData& b) { b.draw(*blue); }},
      {"draw a display object",
       [](BitmapData& b) {
         Sprite s;
         s.graphics().beginFill(0xFFFFFF);
         s.graphics().drawRect(0, 0, 1, 1);
         b.draw(s);
       }},
      {"applyFilter",
       [](BitmapData& b) {
         std::array<double, 20> redOut{};
         // Index 4 is the constant added to red and index 18 passes alpha through. All other
         // entries are zero, so opaque pixels turn opaque red.
         redOut[4] = 255;
         redOut[18] = 1;
         b.applyFilter(b, b.rect(), {0, 0}, ColorMatrixFilter(redOut));
       }},
      {"draw into the surface",
       [](BitmapData& b) {
         // Cairo writes to the surface without going through the bitmap's own methods, so the
         // split from the clone has to happen in surfaceForDrawing(), before the first stroke.
         // markChanged() then reports the finished drawing.
         cairo_t* cr = cairo_create(b.surfaceForDrawing());
         cairo_set_source_rgb(cr, 1, 1, 1);
         cairo_rectangle(cr, 0, 0, 1, 1);
         cairo_fill(cr);
         cairo_destroy(cr);
         b.markChanged();
       }},
  };
  for (const Case& c : cases) {
    // Sharing has no owner: the original must give way to the clone just as the clone does to the
    // original.
    for (bool writeTheClone : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (writeTheClone ? " on the clone" : " on the original"));
      auto original = ramp();
      auto clone = original->clone();
      EXPECT_NE(clone, original);
      EXPECT_EQ(clone->surface(), original->surface());  // one set of pixels
      const uint32_t before = original->getPixel32(0, 0);
      // Taken from the side that will not be written. Splitting the shared pixels must not count
      // as a change to that side.
      const uint64_t otherStamp = (writeTheClone ? original : clone)->stamp();
      BitmapData& written = writeTheClone ? *clone : *original;
      BitmapData& other = writeTheClone ? *original : *clone;
      c.write(written);
      EXPECT_NE(clone->surface(), original->surface());
      EXPECT_NE(written.getPixel32(0, 0), before);
      EXPECT_EQ(other.getPixel32(0, 0), before);
      EXPECT_EQ(other.getPixel32(3, 1), ramp()->getPixel32(3, 1));
      EXPECT_EQ(other.stamp(), otherStamp);
    }
  }
  // Disposing the original leaves the clone its pixels; the clone's bordered copy is its own once it changes.
  auto original = ramp();
  auto clone = original->clone();
  EXPECT_EQ(clone->borderedSurface(), original->borderedSurface());
  original->dispose();
  EXPECT_EQ(clone->getPixel32(3, 1), ramp()->getPixel32(3, 1));
  auto second = clone->clone();
  // Fetched before the write, so that second can be shown to keep this very surface while clone
  // gets another one.
  cairo_surface_t* shared = second->borderedSurface();
  clone->setPixel32(0, 0, 0xFFFFFFFF);
  EXPECT_NE(clone->borderedSurface(), shared);
  EXPECT_EQ(second->borderedSurface(), shared);
}

TEST(BitmapData, DrawThroughMatrixScalesMirrorsAndClips) {
  struct Case {
    const char* name;
    Matrix m;
    std::optional<Rect> clip;
    // (x, y) in the target and the source pixel expected there, or none for empty.
    std::vector<std::tuple<int, int, int, int>> expect;
  };
  // A mirror needs a shift to bring the picture back into view: {-1, 0, 0, 1, 4, 0} maps x to 4 −
  // x, so source column 3, spanning 3..4, lands on column 0. Likewise y becomes 2 − y and row 1
  // lands on row 0. At 2× the target pixel (7, 3) comes from (3, 1).
  const std::vector<Case> cases = {
      {"scaled 2× without smoothing",
       Matrix::scaling(2, 2),
       std::nullopt,
       {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {7, 3, 3, 1}}},
      {"mirrored left to right", Matrix{-1, 0, 0, 1, 4, 0}, std::nullopt, {{0, 0, 3, 0}, {3, 0, 0, 0}, {1, 1, 2, 1}}},
      {"mirrored top to bottom", Matrix{1, 0, 0, -1, 0, 2}, std::nullopt, {{0, 0, 0, 1}, {2, 1, 2, 0}}},
      {"clipped", Matrix(), Rect{1, 0, 2, 2}, {{1, 0, 1, 0}, {2, 1, 2, 1}, {0, 0, -1, -1}, {3, 0, -1, -1}}},
  };
  auto src = ramp();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dst = BitmapData::create(8, 4, true, 0);
    // A null clip leaves the whole target open, and smoothing is off so that source colours arrive
    // unmixed and can be compared exactly.
    dst->draw(*src, &c.m, c.clip ? &*c.clip : nullptr, false);
    for (auto [x, y, sx, sy] : c.expect) {
      // A source x of −1 marks a target pixel that must have stayed empty.
      uint32_t want = sx < 0 ? 0 : src->getPixel32(sx, sy);
      EXPECT_EQ(dst->getPixel32(x, y), want) << "at " << x << "," << y;
    }
  }
}

TEST(BitmapData, SmoothedScalingBlendsNeighbours) {
  auto src = BitmapData::create(2, 1, false, 0);
  src->setPixel32(1, 0, 0xFFFFFFFF);
  auto dst = BitmapData::create(8, 1, false, 0);
  // One black and one white pixel are stretched to four each, so the seam lies at x = 4. The outer
  // ends must stay pure, without mixing in anything from beyond the source. Pixel 4 must be a
  // blend, with wide limits that leave the exact weights open.
  Matrix m = Matrix::scaling(4, 1);
  dst->draw(*src, &m, nullptr, true);
  EXPECT_EQ(red(dst->getPixel32(0, 0)), 0u);
  EXPECT_EQ(red(dst->getPixel32(7, 0)), 255u);
  uint32_t mid = red(dst->getPixel32(4, 0));
  EXPECT_GT(mid, 20u);
  EXPECT_LT(mid, 235u);
}

TEST(BitmapData, DrawOfADisplayObjectIgnoresItsOwnTransform) {
  auto s = std::make_shared<Sprite>();
  // With its own x of 50 the sprite would miss the 8-pixel target altogether, and its scale and
  // alpha would alter size and colour.
  s->setX(50);
  s->setScaleX(3);
  s->setAlpha(0.2);
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 2, 2);
  auto child = std::make_shared<Sprite>();
  child->setX(2);
  child->graphics().beginFill(0x0000FF);
  child->graphics().drawRect(0, 0, 2, 2);
  s->addChild(child);
  auto dst = BitmapData::create(8, 4, true, 0);
  // The matrix replaces the root's transform, but the child's still counts: red covers x 1..2,
  // blue starts at 1 + 2 = 3 and covers 3..4, so (5, 1) is empty.
  Matrix m = Matrix::translation(1, 1);
  dst->draw(*s, &m);
  EXPECT_EQ(dst->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(dst->getPixel32(3, 2), 0xFF0000FFu);
  EXPECT_EQ(dst->getPixel32(5, 1), 0u);
  EXPECT_EQ(dst->getPixel32(0, 0), 0u);
}

TEST(Filters, GlowSurroundsASquareAndKnockoutLeavesOnlyTheGlow) {
  struct Case {
    const char* name;
    bool inner, knockout;
    uint32_t centre;   // expected pixel in the middle of the square
    bool glowOutside;  // a pixel just outside the square is tinted
  };
  const std::vector<Case> cases = {
      {"outer glow", false, false, 0xFF0000FF, true},
      {"outer knockout", false, true, 0x00000000, true},
      {"inner glow keeps the outside clear", true, false, 0xFF0000FF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = BitmapData::create(30, 30, true, 0);
    src->fillRect({10, 10, 10, 10}, 0xFF0000FF);
    auto out = BitmapData::create(30, 30, true, 0);
    GlowFilter glow(0xFF0000, 1, 6, 6, 2, 1, c.inner, c.knockout);
    out->applyFilter(*src, src->rect(), {0, 0}, glow);
    // The centre is five pixels in from the sides. An inner glow must leave it pure blue, and
    // knockout must empty it.
    EXPECT_EQ(out->getPixel32(15, 15), c.centre);
    uint32_t near = out->getPixel32(8, 15);  // two pixels left of the square
    if (c.glowOutside) {
      // The strength of the tint sits in alpha alone, so red reads 255 and blue 0 however faint
      // the glow is.
      EXPECT_GT(alphaOf(near), 60u);
      EXPECT_EQ(red(near), 255u);
      EXPECT_EQ(blue(near), 0u);
    } else {
      EXPECT_EQ(near, 0u);
    }
    EXPECT_EQ(out->getPixel32(1, 1), 0u);  // far away nothing
  }
  // Inner glow tints the square's rim.
  auto src = BitmapData::create(30, 30, true, 0);
  src->fillRect({10, 10, 10, 10}, 0xFF0000FF);
  GlowFilter inner(0xFF0000, 1, 6, 6, 2, 1, true, false);
  // Source and target are the same bitmap, so the filter has to work from the old pixels. Column
  // 10 is the square's outermost one.
  src->applyFilter(*src, src->rect(), {0, 0}, inner);
  EXPECT_GT(red(src->getPixel32(10, 15)), 100u);
}

TEST(Filters, GreyColourMatrixWeighsTheChannels) {
  // Four rows of five: the weights of red, green, blue and alpha, then a constant. Three equal
  // rows make the output grey, and the last row copies alpha.
  std::array<double, 20> grey = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                                 0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};
  ColorMatrixFilter f(grey);
  struct Case {
    uint32_t in;
    uint32_t grey;
  };
  // The weights add up to 1, so white stays white: 78.7 + 155.4 + 20.9 = 255.
  const std::vector<Case> cases = {
      {0xFFFF0000, 79},   // 0.3086 × 255
      {0xFF00FF00, 155},  // 0.6094 × 255
      {0xFF0000FF, 21},   // 0.082 × 255
      {0xFFFFFFFF, 255},
  };
  for (const auto& c : cases) {
    auto b = BitmapData::create(1, 1, true, c.in);
    b->applyFilter(*b, b->rect(), {0, 0}, f);
    uint32_t p = b->getPixel32(0, 0);
    EXPECT_EQ(alphaOf(p), 255u);
    EXPECT_NEAR(int(red(p)), int(c.grey), 1) << std::hex << c.in;
    EXPECT_EQ(red(p), green(p));
    EXPECT_EQ(green(p), blue(p));
  }
  // Half-transparent pixels keep their alpha and get the grey of their own colour.
  auto half = BitmapData::create(1, 1, true, 0x80FF0000);
  half->applyFilter(*half, half->rect(), {0, 0}, f);
  EXPECT_NEAR(int(alphaOf(half->getPixel32(0, 0))), 0x80, 1);
  // Cairo stores colour multiplied by alpha, so at 0x80 one stored step is about two steps of the
  // colour read back; hence the tolerance of 2.
  EXPECT_NEAR(int(red(half->getPixel32(0, 0))), 79, 2);
}

TEST(Rendering, AddAndScreenBlendsAndMirroredBitmapOnTheStage) {
  Loop loop;
  Stage stage(8, 4);
  stage.setColor(0x404040);
  struct Case {
    BlendMode mode;
    uint32_t fill;
    int x;
    uint32_t expected;
  };
  // Over grey 0x40: add gives 0x40 + c (saturated), screen 1 − (1 − a)(1 − b).
  const std::vector<Case> cases = {
      {BlendMode::Normal, 0x808080, 0, 0xFF808080},
      {BlendMode::Add, 0x80C010, 2, 0xFFC0FF50},
      {BlendMode::Screen, 0x808080, 4, 0xFFA0A0A0},
  };
  for (const auto& c : cases) {
    auto s = std::make_shared<Sprite>();
    // The squares are two wide at x 0, 2 and 4, so they never overlap and each one blends with the
    // background alone.
    s->setX(c.x);
    s->graphics().beginFill(c.fill);
    s->graphics().drawRect(0, 0, 2, 2);
    s->setBlendMode(c.mode);
    stage.addChild(s);
  }
  auto mirrored = std::make_shared<Bitmap>(ramp());
  mirrored->setScaleX(-1);
  // A scale of −1 maps local x to 8 − x, so the four columns occupy 4..8 in reverse order.
  mirrored->setX(8);
  mirrored->setY(2);
  mirrored->setScaleY(1);
  auto clip = std::make_shared<Sprite>();
  clip->addChild(mirrored);
  // The scroll rectangle brings content x 4 to the clip's origin, and the clip's own x of 4 moves
  // it back, so content and stage positions agree.
  clip->setScrollRect(Rect{4, 0, 4, 4});
  clip->setX(4);
  stage.addChild(clip);
  stage.draw();
  for (const auto& c : cases) {
    uint32_t p = stage.pixelAt(c.x, 0);
    EXPECT_NEAR(int(red(p)), int(red(c.expected)), 1) << int(c.mode);
    EXPECT_NEAR(int(green(p)), int(green(c.expected)), 1) << int(c.mode);
    EXPECT_NEAR(int(blue(p)), int(blue(c.expected)), 1) << int(c.mode);
  }
  // The ramp drawn mirrored at x 4..8 of the clip's content (shown at stage x 4..8), row 2..3.
  EXPECT_EQ(stage.pixelAt(4, 2), ramp()->getPixel32(3, 0));
  EXPECT_EQ(stage.pixelAt(7, 3), ramp()->getPixel32(0, 1));
}

TEST(Rendering, AlphaAndFiltersOnTheStageAndCachedGlowFollowsChanges) {
  Loop loop;
  Stage stage(40, 40);
  auto sq = std::make_shared<Sprite>();
  sq->graphics().beginFill(0xFFFFFF);
  sq->graphics().drawRect(0, 0, 10, 10);
  sq->setX(15);
  sq->setY(15);
  sq->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 4, 4, 2)});
  stage.addChild(sq);
  stage.draw();
  EXPECT_EQ(stage.pixelAt(20, 20), 0xFFFFFFFFu);
  // The square starts at x = 15, so 14 is the first pixel outside it. Zero red there means nothing
  // but green glow over the black stage.
  EXPECT_GT(green(stage.pixelAt(14, 20)), 60u);
  EXPECT_EQ(red(stage.pixelAt(14, 20)), 0u);
  // Moving by whole pixels reuses the cached glow; the result is the same shifted.
  uint32_t before = stage.pixelAt(14, 20);
  // The square moves left by 10, so the glow at 14 is now expected at 4. It then covers 5..14, and
  // x = 20 must be back to plain background.
  sq->setX(5);
  stage.draw();
  EXPECT_EQ(stage.pixelAt(4, 20), before);
  EXPECT_EQ(stage.pixelAt(20, 20), 0xFF000000u);
  // A change of the content is seen through the cache.
  sq->graphics().clear();
  sq->graphics().beginFill(0xFF0000);
  sq->graphics().drawRect(0, 0, 10, 10);
  stage.draw();
  EXPECT_EQ(stage.pixelAt(10, 20), 0xFFFF0000u);
  sq->setAlpha(0.5);
  stage.draw();
  // Half of 255 over black is 127.5.
  EXPECT_NEAR(int(red(stage.pixelAt(10, 20))), 128, 1);
}

TEST(Rendering, AFilteredObjectWiderThanAnIntDrawsItsPartOnTheStage) {
  Loop loop;
  Stage stage(40, 40);
  // A square on the stage and a speck 3.35e9 pixels to the right, glowing together: the cache is bounded by
  // the clamped box, which starts where the object does.
  auto wide = std::make_shared<Sprite>();
  auto square = std::make_shared<Sprite>();
  square->graphics().beginFill(0xFFFFFF);
  square->graphics().drawRect(0, 0, 10, 10);
  auto speck = std::make_shared<Sprite>();
  speck->graphics().beginFill(0xFFFFFF);
  speck->graphics().drawRect(0, 0, 1, 1);
  // Larger than 2147483647, the highest 32-bit int, so a box converted to int without clamping
  // would not hold this width.
  speck->setX(3.35e9);
  wide->addChild(square);
  wide->addChild(speck);
  wide->setX(15);
  wide->setY(15);
  wide->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 4, 4, 2)});
  stage.addChild(wide);
  stage.draw();
  // The near square must look as it would without the speck: white inside and green one pixel to
  // its left.
  EXPECT_EQ(stage.pixelAt(20, 20), 0xFFFFFFFFu);
  EXPECT_GT(green(stage.pixelAt(14, 20)), 60u);
}

TEST(Geometry, BoundsSizesAndPointConversion) {
  Loop loop;
  Stage stage;
  auto outer = std::make_shared<Sprite>();
  outer->setX(100);
  outer->setY(50);
  outer->setScaleX(2);
  auto inner = std::make_shared<Sprite>();
  inner->graphics().beginFill(0);
  inner->graphics().drawRect(0, 0, 10, 20);
  inner->setX(5);
  outer->addChild(inner);
  stage.addChild(outer);
  // The inner x of 5 is doubled by the outer scale: 100 + 2 × 5 = 110, and the width 10 becomes
  // 20. Measured against outer itself, that scale does not apply.
  EXPECT_EQ(outer->getBounds(&stage), (Rect{110, 50, 20, 20}));
  EXPECT_EQ(inner->getBounds(outer.get()), (Rect{5, 0, 10, 20}));
  EXPECT_DOUBLE_EQ(outer->width(), 20);
  // The unscaled content is 10 wide, so a width of 40 needs a scale of 4.
  outer->setWidth(40);
  EXPECT_DOUBLE_EQ(outer->scaleX(), 4);
  outer->setScaleX(-4);  // mirrored keeps its sign when resized
  outer->setWidth(20);
  EXPECT_DOUBLE_EQ(outer->scaleX(), -2);
  Point g = inner->localToGlobal({1, 1});
  // Local x 1 plus the inner offset 5 is 6, which the mirrored scale of −2 carries to 88.
  EXPECT_DOUBLE_EQ(g.x, 100 - 2 * 6);
  EXPECT_DOUBLE_EQ(g.y, 51);
  Point l = inner->globalToLocal(g);
  EXPECT_NEAR(l.x, 1, 1e-9);
  EXPECT_NEAR(l.y, 1, 1e-9);
  outer->setScaleX(1);
  outer->setRotation(90);  // clockwise: local +x points down
  // The turn takes (10, 0) to (0, 10), and the position adds (100, 50).
  Point r = outer->localToGlobal({10, 0});
  EXPECT_NEAR(r.x, 100, 1e-9);
  EXPECT_NEAR(r.y, 60, 1e-9);
  EXPECT_DOUBLE_EQ(outer->rotation(), 90);
  outer->setRotation(270);
  // Angles are reported within a half turn either way, so 270 reads back as −90.
  EXPECT_DOUBLE_EQ(outer->rotation(), -90);
  // A scroll rectangle bounds what is seen.
  auto clip = std::make_shared<Sprite>();
  clip->graphics().beginFill(0);
  clip->graphics().drawRect(0, 0, 300, 300);
  clip->setScrollRect(Rect{0, 0, 100, 50});
  EXPECT_DOUBLE_EQ(clip->width(), 100);
  EXPECT_DOUBLE_EQ(clip->height(), 50);
}

// An opaque red square scaled and rotated on white: its edge pixels blend, its middle stays red, with or
// without smoothing, at full alpha and at half alpha, and a change to its pixels shows.
TEST(Rendering, RotatedOpaqueBitmapKeepsSoftEdges) {
  struct Case {
    const char* name;
    bool smoothing;
    double alpha;
  };
  const Case cases[] = {
      {"no smoothing", false, 1},
      {"smoothing", true, 1},
      {"half alpha", false, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loop loop;
    Stage stage(80, 80);
    stage.setColor(0xFFFFFF);
    auto data = BitmapData::create(30, 30, true, 0xFFFF0000);
    auto b = std::make_shared<Bitmap>(data, c.smoothing);
    b->setX(25);
    b->setY(10);
    // 30 × 1.5 gives a square with a side of 45, the number used in the checks below.
    b->setScaleX(1.5);
    b->setScaleY(1.5);
    b->setRotation(10);
    b->setAlpha(c.alpha);
    stage.addChild(b);
    stage.draw();
    int inked = 0, soft = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        uint32_t p = stage.pixelAt(x, y);
        if (green(p) == 255) continue;  // white: untouched
        ++inked;
        // Red keeps 255; green falls from 255 (white) to 0 (opaque red) with the coverage.
        EXPECT_EQ(red(p), 255u) << x << "," << y;
        // At half alpha the flat inside has green near 128, so values from 108 to 148 are left
        // out; otherwise the whole square would count as edge.
        if (green(p) > 20 && green(p) < 255 - 20 && (c.alpha == 1 || green(p) < 128 - 20 || green(p) > 128 + 20)) ++soft;
      }
    // The area is 2025 pixels. The slack of 180 is one pixel along the four sides, since a slanted
    // edge touches extra pixels.
    EXPECT_NEAR(inked, 45 * 45, 45 * 4) << "the square covers its scaled area";
    EXPECT_GT(soft, 4 * 45 / 2) << "the rotated edges are blended, not stepped";
    // The square turns about its top left corner, so its middle on the stage has to be computed.
    Point centre = b->localToGlobal({15, 15});
    uint32_t middle = stage.pixelAt(int(centre.x), int(centre.y));
    EXPECT_NEAR(int(green(middle)), c.alpha == 1 ? 0 : 128, 1);

    data->fillRect({0, 0, 30, 30}, 0xFF0000FF);
    stage.draw();
    // Blue over white gives 255 at either alpha, while the red shown before gave at most about
    // 128.
    EXPECT_EQ(blue(stage.pixelAt(int(centre.x), int(centre.y))), 255u) << "the kept border copy follows the change";
  }
}
