#pragma once
// Button and bar skins drawn in the test and defined as bitmap classes of a package, as the layouts name them.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../../PictureFixture.h"

namespace kittest {

/// Frames of w × h stacked top to bottom, one colour each: the layout of a plain button's skin.
inline rt::BitmapDataPtr stacked(int w, int h, std::initializer_list<uint32_t> colors) {
  std::vector<uint32_t> c(colors);
  return paint(w, h * static_cast<int>(c.size()), [&c, h](int, int y) { return c[static_cast<size_t>(y / h)]; });
}

/// Defines the skins in the program's class domain (a name keeps its first definition for the whole run).
inline void defineSkins(const std::string& origin, std::vector<std::pair<std::string, rt::BitmapDataPtr>> skins) {
  PackageSpec spec;
  spec.bitmaps = std::move(skins);
  spec.define(origin);
}

}  // namespace kittest
