/*
 * Tests partial redraw: after a change the stage should repaint a few boxes around it and still
 * end up with the picture a full redraw gives. A Scene is built and drawn once, then changed and
 * drawn again; the tests read the boxes from stage->damage() and the pixels from the cairo
 * surface. redrawAll followed by draw supplies the reference picture. The last test checks the box
 * merging on its own, without a scene.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DamagePass.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

using namespace rt;

namespace {

constexpr int kW = 240, kH = 320;

// A picture whose every pixel differs from its neighbours, so a wrong sample or a missed box shows.
BitmapDataPtr picture(int w, int h, uint32_t seed, bool soft = false) {
  auto data = BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The value moves by 7 per column and 13 per row, modulo 256, so a sample taken one pixel
      // off gives another colour.
      uint32_t v = (uint32_t(x) * 7 + uint32_t(y) * 13 + seed) & 255;
      // Soft pictures get an alpha from 0x40 to 0xBF, so no pixel is fully opaque or fully clear
      // and what lies beneath always shows through.
      uint32_t a = soft ? 0x40u + (v & 0x7F) : 0xFFu;
      data->setPixel32(x, y, a << 24 | v << 16 | (255 - v) << 8 | (v * 3 & 255));
    }
  return data;
}

// Copies row by row because cairo's stride may be wider than kW * 4 bytes; the result is tightly
// packed, with pixel x, y at y * kW + x.
std::vector<uint32_t> pixelsOf(Stage& stage) {
  cairo_surface_t* s = stage.surface();
  cairo_surface_flush(s);
  std::vector<uint32_t> out(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    std::memcpy(&out[size_t(y) * kW], cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s), kW * 4);
  return out;
}

// Overwrites the surface without the stage knowing. The flush ends pending cairo drawing before
// the direct writes, and mark_dirty tells cairo that the pixels changed.
void fill(Stage& stage, uint32_t value) {
  cairo_surface_t* s = stage.surface();
  cairo_surface_flush(s);
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < kW; ++x) row[x] = value;
  }
  cairo_surface_mark_dirty(s);
}

// Boxes are half-open: x1 and y1 lie just outside, so boxes that touch share no pixel.
bool inAny(const std::vector<PixelBox>& boxes, int x, int y) {
  for (auto& b : boxes)
    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
  return false;
}

// A plain sum, so an area covered by two boxes counts twice and overlapping damage uses up more of
// the limit.
long areaOf(const std::vector<PixelBox>& boxes) {
  long a = 0;
  for (auto& b : boxes) a += b.area();
  return a;
}

// The home page in small: a sky, two soft clouds (one scaled), a bird on a turn, a notice bar whose text
// scrolls inside a clip, a glowing badge and a panel with its own drawing.
struct Scene {
  Loop loop;
  StagePtr stage = Stage::create(kW, kH);
  BitmapDataPtr skyData = picture(kW, kH, 1), cloudData = picture(60, 24, 5, true), birdData = picture(12, 8, 9);
  BitmapPtr sky = std::make_shared<Bitmap>(skyData);
  BitmapPtr cloud = std::make_shared<Bitmap>(cloudData, true);
  BitmapPtr bigCloud = std::make_shared<Bitmap>(cloudData, true);
  BitmapPtr bird = std::make_shared<Bitmap>(birdData);
  BitmapPtr tile = std::make_shared<Bitmap>(birdData, true);  // its soft edges spread past its box
  SpritePtr bar = std::make_shared<Sprite>();
  ShapePtr barText = std::make_shared<Shape>();
  SpritePtr badge = std::make_shared<Sprite>();
  ShapePtr badgeDot = std::make_shared<Shape>();
  SpritePtr panel = std::make_shared<Sprite>();

  Scene() {
    stage->addChild(sky);
    // Fractional positions put the cloud's edges between pixels, so its outline is blended and
    // reaches into the neighbouring ones.
    cloud->setX(20.25), cloud->setY(30.5);
    stage->addChild(cloud);
    bigCloud->setX(100), bigCloud->setY(80), bigCloud->setScaleX(1.5), bigCloud->setScaleY(1.5);
    stage->addChild(bigCloud);
    bird->setX(150), bird->setY(40), bird->setRotation(15);
    stage->addChild(bird);
    tile->setX(60), tile->setY(230), tile->setRotation(90), tile->setScaleX(3), tile->setScaleY(3);
    stage->addChild(tile);
    bar->setY(280);
    // The ten bars reach to x = 384 but the clip ends at 200, so damage from the text has to be
    // cut to the bar.
    bar->setScrollRect(Rect{0, 0, 200, 20});
    barText->graphics().beginFill(0xFFEE00);
    for (int i = 0; i < 10; ++i) barText->graphics().drawRect(i * 40, 4, 24, 12);
    bar->addChild(barText);
    stage->addChild(bar);
    badge->setX(190), badge->setY(200);
    badge->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 6, 6, 2)});
    badgeDot->graphics().beginFill(0xFF0000);
    badgeDot->graphics().drawCircle(10, 10, 8);
    badge->addChild(badgeDot);
    stage->addChild(badge);
    panel->setX(30), panel->setY(150), panel->setAlpha(0.8);
    panel->graphics().beginFill(0x3050A0);
    panel->graphics().drawRoundRect(0, 0, 120, 80, 12);
    stage->addChild(panel);
    // The first draw uses up the damage of building the scene; what a later draw reports then
    // comes from the test's own change.
    stage->draw();
  }
};

TEST(Damage, MovingOneCloudRepaintsOnlyItsOldAndNewBoxes) {
  Scene s;
  // The old place has to be read before the move, because both places need paint: the old one to
  // show the sky again, the new one for the cloud.
  PixelBox before = PixelBox::covering(s.cloud->getBounds(nullptr));
  s.cloud->setX(s.cloud->x() + 3.5);
  s.cloud->setY(s.cloud->y() + 1);
  PixelBox after = PixelBox::covering(s.cloud->getBounds(nullptr));
  // Whatever the draw leaves alone keeps this value.
  const uint32_t untouched = 0xFF123456;
  // No picture() pixel has this colour: a red of 0x12 comes with a green of 0xED there, not 0x34.
  // A pixel that still holds it was therefore left alone.
  fill(*s.stage, untouched);
  ASSERT_TRUE(s.stage->draw());

  // The boxes hold the cloud's old and new places (its soft edge included) and nothing more.
  auto grown = [](PixelBox b) { return PixelBox{b.x0 - 2, b.y0 - 2, b.x1 + 2, b.y1 + 2}; };
  // The cloud spans x 20.25 to 80.25 and moves to 23.75 to 83.75. One box around both places, with
  // two pixels of margin for the soft edge, is all the damage may use.
  const PixelBox allowed = grown(before).unite(grown(after));
  for (auto& b : s.stage->damage()) {
    // A box equals its intersection with allowed exactly when it lies wholly inside.
    EXPECT_EQ(b.intersection(allowed), b) << b.x0 << "," << b.y0 << " " << b.width() << "x" << b.height();
  }
  EXPECT_LE(areaOf(s.stage->damage()), allowed.area());
  auto pixels = pixelsOf(*s.stage);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool painted = pixels[size_t(y) * kW + x] != untouched;
      // Checks both directions: a painted pixel outside the boxes fails, and so does a pixel
      // inside them that was not painted.
      ASSERT_EQ(painted, inAny(s.stage->damage(), x, y)) << "pixel " << x << "," << y;
    }
  // What was painted is the picture a full redraw gives.
  const std::vector<uint32_t> partial = pixels;
  // A copy, because the full redraw below replaces the stage's damage list with a single box for
  // the whole surface.
  const std::vector<PixelBox> damage = s.stage->damage();
  s.stage->redrawAll();
  ASSERT_TRUE(s.stage->draw());
  ASSERT_EQ(s.stage->damage().size(), 1u);
  EXPECT_EQ(s.stage->damage()[0], (PixelBox{0, 0, kW, kH}));
  auto full = pixelsOf(*s.stage);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Outside the damage the first image holds the fill colour, so only pixels inside it can be
      // compared.
      if (!inAny(damage, x, y)) continue;
      ASSERT_EQ(partial[size_t(y) * kW + x], full[size_t(y) * kW + x]) << x << "," << y;
    }
  EXPECT_FALSE(s.stage->draw()) << "nothing changed since";
}

// Every kind of change: the picture composed from the damage alone equals a full redraw, and the damage
// stays near the change.
TEST(Damage, EveryKindOfChangeRepaintsToTheFullPicture) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    long maxArea;  // damage no larger than this
  };
  // The limits are the size of what changed plus a small margin, doubled where old and new place
  // both count. The 60 by 24 cloud becomes 66 by 30, twice for a move and once for a removal. The
  // tile is 12 by 8 at scale 3 and turned by 90 degrees, so 24 by 36, which becomes 32 by 44.
  const Case cases[] = {
      {"move a cloud by a fraction", [](Scene& s) { s.cloud->setX(s.cloud->x() + 0.4); }, 2 * 66 * 30},
      {"turn and scale the bird", [](Scene& s) { s.bird->setRotation(-20), s.bird->setScaleX(2); }, 2 * 40 * 40},
      {"move the scaled cloud", [](Scene& s) { s.bigCloud->setY(s.bigCloud->y() - 7); }, 2 * 96 * 44},
      {"move the turned tile", [](Scene& s) { s.tile->setY(s.tile->y() + 5); }, 2 * 32 * 44},
      {"fade the panel", [](Scene& s) { s.panel->setAlpha(0.3); }, 124 * 84},
      {"hide the bird", [](Scene& s) { s.bird->setVisible(false); }, 30 * 30},
      {"remove a cloud", [](Scene& s) { s.stage->removeChild(s.cloud); }, 66 * 30},
      {"add a cloud",
       [](Scene& s) {
         auto c = std::make_shared<Bitmap>(s.cloudData);
         c->setX(160), c->setY(230);
         s.stage->addChild(c);
       },
       66 * 30},
      {"put the panel under the clouds", [](Scene& s) { s.stage->setChildIndex(s.panel.get(), 1); }, 124 * 84},
      {"scroll the notice text", [](Scene& s) { s.barText->setX(s.barText->x() - 3); }, 200 * 20},
      {"redraw the panel",
       [](Scene& s) {
         s.panel->graphics().clear();
         s.panel->graphics().beginFill(0xA05030);
         s.panel->graphics().drawRect(10, 10, 60, 40);
       },
       124 * 84},
      {"change the pixels of the bird and the tile", [](Scene& s) { s.birdData->fillRect({0, 0, 6, 8}, 0xFF00FFFF); },
       30 * 30 + 32 * 44},
      {"grow the glowing dot", [](Scene& s) { s.badgeDot->setScaleX(1.3); }, 60 * 50},
      {"move the badge", [](Scene& s) { s.badge->setX(185); }, 2 * 60 * 50},
      {"a label appears",
       [](Scene& s) {
         auto label = TextField::create();
         label->setText("notice");
         label->setX(40), label->setY(10);
         s.stage->addChild(label);
       },
       110 * 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case keeps the damage and the changes of one out of the next.
    Scene s;
    c.change(s);
    ASSERT_TRUE(s.stage->draw());
    long area = areaOf(s.stage->damage());
    // An area of 0 would mean the change reached the tree without being noted for repainting.
    EXPECT_GT(area, 0);
    EXPECT_LE(area, c.maxArea);
    // Nothing is filled in here, so pixels outside the damage still show the previous frame. That
    // lets the whole surface be compared, and a box that was missed shows up as stale pixels.
    auto partial = pixelsOf(*s.stage);
    s.stage->redrawAll();
    s.stage->draw();
    auto full = pixelsOf(*s.stage);
    int wrong = 0;
    // Stops after five wrong pixels, since one missing box could otherwise report thousands.
    for (size_t i = 0; i < full.size() && wrong < 5; ++i)
      if (partial[i] != full[i]) {
        ++wrong;
        // Turns the flat index back into a position: 485 is 2 * 240 + 5, so pixel 5,2.
        ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": " << std::hex << partial[i] << " not " << full[i];
      }
  }
}

TEST(Damage, BoxesMergeWhenTheyOverlapAndStayFew) {
  // The first and last boxes share the edge x = 10 and join into 0,0 to 20,10. The second then
  // overlaps that result and stretches it to 0,0 to 20,15.
  std::vector<PixelBox> boxes{{0, 0, 10, 10}, {5, 5, 15, 15}, {100, 100, 110, 110}, {10, 0, 20, 10}};
  DamagePass::simplify(boxes);
  // The adjacent pair joins, then the overlapping one fits the pair's box; the far one stays apart.
  EXPECT_EQ(boxes, (std::vector<PixelBox>{{0, 0, 20, 15}, {100, 100, 110, 110}}));

  std::vector<PixelBox> many;
  // Forty 4 by 4 boxes in columns 20 apart, so none touch and nothing but the limit of 8 makes
  // them merge.
  for (int i = 0; i < 40; ++i) many.push_back({i * 20, (i % 5) * 30, i * 20 + 4, (i % 5) * 30 + 4});
  std::vector<PixelBox> merged = many;
  DamagePass::simplify(merged, 8);
  EXPECT_LE(merged.size(), 8u);
  // Merging may cover more than was asked but must lose nothing, so each original box has to lie
  // wholly inside one merged box.
  for (auto& b : many) {
    bool covered = false;
    for (auto& m : merged) covered = covered || m.intersection(b) == b;
    EXPECT_TRUE(covered) << b.x0 << "," << b.y0;
  }
}

}  // namespace
