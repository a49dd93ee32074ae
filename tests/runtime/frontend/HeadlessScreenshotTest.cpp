/*
 * Draws a scene without a window, checks single pixels of it and writes it out as a PNG that is
 * decoded and checked again. The bitmaps in the scene take the full route: a PNG and a manifest
 * are packed into a file, a ClassDomain loads that file through the loop, and instances are
 * created by class name. A second test checks the arithmetic that fits the stage into windows of
 * other shapes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/assets/AssetTestSupport.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/frontend/Frontend.h"

using namespace rt;

namespace {

// TARVEK_SCREENSHOT_DIR, else "screenshots" next to the test program (inside the build folder).
std::filesystem::path screenshotDir() {
  // A variable that is set but empty counts as not set.
  if (const char* d = std::getenv("TARVEK_SCREENSHOT_DIR"); d && *d) return d;
  // On Linux this link names the running program, so the result does not depend on the working
  // directory.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
}

// Drops alpha, so the checks compare colour alone.
uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

}  // namespace

TEST(Headless, SmallSceneIsDrawnEachFrameAndWrittenAsPng) {
  Loop loop;
  auto stage = Stage::create();
  stage->setColor(0x202040);
  Frontend frontend(*stage, loop, {.headless = true});
  ASSERT_TRUE(frontend.open());
  EXPECT_TRUE(frontend.headless());

  // A package built at test time supplies the bitmap.
  auto dir = assettest::tempDir("shot");
  assettest::writeFile(dir / "card.png", assettest::twoTonePng(120, 80, 0xFFE04020, 0xFF20A0E0));
  assettest::writeFile(dir / "manifest.json",
                       std::string(R"({"classes": {"png.test.card": {"kind": "bitmap", "file": "card.png"}}})"));
  std::string error;
  ASSERT_TRUE(PackageBuilder::buildFromManifest((dir / "manifest.json").string(), (dir / "scene.pkg").string(), &error))
      << error;
  ClassDomain domain;
  bool loaded = false;
  domain.loadFile((dir / "scene.pkg").string(), [&](bool ok, const std::string&) { loaded = ok; });
  // The result of the load is delivered by the loop, so loaded stays false until this tick.
  loop.tick();
  ASSERT_TRUE(loaded);
  // The files may go before the first instance is made, because the domain has loaded what it
  // needs.
  std::filesystem::remove_all(dir);

  auto shapes = std::make_shared<Shape>();
  shapes->graphics().beginFill(0x30C030);
  shapes->graphics().drawRect(40, 40, 200, 100);
  shapes->graphics().beginFill(0xF0F0F0, 0.8);
  shapes->graphics().drawRoundRect(300, 40, 280, 100, 40);
  shapes->graphics().endFill();
  shapes->graphics().lineStyle(4, 0xFFFF00);
  // The line is 4 thick and centred on y = 180, so the sample at (300, 180) lies inside it.
  shapes->graphics().moveTo(40, 180);
  shapes->graphics().lineTo(600, 180);
  // Ends the line style, so the circle gets no yellow outline.
  shapes->graphics().lineStyle();
  shapes->graphics().beginFill(0xC03030);
  shapes->graphics().drawCircle(320, 300, 60);
  stage->addChild(shapes);

  auto card = domain.newInstance("png.test.card");
  ASSERT_TRUE(card);
  card->setX(60);
  card->setY(420);
  stage->addChild(card);
  auto mirrored = domain.newInstance("png.test.card");
  mirrored->setScaleX(-1);
  mirrored->setX(580);  // covers 460..580, mirrored: blue on the left
  mirrored->setY(420);
  stage->addChild(mirrored);

  auto glowing = std::make_shared<Sprite>();
  glowing->graphics().beginFill(0xFFFFFF);
  glowing->graphics().drawRect(0, 0, 100, 100);
  glowing->setX(270);
  glowing->setY(650);
  glowing->setFilters({std::make_shared<GlowFilter>(0xFF00FF, 1, 16, 16, 2, 2)});
  stage->addChild(glowing);

  loop.advance(40);  // one frame: the Draw phase composes the stage
  EXPECT_EQ(rgb(stage->pixelAt(100, 100)), 0x30C030u);
  EXPECT_EQ(rgb(stage->pixelAt(320, 300)), 0xC03030u);
  EXPECT_EQ(rgb(stage->pixelAt(300, 180)), 0xFFFF00u);
  // The card covers x 60..180 and changes colour at 120, so 70 and 170 lie well inside its halves.
  EXPECT_EQ(rgb(stage->pixelAt(70, 460)), 0xE04020u);   // card, left half red
  EXPECT_EQ(rgb(stage->pixelAt(170, 460)), 0x20A0E0u);  // right half blue
  EXPECT_EQ(rgb(stage->pixelAt(470, 460)), 0x20A0E0u);  // mirrored: blue on the left
  EXPECT_EQ(rgb(stage->pixelAt(570, 460)), 0xE04020u);
  EXPECT_EQ(rgb(stage->pixelAt(320, 700)), 0xFFFFFFu);
  uint32_t glow = stage->pixelAt(265, 700);  // just left of the white square
  EXPECT_GT((glow >> 16) & 255, 0x60u);
  EXPECT_GT(glow & 255, 0x60u);           // magenta: red and blue up
  EXPECT_LT(((glow >> 8) & 255), 0x20u);  // the background's green is covered
  EXPECT_EQ(rgb(stage->pixelAt(5, 950)), 0x202040u);

  auto dirOut = screenshotDir();
  std::filesystem::create_directories(dirOut);
  auto path = dirOut / "headless_scene.png";
  ASSERT_TRUE(frontend.writeScreenshot(path.string()));
  // Reading the file back tests what was written and not the stage in memory.
  auto png = assettest::readFile(path);
  auto back = BitmapData::decodeNow(png.data(), png.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 640);
  EXPECT_EQ(back->height(), 960);
  EXPECT_EQ(rgb(back->getPixel32(470, 460)), 0x20A0E0u);
  EXPECT_EQ(rgb(back->getPixel32(320, 300)), 0xC03030u);
}

TEST(Headless, WindowPointsMapToTheStageWithTheAlignmentKept) {
  struct Case {
    const char* name;
    int w, h;
    StageAlign align;
    double scale, offX, offY;
  };
  // The scale is the smaller of width / 640 and height / 960, and the space left over is split
  // unless the alignment claims it. For 1200 × 960 that is min(1.875, 1) = 1, leaving 560 across
  // and an offset of 280. For 640 × 1200 it leaves 240 down and an offset of 120. Left alignment
  // affects only the horizontal offset.
  const std::vector<Case> cases = {
      {"exactly 2:3 fills the screen", 1080, 1620, StageAlign::Left, 1.6875, 0, 0},
      {"wider screen, top aligned, centred across", 1200, 960, StageAlign::Top, 1, 280, 0},
      {"taller screen, left aligned, centred along", 640, 1200, StageAlign::Left, 1, 0, 120},
      {"half size", 320, 480, StageAlign::Center, 0.5, 0, 0},
  };
  Loop loop;
  auto stage = Stage::create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage->setAlign(c.align);
    Viewport v = stage->viewportFor(c.w, c.h);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_DOUBLE_EQ(v.offsetX, c.offX);
    EXPECT_DOUBLE_EQ(v.offsetY, c.offY);
    // Stage point (64, 96) is turned into window coordinates by hand, and toStage must undo that.
    Point p = v.toStage(c.offX + 64 * c.scale, c.offY + 96 * c.scale);
    EXPECT_NEAR(p.x, 64, 1e-9);
    EXPECT_NEAR(p.y, 96, 1e-9);
  }
}
