// guideart <out.pkg>: the tutorial's placeholder art. The dialogue box, the story panel and the bubble's board
// are display classes over one picture each ("talk" also holds its tap prompt "click"); the speakers are
// pictures; the hand and the two highlights are short looping animations. The hand's fingertip is at the top
// left of its frames, so the point a step gives is where it points.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/assets/PackageBuilder.h"
#include "Art.h"
#include "Png.h"

namespace {

using placeholder::roundRect;

using Paint = std::function<void(cairo_t*, int frame)>;

// One picture of `frames` cells side by side, each painted with the cell's origin at (0, 0).
std::vector<uint8_t> sheet(int w, int h, int frames, const Paint& paint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * frames, h);
  cairo_t* cr = cairo_create(s);
  for (int f = 0; f < frames; ++f) {
    cairo_save(cr);
    cairo_translate(cr, f * w, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    paint(cr, f);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  auto bytes = placeholder::pngBytes(s);
  cairo_surface_destroy(s);
  return bytes;
}

// A dark wooden plate with a gold rim.
Paint plate(double alpha) {
  return [alpha](cairo_t* cr, int) {
    double w = cairo_image_surface_get_width(cairo_get_target(cr));
    double h = cairo_image_surface_get_height(cairo_get_target(cr));
    roundRect(cr, 3, 3, w - 6, h - 6, 14);
    cairo_set_source_rgba(cr, 0.22, 0.12, 0.05, alpha);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.85, 0.68, 0.30);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  };
}

// A standing figure: head and robe in the speaker's colour, the name written on the robe.
Paint figure(const std::string& name, double r, double g, double b) {
  return [name, r, g, b](cairo_t* cr, int) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_arc(cr, 75, 42, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 30, 200);
    cairo_line_to(cr, 50, 78);
    cairo_line_to(cr, 100, 78);
    cairo_line_to(cr, 120, 200);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_text_extents_t e;
    cairo_text_extents(cr, name.c_str(), &e);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 75 - e.width / 2 - e.x_bearing, 150);
    cairo_show_text(cr, name.c_str());
  };
}

// A hand pointing up and left, its fingertip at (4, 2), moving in and out with the frame.
void hand(cairo_t* cr, int frame) {
  const double d = 4 * std::sin(frame * M_PI / 3);
  cairo_translate(cr, d, d);
  cairo_move_to(cr, 4, 2);
  cairo_line_to(cr, 16, 6);
  cairo_line_to(cr, 34, 26);
  cairo_line_to(cr, 56, 30);
  cairo_line_to(cr, 60, 52);
  cairo_line_to(cr, 42, 60);
  cairo_line_to(cr, 26, 50);
  cairo_line_to(cr, 8, 16);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 0.92, 0.78);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A glowing frame of w × h that breathes with the frame.
Paint glow(double w, double h) {
  return [w, h](cairo_t* cr, int frame) {
    const double a = 0.45 + 0.45 * std::sin(frame * M_PI / 3);
    cairo_set_source_rgba(cr, 1, 0.85, 0.2, a);
    cairo_set_line_width(cr, 6);
    roundRect(cr, 4, 4, w - 8, h - 8, 10);
    cairo_stroke(cr);
  };
}

void prompt(cairo_t* cr, int frame) {
  cairo_translate(cr, 0, frame % 2 ? 3 : 0);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 24, 0);
  cairo_line_to(cr, 12, 14);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 0.99, 0.8);
  cairo_fill(cr);
}

// The story's ground: night over the whole screen, so nothing of the screen below shows through the text.
void night(cairo_t* cr, int) {
  const double w = cairo_image_surface_get_width(cairo_get_target(cr));
  const double h = cairo_image_surface_get_height(cairo_get_target(cr));
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.04, 0.03, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.06, 0.04);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: guideart <out.pkg>\n");
    return 2;
  }
  rt::PackageBuilder b;
  rt::Value classes = rt::Value::object();
  auto bitmap = [&](const std::string& name, int w, int h, const Paint& p) {
    const std::string file = name + ".png";
    b.addFile(file, sheet(w, h, 1, p));
    classes.set(name, rt::Value::object({{"kind", "bitmap"}, {"file", file}}));
  };
  auto animation = [&](const std::string& name, int w, int h, int frames, const Paint& p) {
    const std::string file = name + ".png";
    b.addFile(file, sheet(w, h, frames, p));
    classes.set(name, rt::Value::object({{"kind", "animation"}, {"sheet", file}, {"columns", frames}, {"rows", 1},
                                         {"frameRate", 12}}));
  };
  auto display = [&](const std::string& name, rt::Value children) {
    classes.set(name, rt::Value::object({{"kind", "display"}, {"children", children}}));
  };
  auto child = [](const std::string& cls, const std::string& name, int x, int y) {
    return rt::Value::object({{"class", cls}, {"name", name}, {"x", x}, {"y", y}});
  };

  bitmap("png.guide.talk", 492, 150, plate(0.92));
  bitmap("png.guide.movie", 600, 440, plate(0.88));
  bitmap("png.guide.moviebg", 640, 960, night);
  bitmap("png.guide.bubbleboard", 640, 150, plate(0.9));
  animation("png.guide.click", 24, 18, 2, prompt);
  display("talk", rt::Value::array({child("png.guide.talk", "bg", 0, 0), child("png.guide.click", "click", 0, 124)}));
  // The engine lays the panel at (20, 240); its ground reaches back to the screen's corner.
  display("movie", rt::Value::array({child("png.guide.moviebg", "ground", -20, -240), child("png.guide.movie", "bg", 0, 0)}));
  display("bubbleboard", rt::Value::array({child("png.guide.bubbleboard", "bg", 0, 0)}));

  const struct {
    const char* name;
    double r, g, b;
  } figures[] = {{"man", 0.2, 0.4, 0.8},     {"woman", 0.8, 0.3, 0.5},  {"guide", 0.3, 0.6, 0.3},
                 {"liubei", 0.7, 0.6, 0.2},  {"molvbu", 0.7, 0.15, 0.1}, {"zhugeliang", 0.4, 0.5, 0.7}};
  for (const auto& f : figures) bitmap(f.name, 150, 200, figure(f.name, f.r, f.g, f.b));

  animation("hand_click", 64, 64, 6, hand);
  animation("level_list", 559, 100, 6, glow(559, 100));
  animation("fight_head", 123, 148, 6, glow(123, 148));

  b.setManifest(rt::Value::object({{"classes", classes}}));
  std::string error;
  if (!b.write(argv[1], &error)) {
    std::fprintf(stderr, "guideart: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
