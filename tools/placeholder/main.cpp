// placeholder [--layouts DIR --classes DIR] <out.pkg> <class>[=W×H[×frames][@X,Y,W,H]] ... (or @listfile, one per line):
// stand-in art as a package. Each bitmap class is drawn at its real size as what its name says it shows (see
// Art.h); a bitmap given a frame count becomes a row of that many W×H cells (a sheet for clips); each "frame_"
// class a strip of frames at 24 a second. "effect:NAME=W×H×frames" makes an effect animation class NAME at 18
// frames a second, its registration point at the centre of a frame. "@X,Y,W,H" after a bitmap's size keeps it
// opaque only inside the ellipse of that box and transparent (every pixel 0) outside it, for pictures whose
// opaque area is tested pixel by pixel. With --layouts and --classes the layouts'
// use of each picture is read too (button state sheets, captions over plates and the plates' sizes).
// Beside every package or picture it writes OUT.list: each class with its size and what was drawn for it.
// placeholder <out> sound:MS writes a silent sound of MS milliseconds (a WAV file, whatever its name ends with).
// placeholder <out.png> image:W×H:LABEL writes one logo screen.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Art.h"
#include "runtime/assets/PackageBuilder.h"
#include "Png.h"

namespace {

struct Spec {
  std::string name;
  int width = 100, height = 100, frames = 8;
  bool sheet = false;  // a bitmap cut into frames by its users
  bool effect = false;
  // The opaque area: an ellipse in this box; none (w 0) for the whole picture.
  int areaX = 0, areaY = 0, areaW = 0, areaH = 0;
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
  if (auto at = text.find('@', eq); at != std::string::npos) {
    char end = 0;
    if (std::sscanf(text.c_str() + at + 1, "%d,%d,%d,%d%c", &s.areaX, &s.areaY, &s.areaW, &s.areaH, &end) != 4 ||
        s.areaW < 1 || s.areaH < 1 || s.effect || s.name.rfind("frame_", 0) == 0)
      return false;
    text.resize(at);
  }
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

// One picture file: a start-up logo screen.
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
  placeholder::drawLogoScreen(cr, w, h, text);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surf, out) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  if (!ok) std::fprintf(stderr, "placeholder: cannot write %s\n", out);
  return ok ? 0 : 1;
}

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sizes every package's list gives its classes (NAME=W×H...), for the plates captions lie on.
void readSizes(const std::filesystem::path& dir, std::map<std::string, std::pair<int, int>>& sizes) {
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (e.path().filename() != "classes.txt") continue;
    std::istringstream in(readText(e.path()));
    for (std::string line; std::getline(in, line);) {
      int w = 0, h = 0;
      const auto eq = line.find('=');
      if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
      if (std::sscanf(line.c_str() + eq + 1, "%dx%d", &w, &h) == 2) sizes[line.substr(0, eq)] = {w, h};
    }
  }
}

// How the layouts use each picture: read from every element's skin attributes. A plain scan of the tags is
// enough for the layouts' own form (attributes in double quotes, no markup inside values).
std::map<std::string, placeholder::Use> readUses(const std::filesystem::path& layouts,
                                                 const std::map<std::string, std::pair<int, int>>& sizes) {
  std::map<std::string, placeholder::Use> uses;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(layouts, ec)) {
    if (e.path().extension() != ".xml") continue;
    const std::string xml = readText(e.path());
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
      const size_t end = xml.find('>', at);
      if (end == std::string::npos) break;
      const std::string tag = xml.substr(at + 1, end - at - 1);
      const std::string kind = tag.substr(0, tag.find_first_of(" \t\r\n/"));
      std::map<std::string, std::string> attrs;
      for (size_t q = tag.find("=\""); q != std::string::npos; q = tag.find("=\"", q + 1)) {
        size_t k = q;
        while (k > 0 && tag[k - 1] != ' ' && tag[k - 1] != '\n' && tag[k - 1] != '\t') --k;
        const size_t close = tag.find('"', q + 2);
        if (close == std::string::npos) break;
        attrs[tag.substr(k, q - k)] = tag.substr(q + 2, close - q - 2);
        q = close;
      }
      auto attr = [&](const char* n) { auto it = attrs.find(n); return it == attrs.end() ? std::string() : it->second; };
      const std::string plate = attr("skinDefault").empty() ? attr("skin") : attr("skinDefault");
      for (const char* key : {"skin", "skinDefault", "skinDisabled"}) {
        const std::string v = attr(key);
        if (v.empty() || kind == "FrameClip" || kind == "UProgressBar") continue;
        uses[v].buttonSkin = true;
        if (kind == "Button" && std::string(key) == "skin") uses[v].stateSheet = true;
        if (!attr("label").empty()) uses[v].labelled = true;
      }
      if (const std::string up = attr("skinMouseUp"); !up.empty() && !plate.empty()) {
        // A plate with a caption picture over it carries no words of its own.
        uses[plate].labelled = true;
        if (auto it = sizes.find(plate); it != sizes.end() && uses[up].plateW == 0)
          uses[up].plateW = it->second.first, uses[up].plateH = it->second.second;
      }
      at = end;
    }
  }
  return uses;
}

}  // namespace

int main(int argc, char** argv) {
  std::string layouts, classesDir;
  int first = 1;
  while (first + 1 < argc && std::string_view(argv[first]).rfind("--", 0) == 0) {
    if (std::string_view(argv[first]) == "--layouts") layouts = argv[first + 1];
    else if (std::string_view(argv[first]) == "--classes") classesDir = argv[first + 1];
    else break;
    first += 2;
  }
  if (argc - first < 2) {
    std::fprintf(stderr,
                 "usage: placeholder [--layouts DIR --classes DIR] <out.pkg> <class>[=WxH[xFRAMES]]... | @listfile"
                 " | placeholder <out> sound:MS | placeholder <out.png> image:WxH:LABEL\n");
    return 2;
  }
  const char* out = argv[first];
  if (std::string(argv[first + 1]).rfind("sound:", 0) == 0) return writeSound(out, argv[first + 1]);
  if (std::string(argv[first + 1]).rfind("image:", 0) == 0) return writeImage(out, argv[first + 1]);
  std::vector<std::string> args;
  for (int i = first + 1; i < argc; ++i) {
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
  std::map<std::string, std::pair<int, int>> sizes;
  if (!classesDir.empty()) readSizes(classesDir, sizes);
  const auto uses = layouts.empty() ? std::map<std::string, placeholder::Use>{} : readUses(layouts, sizes);

  rt::Value classes = rt::Value::object();
  rt::PackageBuilder builder;
  std::string listing;
  int n = 0;
  for (auto& a : args) {
    Spec s;
    if (!parseSpec(a, s)) {
      std::fprintf(stderr, "placeholder: bad class spec \"%s\"\n", a.c_str());
      return 1;
    }
    std::string file = "art" + std::to_string(n++) + ".png";
    const bool anim = s.effect || s.name.rfind("frame_", 0) == 0;
    const int frames = anim || s.sheet ? s.frames : 1;
    placeholder::Picture pic{s.name, s.width, s.height, frames, anim, s.effect, false, {}};
    if (auto it = uses.find(s.name); it != uses.end()) pic.use = it->second;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width * frames, s.height);
    cairo_t* cr = cairo_create(surf);
    for (int f = 0; f < frames; ++f) {
      cairo_save(cr);
      cairo_translate(cr, f * s.width, 0);
      cairo_rectangle(cr, 0, 0, s.width, s.height);
      cairo_clip(cr);
      if (s.areaW > 0) {
        // Drawn at the area's size in its place, then laid down only inside the area's ellipse.
        placeholder::Picture inArea = pic;
        inArea.width = s.areaW, inArea.height = s.areaH;
        inArea.region = true;
        cairo_push_group(cr);
        cairo_translate(cr, s.areaX, s.areaY);
        placeholder::draw(cr, inArea, f);
        cairo_pop_group_to_source(cr);
        cairo_save(cr);
        cairo_translate(cr, s.areaX + s.areaW / 2.0, s.areaY + s.areaH / 2.0);
        cairo_scale(cr, s.areaW / 2.0, s.areaH / 2.0);
        cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
        cairo_restore(cr);
        cairo_fill(cr);
      } else {
        placeholder::draw(cr, pic, f);
      }
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    builder.addFile(file, placeholder::pngBytes(surf));
    cairo_surface_destroy(surf);
    listing += s.name + "\t" + std::to_string(s.width) + "x" + std::to_string(s.height) +
               (frames > 1 ? "x" + std::to_string(frames) : "") + "\t" + placeholder::describe(pic) +
               (s.areaW > 0 ? ", opaque in the ellipse of " + std::to_string(s.areaX) + "," + std::to_string(s.areaY) +
                                  " " + std::to_string(s.areaW) + "x" + std::to_string(s.areaH)
                            : "") +
               "\n";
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
  if (!builder.write(out, &error)) {
    std::fprintf(stderr, "placeholder: %s\n", error.c_str());
    return 1;
  }
  std::ofstream list(std::string(out) + ".list", std::ios::binary);
  list << listing;
  if (!list) {
    std::fprintf(stderr, "placeholder: cannot write %s.list\n", out);
    return 1;
  }
  return 0;
}
