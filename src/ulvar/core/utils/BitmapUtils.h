#pragma once
// The kit's operations on bitmaps: nine-slice scaling, cutting a sheet into frames, mirroring, kit scaling.
#include <array>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Geometry.h"

namespace ulvar {

/// Insets in source pixels: left, top, right, bottom.
using SizeGrid = std::array<int, 4>;

class BitmapUtils {
public:
  static constexpr const char* NORMAL = "normal";
  static constexpr const char* HORIZONTAL_REVERSAL = "horizontal_reversal";
  static constexpr const char* VERTICAL_REVERSAL = "vertical_reversal";
  static constexpr const char* VERTICAL_HORIZONTAL_REVERSAL = "vertical_horizontal_reversal";

  /// A bitmap of width × height, nine-sliced; the input itself when it already has that size.
  static rt::BitmapDataPtr scale9Bmd(const rt::BitmapDataPtr& bitmap, const SizeGrid& grid, int width, int height);
  /// xNum × yNum new frames, row by row; empty for a count of 0 or a null bitmap.
  static std::vector<rt::BitmapDataPtr> createClips(const rt::BitmapDataPtr& bitmap, int xNum, int yNum);
  /// A mirrored copy; the source itself for "normal" or a null source.
  static rt::BitmapDataPtr copyBitmapData(const rt::BitmapDataPtr& source, const std::string& direction = NORMAL);
  /// A copy scaled by the kit's scale factors; the input itself at scale 1.
  static rt::BitmapDataPtr resizeBitmapdata(const rt::BitmapDataPtr& bitmap);
  static rt::Rect& setRect(rt::Rect& r, double x = 0, double y = 0, double width = 0, double height = 0);

  /// A grid text such as "2,2,2,2" filled over the default grid (missing insets stay 4).
  static SizeGrid parseSizeGrid(const std::string& text);
  static std::string gridText(const SizeGrid& grid);
};

}  // namespace ulvar
