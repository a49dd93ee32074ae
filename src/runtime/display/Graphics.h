#pragma once
// Vector drawing commands of a sprite or shape: fills (even-odd), lines, rectangles, round rectangles, ellipses.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class BitmapData;
class DisplayObject;

/// Records drawing commands and replays them; fills hit even at alpha 0.
class Graphics {
public:
  explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}

  void clear();
  /// colour 0xRRGGBB, alpha 0..1; a new fill closes the one before.
  void beginFill(uint32_t color, double alpha = 1);
  /// Tiles (repeat) or stretches the bitmap through the matrix.
  void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<Matrix> m = std::nullopt, bool repeat = true,
                       bool smooth = false);
  void endFill();
  /// A thickness of NaN (or below 0) turns lines off.
  void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double ax, double ay);
  void drawRect(double x, double y, double w, double h);
  /// ellipseHeight NaN means ellipseWidth.
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = NAN);
  void drawCircle(double x, double y, double r);
  void drawEllipse(double x, double y, double w, double h);

  bool empty() const { return cmds_.empty(); }
  /// Bounds of fills and lines (half the line thickness included).
  Rect bounds() const;
  void draw(cairo_t* cr) const;
  bool hit(double x, double y) const;
  /// Changes when the pixels of a bitmap fill change (0 without bitmap fills).
  uint64_t bitmapStamp() const;

private:
  enum class Op { Fill, BitmapFill, EndFill, Line, Move, LineTo, Curve, Rect, RoundRect, Ellipse };
  struct Cmd {
    Op op = Op::Move;
    double v[6] = {0, 0, 0, 0, 0, 0};
    uint32_t color = 0;
    std::shared_ptr<BitmapData> bitmap;
    std::optional<Matrix> matrix;
    bool repeat = true, smooth = false;
  };
  void push(Cmd c);
  /// Replays the commands; fill(cr, cmd) and stroke(cr, cmd) are called for each finished fill or line run.
  template <class F, class S>
  void replay(cairo_t* cr, F&& fill, S&& stroke) const;

  DisplayObject* owner_;
  std::vector<Cmd> cmds_;
  mutable Rect bounds_;
  mutable bool boundsValid_ = false;
  bool bitmapFills_ = false;
};

}  // namespace rt
