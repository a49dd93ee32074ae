#pragma once
// A pixel canvas (premultiplied ARGB, or opaque RGB) shared by the bitmaps that show it.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace rt {

class BitmapData;
using BitmapDataPtr = std::shared_ptr<BitmapData>;

/// Colours in and out are unpremultiplied 0xAARRGGBB. An opaque canvas reads alpha 0xFF everywhere.
/// Once disposed it has no pixels and no size: reads give 0, writes and draws do nothing.
/// A clone shares its original's pixels until either of them is written to: the writer copies them first.
class BitmapData : public Native {
public:
  /// Sizes below 1 become 1.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  /// Takes ownership of an image surface (ARGB32 or RGB24).
  explicit BitmapData(cairo_surface_t* adopted);
  ~BitmapData() override;
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  static BitmapDataPtr create(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF) {
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rect rect() const { return {0, 0, double(width_), double(height_)}; }
  bool disposed() const { return surface_ == nullptr; }

  uint32_t getPixel32(int x, int y) const;
  /// 0xRRGGBB.
  uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  void setPixel32(int x, int y, uint32_t argb);
  void fillRect(const Rect& r, uint32_t argb);
  /// Copies a rectangle of src to dest; mergeAlpha composes it over what is there instead of replacing.
  void copyPixels(const BitmapData& src, const Rect& srcRect, Point dest, bool mergeAlpha = false);
  /// Draws src through m, clipped to clip (in this canvas's space), with the blend and smoothing given.
  void draw(const BitmapData& src, const Matrix* m = nullptr, const Rect* clip = nullptr, bool smoothing = false,
            BlendMode blend = BlendMode::Normal);
  /// Draws a display object and its children as if it stood untransformed at the origin, then through m;
  /// its bitmaps keep their own smoothing.
  void draw(DisplayObject& src, const Matrix* m = nullptr, const Rect* clip = nullptr, bool smoothing = false,
            BlendMode blend = BlendMode::Normal);
  /// Filters the rectangle of src and writes the result at dest.
  void applyFilter(const BitmapData& src, const Rect& srcRect, Point dest, const Filter& filter);
  /// A new canvas with these pixels; they are copied only once one of the two changes.
  BitmapDataPtr clone() const;
  /// Lets go of the pixels at once (clones that share them keep them).
  void dispose();

  /// The pixels, for reading: a clone may share them. Null once disposed.
  cairo_surface_t* surface() const { return surface_; }
  /// The pixels for drawing into directly, this canvas's own; call markChanged() after. Null once disposed.
  cairo_surface_t* surfaceForDrawing();
  /// The pixels inside a one-pixel transparent border (ARGB), made on first use and kept until a change:
  /// a rotated bitmap painted from it gets soft edges in one composite. Null once disposed.
  cairo_surface_t* borderedSurface() const;
  void markChanged();
  /// Bumped by every change of any canvas: cached renderings compare it.
  static uint64_t changeCount();
  /// Changes with every change of this canvas.
  uint64_t stamp() const { return stamp_; }

  /// Decodes PNG or JPEG bytes; done runs on a later tick of the current loop with the canvas, or null on bad data.
  static void decode(std::vector<uint8_t> bytes, std::function<void(BitmapDataPtr)> done);
  /// The same at once (package loading); null on bad data.
  static BitmapDataPtr decodeNow(const uint8_t* data, size_t size);

private:
  struct Pixels;
  struct SharedTag {};

public:
  /// A clone's canvas (only clone() can name the tag).
  BitmapData(SharedTag, std::shared_ptr<Pixels> pixels, bool transparent);

private:
  /// Makes the pixels this canvas's own before a write: shared ones are copied.
  void own();
  void changed();

  std::shared_ptr<Pixels> pixels_;
  cairo_surface_t* surface_ = nullptr;  // pixels_'s surface, at hand

  int width_ = 0, height_ = 0;
  bool transparent_ = true;
  uint64_t stamp_ = 0;
};

}  // namespace rt
