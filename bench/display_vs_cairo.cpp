// Each scene drawn through the display tree and with plain cairo/Pango calls in the same run, full redraw of
// 640 × 960: the pixels are compared once (max_diff: the largest channel difference, diff_pixels: pixels off by
// more than 1), then both are timed alternately. "ratio" is tree time / plain time.
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"

namespace {

// Both surfaces take the stage's design size, so differenceOf can walk them with the same x and y.
constexpr int kW = rt::Stage::kDesignWidth, kH = rt::Stage::kDesignHeight;
constexpr int kIcons = 100, kLabels = 300;
constexpr const char* kFace = "Microsoft YaHei";

using Clock = std::chrono::steady_clock;

struct Difference {
  int worst = 0;       // largest difference of any channel
  long pixels = 0;     // pixels where a channel differs by more than 1
};

/// How two surfaces of the stage's size differ.
Difference differenceOf(cairo_surface_t* a, cairo_surface_t* b) {
  // Cairo may still hold drawing back, so both surfaces are flushed before their memory is read
  // directly.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  Difference d;
  for (int y = 0; y < kH; ++y) {
    // The stride is counted in bytes and can exceed kW * 4, so the row offset is added to the byte
    // pointer before the cast.
    auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
    auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < kW; ++x) {
      int here = 0;
      // Shifts 0, 8, 16 and 24 pick the four channels, alpha included. The casts to int come
      // before the subtraction, as an unsigned 3 - 5 would wrap instead of giving a difference of
      // 2.
      for (int s = 0; s < 32; s += 8) here = std::max(here, std::abs(int((ra[x] >> s) & 255) - int((rb[x] >> s) & 255)));
      d.worst = std::max(d.worst, here);
      // Adds 1 at most per pixel, however many channels differ; a rounding difference of 1 shows
      // up in worst only.
      d.pixels += here > 1;
    }
  }
  return d;
}

/// Times `tree` (drawing into the stage) against `plain` (drawing into its own surface) and reports the ratio.
void compare(benchmark::State& state, rt::Stage& stage, const std::function<void()>& tree,
             const std::function<void(cairo_t*)>& plain) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  // Each plain pass gets a new context, so no source, operator or transform carries over. SOURCE
  // replaces the last pass's pixels with opaque black, then OVER lets the scene blend onto it.
  auto drawPlain = [&] {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    plain(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
  };
  // One untimed pass of each side supplies the pixels to compare and keeps first-use work out of
  // the timings. The comparison has to come after both.
  tree();
  drawPlain();
  Difference diff = differenceOf(stage.surface(), target);
  double treeSeconds = 0, plainSeconds = 0;
  // Running both sides within each iteration exposes them to the same machine conditions, which
  // keeps the ratio steadier than two separate runs would.
  for (auto _ : state) {
    auto t0 = Clock::now();
    tree();
    auto t1 = Clock::now();
    drawPlain();
    auto t2 = Clock::now();
    treeSeconds += std::chrono::duration<double>(t1 - t0).count();
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Only the tree's time, in seconds, becomes the benchmark's own result; the plain time is
    // reported through the counters.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  // The counters are averages per iteration: 0.5 s of tree time over 100 iterations gives a
  // tree_ms of 5.
  double n = double(state.iterations());
  state.counters["tree_ms"] = treeSeconds / n * 1e3;
  state.counters["plain_ms"] = plainSeconds / n * 1e3;
  state.counters["ratio"] = plainSeconds > 0 ? treeSeconds / plainSeconds : 0;
  state.counters["max_diff"] = diff.worst;
  state.counters["diff_pixels"] = double(diff.pixels);
  cairo_surface_destroy(target);
}

/// An opaque picture with a pattern, so a wrong sample shows.
rt::BitmapDataPtr picture(int w, int h, uint32_t seed) {
  auto data = rt::BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // v grows by 7 per column and 13 per row and wraps at 256, so a sample taken one pixel off
      // has a different colour.
      uint32_t v = (uint32_t(x) * 7 + uint32_t(y) * 13 + seed) & 255;
      // For x = 10, y = 5 and seed 1, v is 136: red 136, green 119 and blue 408 & 255 = 152, so
      // the pixel is 0xFF887798.
      data->setPixel32(x, y, 0xFF000000u | v << 16 | (255 - v) << 8 | (v * 3 & 255));
    }
  return data;
}

struct Placed {
  double x, y;
};

// Spreads the icons by wrapping: icon 10 lands at 20 + 610 % 560 = 70 and 20 + 890 % 880 = 30. The
// largest x is 579 and the largest y 899, so an unscaled 48-pixel icon stays inside 640 × 960.
Placed iconAt(int i) { return {double(20 + (i * 61) % 560), double(20 + (i * 89) % 880)}; }

// The filter belongs to the pattern that cairo_set_source_surface has just made, so it must be set
// after that call and again for each new source.
void setSurface(cairo_t* cr, cairo_surface_t* s, double x, double y, cairo_filter_t filter) {
  cairo_set_source_surface(cr, s, x, y);
  cairo_pattern_set_filter(cairo_get_source(cr), filter);
}

// The scenes' background with three panels at alpha 0.8 over it: in the tree, and painted plainly.
void addBackdrop(rt::Stage& stage, const rt::BitmapDataPtr& background, const rt::BitmapDataPtr& panel) {
  stage.addChild(std::make_shared<rt::Bitmap>(background));
  // The panels start at y 60, 360 and 660 and are added after the background, since blending at
  // alpha 0.8 depends on what lies below.
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_shared<rt::Bitmap>(panel);
    p->setX(40);
    p->setY(60 + i * 300);
    p->setAlpha(0.8);
    stage.addChild(p);
  }
}
// Must mirror addBackdrop in order, positions and alpha, or the pixel counters would report a
// layout mismatch instead of a rendering difference.
void paintBackdrop(cairo_t* cr, const rt::BitmapDataPtr& background, const rt::BitmapDataPtr& panel) {
  setSurface(cr, background->surface(), 0, 0, CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  for (int i = 0; i < 3; ++i) {
    setSurface(cr, panel->surface(), 40, 60 + i * 300, CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, 0.8);
  }
}

// A background, three panels at alpha 0.8 and 100 icons, all untransformed.
void opaqueScene(benchmark::State& state) {
  rt::Loop loop;
  rt::Stage stage;
  auto background = picture(kW, kH, 1), panel = picture(560, 240, 2), icon = picture(48, 48, 3);
  addBackdrop(stage, background, panel);
  for (int i = 0; i < kIcons; ++i) {
    auto b = std::make_shared<rt::Bitmap>(icon);
    b->setX(iconAt(i).x);
    b->setY(iconAt(i).y);
    stage.addChild(b);
  }
  compare(
      state, stage,
      [&] {
        // An unchanged stage keeps its frame, so without this call the later passes would time a
        // draw that composes nothing.
        stage.invalidateContent();
        stage.draw();
      },
      [&](cairo_t* cr) {
        paintBackdrop(cr, background, panel);
        for (int i = 0; i < kIcons; ++i) {
          setSurface(cr, icon->surface(), iconAt(i).x, iconAt(i).y, CAIRO_FILTER_NEAREST);
          cairo_paint(cr);
        }
      });
}
// UseManualTime makes the library take the time compare sets, which leaves the plain pass out of
// the result.
BENCHMARK(opaqueScene)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 100 icons scaled 1.5× and rotated 10° over a background and three panels at alpha 0.8; plain cairo
// paints each original picture with cairo_paint and cairo's default filter (arg: the bitmaps' smoothing).
void transformedIcons(benchmark::State& state) {
  rt::Loop loop;
  rt::Stage stage;
  bool smoothing = state.range(0) != 0;
  auto background = picture(kW, kH, 1), panel = picture(560, 240, 2), icon = picture(48, 48, 3);
  addBackdrop(stage, background, panel);
  for (int i = 0; i < kIcons; ++i) {
    auto b = std::make_shared<rt::Bitmap>(icon, smoothing);
    b->setX(iconAt(i).x);
    b->setY(iconAt(i).y);
    b->setScaleX(1.5);
    b->setScaleY(1.5);
    b->setRotation(10);
    stage.addChild(b);
  }
  // cairo_rotate takes radians while setRotation is given degrees: 10° is about 0.1745.
  const double angle = 10 * M_PI / 180.0;
  compare(
      state, stage,
      [&] {
        stage.invalidateContent();
        stage.draw();
      },
      [&](cairo_t* cr) {
        paintBackdrop(cr, background, panel);
        for (int i = 0; i < kIcons; ++i) {
          // The last transform set acts on the picture first: it is scaled, then rotated about its
          // top left corner, then moved into place. Restoring keeps one icon's transform from
          // adding to the next.
          cairo_save(cr);
          cairo_translate(cr, iconAt(i).x, iconAt(i).y);
          cairo_rotate(cr, angle);
          cairo_scale(cr, 1.5, 1.5);
          // The source is tied to the transform in force when it is set, so this follows the three
          // calls above and needs no offset of its own.
          cairo_set_source_surface(cr, icon->surface(), 0, 0);
          cairo_paint(cr);
          cairo_restore(cr);
        }
      });
  state.SetLabel(smoothing ? "smoothing" : "no smoothing");
}
BENCHMARK(transformedIcons)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A file that cannot be opened yields an empty vector, not an error.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Tries the font inside the built package first; if the package is missing or any step with it
// fails, control falls through to the system font file. A face already registered is left alone,
// so repeated calls cost little.
void registerFace() {
  auto& fonts = rt::FontRegistry::instance();
  if (fonts.isRegistered(kFace)) return;
  rt::ClassDomain domain;
  auto pkg = readFile(std::string(build::binaryDir) + "/assets/embed.pkg");
  if (!pkg.empty() && domain.loadNow(pkg, "embed.pkg")) {
    std::string cls = domain.newObject("embed").get("MyFont").toString();
    if (auto bytes = domain.bytesOf(cls); bytes && fonts.registerFont(kFace, *bytes)) return;
  }
  fonts.registerFont(kFace, readFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
}

// Builds the text from i alone, so both sides draw the same string. Label 5 takes 3 + 5 % 4 = 4
// parts, at indices 11, 2, 5 and 8, then the number 185.
std::string labelText(int i) {
  static const char* parts[] = {"曹操", "Lv.", "刘备", "攻击", "+", "孙权", "防御", "诸葛亮", "HP", "关羽", "张飞", "赵云"};
  std::string s;
  for (int k = 0; k < 3 + i % 4; ++k) s += parts[(i * 7 + k * 3) % 12];
  return s + std::to_string(i * 37 % 1000);
}

double labelSize(int i) { return 14 + i % 4 * 2; }
// Four columns 160 apart and rows 12 apart; label 299 sits at 480, 888. Size and column both
// follow i % 4, so a column has one size, from 14 to 20.
Placed labelAt(int i) { return {double(i % 4 * 160), double(i / 4 * 12)}; }

// 300 new labels made, drawn once and torn down, against Pango layouts made, shown and freed.
void newLabels(benchmark::State& state) {
  registerFace();
  rt::Loop loop;
  rt::Stage stage;
  auto layer = std::make_shared<rt::Sprite>();
  stage.addChild(layer);
  std::string family = rt::FontRegistry::instance().resolve(kFace);
  compare(
      state, stage,
      [&] {
        for (int i = 0; i < kLabels; ++i) {
          auto tf = rt::TextField::create();
          rt::TextFormat f;
          f.font = kFace;
          f.size = labelSize(i);
          f.color = 0xE8D9A0;
          tf->setDefaultTextFormat(f);
          tf->setSelectable(false);
          tf->setAutoSize(rt::TextFieldAutoSize::Left);
          tf->setText(labelText(i));
          tf->setX(labelAt(i).x);
          tf->setY(labelAt(i).y);
          layer->addChild(tf);
        }
        stage.draw();
        // Teardown is part of the timed work, and it leaves the layer empty for the next pass.
        layer->removeChildren();
      },
      [&](cairo_t* cr) {
        PangoContext* context = rt::FontRegistry::instance().context();
        cairo_set_source_rgb(cr, 0xE8 / 255.0, 0xD9 / 255.0, 0xA0 / 255.0);
        for (int i = 0; i < kLabels; ++i) {
          PangoLayout* layout = pango_layout_new(context);
          std::string text = labelText(i);
          pango_layout_set_text(layout, text.c_str(), int(text.size()));
          PangoFontDescription* d = pango_font_description_new();
          pango_font_description_set_family(d, family.c_str());
          // Pango counts in units of 1/1024, so size 14 becomes 14336. The absolute size is in
          // pixels and avoids the conversion from points by screen resolution.
          pango_font_description_set_absolute_size(d, labelSize(i) * PANGO_SCALE);
          pango_layout_set_font_description(layout, d);
          // The layout keeps its own copy of the description, so this one can be freed at once.
          pango_font_description_free(d);
          // The text field insets its text by the gutter, so the plain text is moved by the same
          // amount to line up.
          cairo_move_to(cr, labelAt(i).x + rt::TextField::kGutter, labelAt(i).y + rt::TextField::kGutter);
          pango_cairo_show_layout(cr, layout);
          g_object_unref(layout);
        }
      });
}
BENCHMARK(newLabels)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
