// placeholder <out.pkg> <class>[=W×H[×frames]] ... (or @listfile, one per line): stand-in art as a package.
// Each bitmap class becomes a rectangle of its real size with its name and size written on it; a bitmap given
// a frame count becomes a row of that many W×H cells numbered from 0 (a sheet for clips); each "frame_" class
// a strip of frames numbered from 1. "effect:NAME=W×H×frames" makes an effect animation class NAME: frames numbered
// from 1 at 18 frames a second, its registration point at the centre of a frame.
// placeholder <out> sound:MS writes a silent sound of MS milliseconds (a WAV file, whatever its name ends with).
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/PackageBuilder.h"

namespace {

struct Spec {
  std::string name;
  int width = 100, height = 100, frames = 8;
  bool sheet = false;  // a bitmap cut into frames by its users
  bool effect = false;
};

bool parseSpec(std::string text, Spec& s) {
  constexpr std::string_view kEffect = "effect:";
  if (text.rfind(kEffect, 0) == 0) {
    s.effect = true;
    text = text.substr(kEffect.size());
  }
  auto eq = text.find('=');
  s.name = text.substr(0, eq);
  if (s.name.empty()) return false;
  if (eq == std::string::npos) {
    if (s.name.rfind("frame_", 0) == 0) s.width = s.height = 64;
    return true;
  }
  int w = 0, h = 0, n = 0;
  int got = std::sscanf(text.c_str() + eq + 1, "%dx%dx%d", &w, &h, &n);
  if (got < 2 || w < 1 || h < 1 || w > 4096 || h > 4096) return false;
  s.width = w, s.height = h;
  if (got == 3) {
    if (n < 1 || n > 200) return false;
    s.frames = n;
    s.sheet = !s.effect && s.name.rfind("frame_", 0) != 0;
  }
  return true;
}

void colourOf(const std::string& name, double& r, double& g, double& b) {
  size_t h = std::hash<std::string>{}(name);
  r = 0.25 + 0.5 * ((h & 255) / 255.0), g = 0.25 + 0.5 * (((h >> 8) & 255) / 255.0),
  b = 0.25 + 0.5 * (((h >> 16) & 255) / 255.0);
}

// A label that fits the box: the size shrinks until the text is narrow enough.
void label(cairo_t* cr, const std::string& text, double x, double y, double w, double h) {
  cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double size = std::min(h * 0.4, 24.0);
  cairo_text_extents_t ext;
  for (; size > 4; size -= 1) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.width <= w - 4) break;
  }
  cairo_text_extents(cr, text.c_str(), &ext);
  double tx = x + (w - ext.width) / 2 - ext.x_bearing, ty = y + (h - ext.height) / 2 - ext.y_bearing;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, tx + 1, ty + 1);
  cairo_show_text(cr, text.c_str());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, tx, ty);
  cairo_show_text(cr, text.c_str());
}

void box(cairo_t* cr, const std::string& colourKey, double x, double y, double w, double h) {
  double r, g, b;
  colourOf(colourKey, r, g, b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

std::vector<uint8_t> png(cairo_surface_t* s) {
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int len) {
        auto* v = static_cast<std::vector<uint8_t>*>(closure);
        v->insert(v->end(), data, data + len);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// "png.module.name" shows "name"; other names show whole.
std::string shortName(const std::string& n) {
  if (n.rfind("png.", 0) == 0 || n.rfind("jpg.", 0) == 0) {
    auto dot = n.find('.', 4);
    if (dot != std::string::npos) return n.substr(dot + 1);
  }
  return n;
}

// 8-bit mono PCM at 8 kHz: the players read it by its content, so any file name serves.
std::vector<uint8_t> silentWav(int ms) {
  const uint32_t samples = static_cast<uint32_t>(ms) * 8;
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  tag("RIFF");
  le(36 + samples, 4);
  tag("WAVE");
  tag("fmt ");
  le(16, 4);
  le(1, 2);     // PCM
  le(1, 2);     // mono
  le(8000, 4);  // sample rate
  le(8000, 4);  // byte rate
  le(1, 2);     // block align
  le(8, 2);     // bits per sample
  tag("data");
  le(samples, 4);
  b.resize(b.size() + samples, 0x80);
  return b;
}

int writeSound(const char* out, const std::string& spec) {
  int ms = 0;
  if (std::sscanf(spec.c_str(), "sound:%d", &ms) != 1 || ms < 1 || ms > 60000) {
    std::fprintf(stderr, "placeholder: bad sound spec \"%s\"\n", spec.c_str());
    return 1;
  }
  std::vector<uint8_t> wav = silentWav(ms);
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  if (!f) {
    std::fprintf(stderr, "placeholder: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

// One plain picture file (a logo): a box in a colour of the label's, the label across it.
int writeImage(const char* out, const std::string& spec) {
  int w = 0, h = 0, used = 0;
  if (std::sscanf(spec.c_str(), "image:%dx%d:%n", &w, &h, &used) != 2 || used == 0 || w < 1 || h < 1 || w > 4096 ||
      h > 4096) {
    std::fprintf(stderr, "placeholder: bad image spec \"%s\"\n", spec.c_str());
    return 1;
  }
  const std::string text = spec.substr(static_cast<size_t>(used));
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surf);
  box(cr, text, 0, 0, w, h);
  label(cr, text, 0, 0, w, h);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surf, out) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  if (!ok) std::fprintf(stderr, "placeholder: cannot write %s\n", out);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: placeholder <out.pkg> <class>[=WxH[xFRAMES]]... | @listfile | placeholder <out> sound:MS | placeholder <out.png> image:WxH:LABEL\n");
    return 2;
  }
  if (std::string(argv[2]).rfind("sound:", 0) == 0) return writeSound(argv[1], argv[2]);
  if (std::string(argv[2]).rfind("image:", 0) == 0) return writeImage(argv[1], argv[2]);
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a.size() > 1 && a[0] == '@') {
      std::ifstream in(a.substr(1));
      if (!in) {
        std::fprintf(stderr, "placeholder: cannot read %s\n", a.c_str() + 1);
        return 1;
      }
      for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') args.push_back(line);
      }
    } else {
      args.push_back(a);
    }
  }
  rt::Value classes = rt::Value::object();
  rt::PackageBuilder builder;
  int n = 0;
  for (auto& a : args) {
    Spec s;
    if (!parseSpec(a, s)) {
      std::fprintf(stderr, "placeholder: bad class spec \"%s\"\n", a.c_str());
      return 1;
    }
    std::string file = "art" + std::to_string(n++) + ".png";
    bool anim = s.effect || s.name.rfind("frame_", 0) == 0;
    int frames = anim || s.sheet ? s.frames : 1;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width * frames, s.height);
    cairo_t* cr = cairo_create(surf);
    const std::string size = std::to_string(s.width * (s.sheet ? frames : 1)) + "x" + std::to_string(s.height);
    for (int f = 0; f < frames; ++f) {
      const double x = f * s.width;
      if (anim || s.sheet) {
        box(cr, s.name + "#" + std::to_string(f % 2), x, 0, s.width, s.height);
        label(cr, std::to_string(anim ? f + 1 : f), x, 0, s.width, s.height * 0.7);
        label(cr, shortName(s.name), x, s.height * 0.7, s.width, s.height * 0.3);
      } else if (s.height >= 28) {
        box(cr, s.name, x, 0, s.width, s.height);
        label(cr, shortName(s.name), x, 0, s.width, s.height * 0.65);
        label(cr, size, x, s.height * 0.6, s.width, s.height * 0.4);
      } else {
        box(cr, s.name, x, 0, s.width, s.height);
        label(cr, shortName(s.name) + " " + size, x, 0, s.width, s.height);
      }
    }
    cairo_destroy(cr);
    builder.addFile(file, png(surf));
    cairo_surface_destroy(surf);
    if (s.effect) {
      classes.set(s.name, rt::Value::object({{"kind", "animation"}, {"sheet", file}, {"columns", frames}, {"rows", 1},
                                             {"frameRate", 18},
                                             {"registration", rt::Value::array({s.width / 2, s.height / 2})}}));
    } else if (anim) {
      classes.set(s.name,
                  rt::Value::object(
                      {{"kind", "animation"}, {"sheet", file}, {"columns", frames}, {"rows", 1}, {"frameRate", 24}}));
    } else {
      classes.set(s.name, rt::Value::object({{"kind", "bitmap"}, {"file", file}}));
    }
  }
  builder.setManifest(rt::Value::object({{"classes", classes}}));
  std::string error;
  if (!builder.write(argv[1], &error)) {
    std::fprintf(stderr, "placeholder: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
