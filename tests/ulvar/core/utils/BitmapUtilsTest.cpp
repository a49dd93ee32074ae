// Nine-slicing, cutting sheets into frames and mirroring, checked pixel by pixel.
#include <gtest/gtest.h>

#include "../../PictureFixture.h"
#include "ulvar/core/utils/BitmapUtils.h"

using ulvar::BitmapUtils;

namespace {

constexpr uint32_t kCorner = 0xFFFF0000, kEdge = 0xFF00FF00, kCentre = 0xFF0000FF;

// 60 × 20 with a 4-pixel frame: corners red, edges green, centre blue.
rt::BitmapDataPtr framed() {
  return kittest::paint(60, 20, [](int x, int y) {
    const bool ex = x < 4 || x >= 56, ey = y < 4 || y >= 16;
    return ex && ey ? kCorner : (ex || ey ? kEdge : kCentre);
  });
}

}  // namespace

TEST(BitmapUtils, NineSliceKeepsCornersAndStretchesTheMiddle) {
  auto src = framed();
  auto out = BitmapUtils::scale9Bmd(src, {4, 4, 4, 4}, 200, 20);
  ASSERT_EQ(out->width(), 200);
  ASSERT_EQ(out->height(), 20);
  struct Case {
    int x, y;
    uint32_t want;
  };
  const Case cases[] = {
      {0, 0, kCorner},   {3, 3, kCorner},   {196, 0, kCorner}, {199, 19, kCorner}, {1, 18, kCorner},
      {100, 1, kEdge},   {10, 2, kEdge},    {190, 17, kEdge},  {1, 10, kEdge},     {198, 10, kEdge},
      {100, 10, kCentre}, {10, 8, kCentre}, {190, 12, kCentre},
  };
  for (const Case& c : cases) EXPECT_EQ(out->getPixel32(c.x, c.y), c.want) << c.x << "," << c.y;

  // Not wider than the two side insets: scaled whole.
  auto narrow = BitmapUtils::scale9Bmd(src, {4, 4, 4, 4}, 6, 20);
  ASSERT_EQ(narrow->width(), 6);
  EXPECT_EQ(narrow->getPixel32(3, 10), kCentre);

  // Its own size: the very same bitmap, no copy.
  EXPECT_EQ(BitmapUtils::scale9Bmd(src, {4, 4, 4, 4}, 60, 20), src);
}

TEST(BitmapUtils, SheetsAreCutRowByRow) {
  struct Case {
    const char* name;
    int w, h, xNum, yNum;
    int frames, fw, fh;
  };
  const Case cases[] = {
      {"three across", 90, 30, 3, 1, 3, 30, 30},
      {"ten down", 40, 400, 1, 10, 10, 40, 40},
      {"two by two", 60, 40, 2, 2, 4, 30, 20},
      {"no columns", 40, 40, 0, 1, 0, 0, 0},
      {"more columns than pixels", 4, 2, 1000000, 1, 4, 1, 2},
  };
  for (const Case& c : cases) {
    // Each pixel carries its own position, so a frame shows where it was taken from.
    auto sheet = kittest::paint(c.w, c.h, [](int x, int y) { return 0xFF000000u | (uint32_t(x) << 8) | uint32_t(y); });
    auto frames = BitmapUtils::createClips(sheet, c.xNum, c.yNum);
    ASSERT_EQ(int(frames.size()), c.frames) << c.name;
    for (int k = 0; k < c.frames; ++k) {
      const int i = k / c.xNum, j = k % c.xNum;
      ASSERT_EQ(frames[k]->width(), c.fw) << c.name;
      ASSERT_EQ(frames[k]->height(), c.fh) << c.name;
      EXPECT_EQ(frames[k]->getPixel32(0, 0), 0xFF000000u | (uint32_t(j * c.fw) << 8) | uint32_t(i * c.fh))
          << c.name << " frame " << k;
      EXPECT_EQ(frames[k]->getPixel32(c.fw - 1, c.fh - 1),
                0xFF000000u | (uint32_t((j + 1) * c.fw - 1) << 8) | uint32_t((i + 1) * c.fh - 1))
          << c.name << " frame " << k;
    }
  }
  EXPECT_TRUE(BitmapUtils::createClips(nullptr, 2, 2).empty());
}

TEST(BitmapUtils, MirroringMovesPixelsToTheOppositeEdge) {
  auto src = kittest::paint(10, 6, [](int x, int y) { return x == 0 && y == 0 ? 0xFFFF0000u : 0xFF000000u; });
  EXPECT_EQ(BitmapUtils::copyBitmapData(src, "normal"), src);
  EXPECT_EQ(BitmapUtils::copyBitmapData(nullptr, "horizontal_reversal"), nullptr);
  struct Case {
    const char* direction;
    int x, y;
  };
  const Case cases[] = {
      {"horizontal_reversal", 9, 0},
      {"vertical_reversal", 0, 5},
      {"vertical_horizontal_reversal", 9, 5},
  };
  for (const Case& c : cases) {
    auto m = BitmapUtils::copyBitmapData(src, c.direction);
    ASSERT_NE(m, src);
    EXPECT_EQ(m->getPixel32(c.x, c.y), 0xFFFF0000u) << c.direction;
    EXPECT_EQ(m->getPixel32(0, 0) == 0xFFFF0000u, false) << c.direction;
  }
  // An unknown direction gives a transparent copy.
  EXPECT_EQ(BitmapUtils::copyBitmapData(src, "sideways")->getPixel32(0, 0), 0u);
}

TEST(BitmapUtils, GridTextsFillOverTheDefaultGrid) {
  struct Case {
    const char* text;
    ulvar::SizeGrid want;
  };
  const Case cases[] = {
      {"2,2,2,2", {2, 2, 2, 2}}, {"0,0,60", {0, 0, 60, 4}}, {"", {4, 4, 4, 4}}, {"1,2,3,4,5", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(BitmapUtils::parseSizeGrid(c.text), c.want) << c.text;
}
