/*
 * Encodes one small picture as PNG and JPEG, feeds these and unreadable bytes to
 * BitmapData::decode, and checks that the callback runs on the next Loop tick with a matching
 * bitmap or null.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "runtime/core/Loop.h"
#include "runtime/display/BitmapData.h"

using namespace rt;

namespace {

// A 16 × 8 picture, left half red, right half half-transparent green, encoded by SDL_image.
std::vector<uint8_t> encode(bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 8, 8}, right{8, 0, 8, 8};
  SDL_FillRect(s, &left, 0xFFFF0000);
  SDL_FillRect(s, &right, 0x8000FF00);
  std::vector<uint8_t> out(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
  int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
  // The buffer is larger than the picture needs, so the stream position after saving is what gives
  // the encoded length. It has to be read before the stream is closed.
  out.resize(size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  EXPECT_EQ(rc, 0) << IMG_GetError();
  return out;
}

}  // namespace

TEST(BitmapDecode, PngAndJpegDecodeOnALaterTickAndGarbageGivesNull) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok, transparent;
  };
  const std::vector<Case> cases = {
      {"png keeps alpha", encode(false), true, true},
      {"jpeg is opaque", encode(true), true, false},
      {"garbage", std::vector<uint8_t>(100, 7), false, false},
      {"empty", {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loop loop;
    bool called = false;
    BitmapDataPtr got;
    BitmapData::decode(c.bytes, [&](BitmapDataPtr b) { called = true, got = std::move(b); });
    EXPECT_FALSE(called);
    loop.tick();
    ASSERT_TRUE(called);
    ASSERT_EQ(bool(got), c.ok);
    // A null result that was expected has no pixels to look at, so the case ends here.
    if (!got) continue;
    EXPECT_EQ(got->width(), 16);
    EXPECT_EQ(got->height(), 8);
    EXPECT_EQ(got->transparent(), c.transparent);
    uint32_t red = got->getPixel32(2, 4);
    EXPECT_EQ(red >> 24, 0xFFu);
    // JPEG is lossy, so red only has to come close to 255. The sample at x 2 lies well inside the
    // red half, which ends at x 8.
    EXPECT_GT((red >> 16) & 255, 240u);
    if (c.transparent) {
      EXPECT_NEAR(int(got->getPixel32(12, 4) >> 24), 0x80, 1);
    }
  }
}
