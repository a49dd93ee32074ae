#pragma once
// Button skins drawn in the test and put into the kit's asset registry under their names.
#include <initializer_list>
#include <string>

#include "../../KitFixture.h"
#include "runtime/display/BitmapData.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/AssetManager.h"

namespace kittest {

/// A canvas of one colour (0xAARRGGBB).
inline rt::BitmapDataPtr solid(int w, int h, uint32_t argb) { return rt::BitmapData::create(w, h, true, argb); }

/// Frames of w × h stacked top to bottom, one colour each: the layout of a plain button's skin.
inline rt::BitmapDataPtr stacked(int w, int h, std::initializer_list<uint32_t> colors) {
  auto sheet = rt::BitmapData::create(w, h * static_cast<int>(colors.size()), true, 0);
  int row = 0;
  for (uint32_t c : colors) sheet->fillRect({0, double(row++ * h), double(w), double(h)}, c);
  return sheet;
}

inline void registerSkin(const std::string& name, const rt::BitmapDataPtr& bitmap) {
  ulvar::App::asset().cacheBitmapData(name, bitmap);
}

}  // namespace kittest
