/*
 * Test packages start here: twoTonePng() draws a picture in memory, the file helpers move bytes to
 * and from disk, and tempDir() gives each test a folder to build in.
 */
#pragma once
// Pictures and packages made at test time.
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/assets/PackageBuilder.h"
#include "runtime/core/Json.h"

namespace assettest {

/// A PNG of w × h: left half colour a, right half colour b (0xAARRGGBB).
inline std::vector<uint8_t> twoTonePng(int w, int h, uint32_t a, uint32_t b) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  auto fill = [&](uint32_t c, double x, double width) {
    // Cairo wants channels from 0 to 1, not premultiplied: 0x8000FF00 becomes green 1.0 with alpha
    // 128/255, about 0.5.
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0,
                          (c >> 24) / 255.0);
    cairo_rectangle(cr, x, 0, width, h);
    cairo_fill(cr);
  };
  // SOURCE writes each colour with its alpha as given instead of blending it over the surface.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  fill(a, 0, w / 2.0);
  fill(b, w / 2.0, w / 2.0);
  cairo_destroy(cr);
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        // Cairo may hand over the PNG in several pieces, so each is appended.
        static_cast<std::vector<uint8_t>*>(c)->insert(static_cast<std::vector<uint8_t>*>(c)->end(), d, d + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

// The parent folder must exist already, since ofstream creates none.
inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream o(p, std::ios::binary);
  o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  writeFile(p, std::vector<uint8_t>(text.begin(), text.end()));
}
inline std::vector<uint8_t> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A fresh folder under the system's temp folder.
inline std::filesystem::path tempDir(const std::string& tag) {
  auto d = std::filesystem::temp_directory_path() / ("tarvek-" + tag + "-" + std::to_string(::getpid()));
  // The same tag in one process names the same folder, so a second call wipes what the first one
  // left.
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

}  // namespace assettest
