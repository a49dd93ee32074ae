/*
 * Turns what a test has drawn into PNG files and basic visual checks. Both save overloads sanitize
 * the name into a path, write the image and let report turn the outcome into the path or an empty
 * string. Only the stage overload also runs the looks check, while inkedPixels measures in memory
 * and writes no file.
 */
#include "support/Screens.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "support/Looks.h"

#ifndef TARVEK_SCREENS_DIR
#define TARVEK_SCREENS_DIR "screens"
#endif

namespace screens {

namespace {
// Names come from tests; anything that could leave the folder or upset a shell becomes "_".
std::string pathFor(const std::string& name) {
  std::string safe;
  // "shop/page 2" becomes "shop_page_2"; names that differ only in replaced characters share one
  // file, and the later save overwrites the earlier.
  for (char c : name) safe += (c == '/' || c == '\\' || c == ' ' || c == ':') ? '_' : c;
  if (safe.empty()) safe = "unnamed";
  return folder() + "/" + safe + ".png";
}

std::string report(const std::string& path, bool ok) {
  if (!ok) {
    std::cerr << "screenshot not written: " << path << "\n";
    return {};
  }
  std::cout << "screenshot: " << path << "\n";
  return path;
}
}  // namespace

std::string folder() {
  // The static's initializer runs once per process. The error code is dropped, so a folder that
  // could not be made shows up as a failed write.
  static const std::string dir = [] {
    std::error_code ec;
    std::filesystem::create_directories(TARVEK_SCREENS_DIR, ec);
    return std::string(TARVEK_SCREENS_DIR);
  }();
  return dir;
}

std::string save(rt::Stage& stage, const std::string& name) {
  const std::string path = pathFor(name);
  stage.draw();
  const std::string written = report(path, stage.writePng(path));
  // Every screen a test looks at is checked for what a player would see wrong at once.
  const std::vector<std::string> faults = looksFaults(stage);
  // ADD_FAILURE does not stop the test, so the path is still returned.
  if (!faults.empty()) {
    std::string list;
    for (const auto& f : faults) list += "\n  " + f;
    ADD_FAILURE() << "screen " << name << " looks wrong:" << list;
  }
  return written;
}

std::string save(const rt::BitmapData& bitmap, const std::string& name) {
  const std::string path = pathFor(name);
  cairo_surface_t* s = bitmap.surface();
  bool ok = s && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  return report(path, ok);
}

int inkedPixels(rt::DisplayObject& object) {
  auto canvas = rt::BitmapData::create(rt::toInt32(object.width()), rt::toInt32(object.height()), true, 0);
  canvas->draw(object);
  int ink = 0;
  // The canvas starts fully transparent, so nonzero alpha marks a drawn pixel: 0x01000000 counts,
  // 0x00FFFFFF does not.
  for (int y = 0; y < canvas->height(); ++y)
    for (int x = 0; x < canvas->width(); ++x)
      if (canvas->getPixel32(x, y) >> 24) ++ink;
  return ink;
}

}  // namespace screens
