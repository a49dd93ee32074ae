#pragma once
// Points, rectangles and 2D affine matrices of the display tree.
#include <algorithm>
#include <cmath>

namespace rt {

/// A point or vector in some coordinate space.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

/// An axis-aligned rectangle; empty when its width or height is not positive.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  /// Half-open on the right and bottom edges, like pixel coverage.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  Rect intersection(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  /// The smallest rectangle holding both; an empty side is ignored.
  Rect unite(const Rect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  bool operator==(const Rect&) const = default;
};

/// Whole pixels [x0, x1) × [y0, y1) of a surface; empty when a side is not positive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  long area() const { return isEmpty() ? 0 : long(x1 - x0) * long(y1 - y0); }
  PixelBox intersection(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.isEmpty() ? PixelBox{} : r;
  }
  bool intersects(const PixelBox& o) const { return !intersection(o).isEmpty(); }
  /// The smallest box holding both; an empty side is ignored.
  PixelBox unite(const PixelBox& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  /// The pixels a rectangle touches, grown by margin on every side.
  static PixelBox covering(const Rect& r, double margin = 0) {
    if (r.isEmpty()) return {};
    auto clampI = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    return {clampI(std::floor(r.x - margin)), clampI(std::floor(r.y - margin)), clampI(std::ceil(r.right() + margin)),
            clampI(std::ceil(r.bottom() + margin))};
  }
  Rect toRect() const { return isEmpty() ? Rect{} : Rect{double(x0), double(y0), double(width()), double(height())}; }
  bool operator==(const PixelBox&) const = default;
};

/// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  /// Clockwise on screen (y down) for a positive angle.
  static Matrix rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  /// The bounding box of the transformed rectangle.
  Rect transformRect(const Rect& r) const;
  /// This transform followed by m.
  Matrix then(const Matrix& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
            c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
  }
  /// Appends m, as the original platform's concat does.
  void concat(const Matrix& m) { *this = then(m); }
  void translate(double x, double y) { tx += x, ty += y; }
  void scale(double sx, double sy) { *this = then(scaling(sx, sy)); }
  void rotate(double radians) { *this = then(rotation(radians)); }
  /// The inverse; a singular matrix inverts to one that maps everything to its translation's negation.
  Matrix inverted() const;
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const Matrix&) const = default;
};

inline Rect Matrix::transformRect(const Rect& r) const {
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                transformPoint({r.right(), r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (auto& q : p) l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x), bb = std::max(bb, q.y);
  return {l, t, rr - l, bb - t};
}

inline Matrix Matrix::inverted() const {
  double det = a * d - b * c;
  if (det == 0) return {0, 0, 0, 0, -tx, -ty};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace rt
