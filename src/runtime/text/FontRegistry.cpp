#include "runtime/text/FontRegistry.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "runtime/core/Trace.h"

namespace rt {

namespace {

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

std::string xmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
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

}  // namespace

FontRegistry& FontRegistry::instance() {
  static FontRegistry registry;
  return registry;
}

FontRegistry::FontRegistry() {
  FcConfig* config = FcConfigCreate();
  config_ = config;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kSyntheticRules), FcTrue))
    trace("fonts: the synthetic bold and italic rules did not load");
  FcConfigBuildFonts(config);
  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config);
  context_ = pango_font_map_create_context(fontMap_);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context_, 72);
  pango_context_set_round_glyph_positions(context_, FALSE);
  pango_context_set_language(context_, pango_language_from_string("zh-cn"));
}

FontRegistry::~FontRegistry() {
  if (context_) g_object_unref(context_);
  if (fontMap_) g_object_unref(fontMap_);
  if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
  for (int fd : memoryFds_) close(fd);
}

bool FontRegistry::registerFontFile(const std::string& faceName, const std::string& path) {
  return addFile(faceName, path);
}

bool FontRegistry::registerFont(const std::string& faceName, const uint8_t* bytes, size_t size) {
  if (!bytes || size < 12) {
    trace("fonts: \"" + faceName + "\" has no font data");
    return false;
  }
  // fontconfig, FreeType and HarfBuzz read fonts by path; an anonymous memory file gives the bytes
  // one without writing them to disk.
  int fd = memfd_create("font", MFD_CLOEXEC);
  std::string path;
  if (fd >= 0) {
    path = "/proc/self/fd/" + std::to_string(fd);
  } else {
    char tmpl[] = "/tmp/tarvek-font-XXXXXX";
    fd = mkstemp(tmpl);
    if (fd < 0) {
      trace("fonts: no room for the font \"" + faceName + "\"");
      return false;
    }
    unlink(tmpl);
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) {
      close(fd);
      trace("fonts: could not keep the font \"" + faceName + "\"");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (!addFile(faceName, path)) {
    close(fd);
    return false;
  }
  memoryFds_.push_back(fd);
  return true;
}

bool FontRegistry::addFile(const std::string& faceName, const std::string& path) {
  auto* config = static_cast<FcConfig*>(config_);
  std::string name = trim(faceName);
  if (name.empty()) {
    trace("fonts: a font without a face name is not registered");
    return false;
  }
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
    trace("fonts: \"" + name + "\" is not a font fontconfig can read");
    return false;
  }
  // The family of the file's first face is what the face name is mapped to.
  std::string family;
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
  if (family.empty()) {
    trace("fonts: \"" + name + "\" has no family name");
    return false;
  }
  if (!sameName(family, name)) {
    std::string rule = std::string("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>") +
                       "<match target=\"pattern\"><test name=\"family\"><string>" + xmlEscape(name) +
                       "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>" +
                       xmlEscape(family) + "</string></edit></match></fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rule.c_str()), FcTrue)) {
      trace("fonts: the face rule of \"" + name + "\" did not load");
      return false;
    }
  }
  faces_.push_back({name, family});
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  pango_context_changed(context_);
  ++generation_;
  return true;
}

bool FontRegistry::isRegistered(std::string_view faceName) const {
  std::string name = trim(faceName);
  for (auto& f : faces_)
    if (sameName(f.name, name)) return true;
  return false;
}

std::string FontRegistry::resolve(std::string_view list) const {
  size_t start = 0;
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

std::vector<std::string> FontRegistry::faces() const {
  std::vector<std::string> out;
  for (auto& f : faces_) out.push_back(f.name);
  return out;
}

}  // namespace rt
