/*
 * Keeps the fonts that text may use in a private fontconfig configuration and offers them to Pango
 * through one font map and context. Font bytes go into memory files, since the libraries read
 * fonts by path; addFile() then finds the family in the file and, if the face name differs, loads
 * a rule that maps the name to it. Until a face is registered, the map uses a second configuration
 * with a generated blank font. Registering and resetting both raise generation_ and notify Pango
 * and the display objects, so that text is laid out anew.
 */
#include "runtime/text/FontRegistry.h"

#include "runtime/display/DisplayObject.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/text/Markup.h"

namespace rt {

namespace {

// Compares byte by byte without regard to case. The casts matter because tolower is undefined for
// negative values, which bytes of non-ASCII names can be.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Bold and italic faces are synthesised from the regular one, as the system configuration would.
const char* kSyntheticRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
  </match>
</fontconfig>
)";

// A TrueType font whose glyphs are all empty: half an em wide up to U+2E7F, a whole em from the CJK
// blocks on. It stands in while no face is registered, since with no font at all Pango leaves the
// vertical offset of every run unset and the lines measure whatever memory held before.
std::vector<uint8_t> blankFont() {
  // Writes big-endian values, as font files need: u16(0x1234) appends 0x12 and then 0x34.
  struct Out {
    std::vector<uint8_t> b;
    void u16(unsigned v) {
      b.push_back(static_cast<uint8_t>(v >> 8));
      b.push_back(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    }
    // Negative numbers go out in two's complement, so -120 is written as 0xFF88.
    void s16(int v) { u16(static_cast<uint16_t>(v)); }
  };
  auto table = [](std::initializer_list<int> words) {
    Out o;
    for (int w : words) o.s16(w);
    return o.b;
  };
  // The name table wants UTF-16, which for ASCII is a zero byte before each character.
  auto utf16 = [](const char* ascii) {
    Out o;
    for (const char* c = ascii; *c; ++c) o.u16(static_cast<unsigned char>(*c));
    return o.b;
  };
  // Glyph 0 is for missing characters, 1 is half an em wide and 2 a whole em.
  constexpr int kGlyphs = 3;

  Out cmap;  // format 13: whole ranges of characters to one glyph
  // First character, last character, glyph. The ranges must stay in ascending order and must not
  // overlap.
  const uint32_t groups[][3] = {{0x20, 0x2E7F, 1}, {0x2E80, 0xFFFF, 2}, {0x10000, 0x10FFFF, 2}};
  cmap.u16(0), cmap.u16(1), cmap.u16(3), cmap.u16(10), cmap.u32(12);
  // The subtable's length is its 16-byte header plus 12 bytes a range, here 16 + 36 = 52.
  cmap.u16(13), cmap.u16(0), cmap.u32(16 + 12 * std::size(groups)), cmap.u32(0), cmap.u32(std::size(groups));
  for (auto& g : groups) cmap.u32(g[0]), cmap.u32(g[1]), cmap.u32(g[2]);

  Out head;
  head.u32(0x00010000), head.u32(0x00010000), head.u32(0), head.u32(0x5F0F3CF5);
  // The em is 1000 units, the scale for every width and height in the other tables.
  for (int w : {3, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, -120, 1000, 880, 0, 8, 2, 0, 0}) head.s16(w);

  Out hhea;
  hhea.u32(0x00010000);
  // Ascent 880 and descent 120 make a line exactly one em high. The last value is the number of
  // width entries in hmtx and must match the glyph count.
  for (int w : {880, -120, 0, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, kGlyphs}) hhea.s16(w);

  Out maxp;
  maxp.u32(0x00010000);
  for (int w : {kGlyphs, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) maxp.s16(w);

  Out name;
  const std::pair<int, const char*> strings[] = {{1, "Blank Metrics"}, {2, "Regular"}, {4, "Blank Metrics"}};
  // The strings start after the 6-byte header and three records of 12 bytes, at 42.
  name.u16(0), name.u16(std::size(strings)), name.u16(6 + 12 * std::size(strings));
  std::vector<uint8_t> storage;
  for (auto& [id, text] : strings) {
    auto t = utf16(text);
    // Length and position are in bytes: "Blank Metrics" takes 26, so "Regular" has length 14 at
    // position 26.
    name.u16(3), name.u16(1), name.u16(0x409), name.u16(id), name.u16(t.size()), name.u16(storage.size());
    storage.insert(storage.end(), t.begin(), t.end());
  }
  name.b.insert(name.b.end(), storage.begin(), storage.end());

  // The directory must be sorted by tag, so a new table belongs in its alphabetical place. In hmtx
  // each glyph has a width and a side bearing. The loca table has one entry more than there are
  // glyphs, and equal neighbours mark a glyph as empty.
  const std::pair<const char*, std::vector<uint8_t>> tables[] = {
      {"cmap", cmap.b},
      {"glyf", std::vector<uint8_t>(4, 0)},
      {"head", head.b},
      {"hhea", hhea.b},
      {"hmtx", table({500, 0, 500, 0, 1000, 0})},
      {"loca", table({0, 0, 0, 0})},
      {"maxp", maxp.b},
      {"name", name.b},
  };
  constexpr unsigned kTables = std::size(tables);
  Out font;
  // 128 and 3 are the search values for 8 tables: 8 * 16 and the power of two. They hold for up to
  // 15 tables.
  font.u32(0x00010000), font.u16(kTables), font.u16(128), font.u16(3), font.u16(kTables * 16 - 128);
  // Table data follows the 12-byte header and the directory: 12 + 16 * 8 = 140.
  uint32_t offset = 12 + 16 * kTables;
  std::vector<uint8_t> body;
  for (auto& [tag, bytes] : tables) {
    std::vector<uint8_t> padded = bytes;
    // Tables start on 4-byte boundaries, so 54 bytes are padded to 56. The checksum covers the
    // padded bytes, while the directory states the real length.
    padded.resize((padded.size() + 3) & ~size_t(3), 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < padded.size(); i += 4)
      sum += uint32_t(padded[i]) << 24 | uint32_t(padded[i + 1]) << 16 | uint32_t(padded[i + 2]) << 8 | padded[i + 3];
    font.b.insert(font.b.end(), tag, tag + 4);
    font.u32(sum), font.u32(offset + body.size()), font.u32(bytes.size());
    body.insert(body.end(), padded.begin(), padded.end());
  }
  font.b.insert(font.b.end(), body.begin(), body.end());
  return font.b;
}

}  // namespace

FontRegistry& FontRegistry::instance() {
  static FontRegistry registry;
  // A static initialiser runs once, so the reset is added on the first call only.
  static const bool resettable = (addServiceReset([] { registry.reset(); }), true);
  (void)resettable;
  return registry;
}

void* FontRegistry::newConfig(bool withBlank) {
  // Starts empty instead of from the system's configuration, so installed fonts are never picked.
  // The caller owns the result.
  FcConfig* config = FcConfigCreate();
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kSyntheticRules), FcTrue))
    trace("fonts: the synthetic bold and italic rules did not load");
  FcConfigBuildFonts(config);
  if (!withBlank) return config;
  auto blank = blankFont();
  // A failure here is traced but not fatal: the configuration is returned without the blank font.
  if (!keepBytes("blank", blank.data(), blank.size(), blankPath_) ||
      !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(blankPath_.c_str()))) {
    trace("fonts: the blank stand-in font did not load");
    blankPath_.clear();
  }
  return config;
}

void FontRegistry::reset() {
  // The memory files stay open until the registry goes: a reused descriptor would give a new font the path
  // under which fontconfig and cairo still cache an old one.
  FcConfigDestroy(static_cast<FcConfig*>(config_));
  config_ = newConfig(false);
  faces_.clear();
  // The map takes its own reference; the blank configuration is built once (scanning its font is slow).
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), static_cast<FcConfig*>(blankConfig_));
  pango_context_changed(context_);
  // Lets holders of older layouts notice that the fonts have changed.
  ++generation_;
  rt::DisplayObject::sharedContentChanged();  // text on a stage lays out and shows anew
}

FontRegistry::FontRegistry() {
  // Built once and kept for the registry's life; reset() only points the map back to it.
  blankConfig_ = newConfig(true);
  config_ = newConfig(false);
  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  // Until the first face registers, the blank stand-in measures all text.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), static_cast<FcConfig*>(blankConfig_));
  context_ = pango_font_map_create_context(fontMap_);
  // Hinting and rounded metrics are off, so widths grow in proportion to the font size instead of
  // jumping to whole pixels.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  // At 72 dots per inch a point is one unit, so a 12 point font is 12 units high; at 96 it would
  // be 16.
  pango_cairo_context_set_resolution(context_, 72);
  pango_context_set_round_glyph_positions(context_, FALSE);
  // The language guides the choice of font and of glyph forms for Han characters, which regions
  // draw differently.
  pango_context_set_language(context_, pango_language_from_string("zh-cn"));
}

FontRegistry::~FontRegistry() {
  // The context goes before the map and the map before the configurations. The descriptors close
  // last, since the font paths lead through them.
  if (context_) g_object_unref(context_);
  if (fontMap_) g_object_unref(fontMap_);
  if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
  if (blankConfig_) FcConfigDestroy(static_cast<FcConfig*>(blankConfig_));
  for (int fd : memoryFds_) close(fd);
}

bool FontRegistry::registerFontFile(const std::string& faceName, const std::string& path) {
  return addFile(faceName, path);
}

// On success path names the open descriptor, so it is valid only as long as that stays open;
// memoryFds_ holds it for this reason.
bool FontRegistry::keepBytes(const std::string& faceName, const uint8_t* bytes, size_t size, std::string& path) {
  // fontconfig, FreeType and HarfBuzz read fonts by path; an anonymous memory file gives the bytes
  // one without writing them to disk.
  int fd = memfd_create("font", MFD_CLOEXEC);
  if (fd < 0) {
    char tmpl[] = "/tmp/tarvek-font-XXXXXX";
    fd = mkstemp(tmpl);
    if (fd < 0) {
      trace("fonts: no room for the font \"" + faceName + "\"");
      return false;
    }
    // The name is removed at once, but the file lives on behind its descriptor and vanishes when
    // that is closed.
    unlink(tmpl);
  }
  size_t done = 0;
  while (done < size) {
    // One write may take only part of the bytes, so the loop goes on from where it stopped.
    ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) {
      close(fd);
      trace("fonts: could not keep the font \"" + faceName + "\"");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  path = "/proc/self/fd/" + std::to_string(fd);
  memoryFds_.push_back(fd);
  return true;
}

bool FontRegistry::registerFont(const std::string& faceName, const uint8_t* bytes, size_t size) {
  // Twelve bytes are the header of a TrueType file, so anything shorter cannot be a font.
  if (!bytes || size < 12) {
    trace("fonts: \"" + faceName + "\" has no font data");
    return false;
  }
  std::string path;
  if (!keepBytes(faceName, bytes, size, path)) return false;
  if (!addFile(faceName, path)) {
    // keepBytes() added its descriptor last, so the back entry is the one for this font.
    close(memoryFds_.back());
    memoryFds_.pop_back();
    return false;
  }
  return true;
}

bool FontRegistry::addFile(const std::string& faceName, const std::string& path) {
  auto* config = static_cast<FcConfig*>(config_);
  // The trimmed name is what gets stored, and an empty one is refused, so blank entries in a list
  // given to resolve() never match.
  std::string name = trim(faceName);
  if (name.empty()) {
    trace("fonts: a font without a face name is not registered");
    return false;
  }
  auto fail = [&](const std::string& message) {
    trace("fonts: " + message);
    return false;
  };
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
    return fail("\"" + name + "\" is not a font fontconfig can read");
  // The family of the file's first face is what the face name is mapped to.
  std::string family;
  // This set holds all fonts added so far, so the new ones are found by their path. In a
  // collection only the face with index 0 counts.
  if (FcFontSet* set = FcConfigGetFonts(config, FcSetApplication)) {
    for (int i = 0; i < set->nfont && family.empty(); ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      if (path != reinterpret_cast<const char*>(file)) continue;
      if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch) family = reinterpret_cast<const char*>(fam);
    }
  }
  if (family.empty()) return fail("\"" + name + "\" has no family name");
  // fontconfig ignores case in family names, so a name that differs only in case needs no rule.
  // Otherwise "Title" on a file of family "Some Sans" gets a rule that replaces one with the
  // other. Both are escaped, because a name such as "A&B" would break the XML.
  if (!sameName(family, name)) {
    std::string rule = std::string("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>") +
                       "<match target=\"pattern\"><test name=\"family\"><string>" + escapeMarkup(name) +
                       "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>" +
                       escapeMarkup(family) + "</string></edit></match></fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rule.c_str()), FcTrue))
      return fail("the face rule of \"" + name + "\" did not load");
  }
  // The blank stand-in gives way to the first face: only registered faces are ever fallen back on.
  if (faces_.empty()) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config);
  // Has to follow the test for the first face, which looks at whether faces_ is empty.
  faces_.push_back({name, family});
  // The map keeps earlier lookups, so it must be told that the configuration it uses has changed.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  pango_context_changed(context_);
  ++generation_;
  rt::DisplayObject::sharedContentChanged();  // text on a stage lays out and shows anew
  return true;
}

// Looks at face names only; the family found in the file does not count unless it is the same.
bool FontRegistry::isRegistered(std::string_view faceName) const {
  std::string name = trim(faceName);
  for (auto& f : faces_)
    if (sameName(f.name, name)) return true;
  return false;
}

// Returns the first registered face of a comma-separated list, in its registered spelling: "Other,
// title" gives "Title" if only that is registered. The result is empty when none matches.
std::string FontRegistry::resolve(std::string_view list) const {
  size_t start = 0;
  // A start equal to the size is allowed, since a list ending in a comma has an empty last part
  // there. That part has no comma, which ends the loop.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string name = trim(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    for (auto& f : faces_)
      if (sameName(f.name, name)) return f.name;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return {};
}

// The names come in order of registration, and one registered twice appears twice.
std::vector<std::string> FontRegistry::faces() const {
  std::vector<std::string> out;
  for (auto& f : faces_) out.push_back(f.name);
  return out;
}

}  // namespace rt
