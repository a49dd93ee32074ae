/*
 * Records vector commands in a list and replays them through cairo for drawing, bounds and hit
 * tests. Each recorded command passes through push(), which drops the cached bounds and notifies
 * the owner. replay() turns the list into paths, tracking the pen and the current fill and line
 * style, and hands each finished path to callbacks; draw() paints them, bounds() measures them and
 * hit() probes them, so the three agree on geometry. bounds() and hit() share one scratch context
 * and must leave its path empty.
 */
#include "runtime/display/Graphics.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

namespace {

// A 1 × 1 context for path geometry queries (bounds, hit tests); one thread only.
cairo_t* scratch() {
  static cairo_t* cr = [] {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* c = cairo_create(s);
    cairo_surface_destroy(s);
    return c;
  }();
  return cr;
}

// Length of a Bézier handle as a fraction of the radius for a quarter arc: a radius of 10 puts the
// handle 5.52 from the end point.
constexpr double kKappa = 0.5522847498;

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  double ox = rx * kKappa, oy = ry * kKappa;
  cairo_move_to(cr, cx + rx, cy);
  cairo_curve_to(cr, cx + rx, cy + oy, cx + ox, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - ox, cy + ry, cx - rx, cy + oy, cx - rx, cy);
  cairo_curve_to(cr, cx - rx, cy - oy, cx - ox, cy - ry, cx, cy - ry);
  cairo_curve_to(cr, cx + ox, cy - ry, cx + rx, cy - oy, cx + rx, cy);
  cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  // Radii are capped at half the side, so w = 10 with rx = 8 gets 5 and neighbouring corners meet.
  // A zero or negative size leaves no radius and falls back to a plain rectangle.
  rx = std::min(rx, w / 2), ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  double ox = rx * (1 - kKappa), oy = ry * (1 - kKappa);
  double r = x + w, b = y + h;
  cairo_move_to(cr, x + rx, y);
  cairo_line_to(cr, r - rx, y);
  cairo_curve_to(cr, r - ox, y, r, y + oy, r, y + ry);
  cairo_line_to(cr, r, b - ry);
  cairo_curve_to(cr, r, b - oy, r - ox, b, r - rx, b);
  cairo_line_to(cr, x + rx, b);
  cairo_curve_to(cr, x + ox, b, x, b - oy, x, b - ry);
  cairo_line_to(cr, x, y + ry);
  cairo_curve_to(cr, x, y + oy, x + ox, y, x + rx, y);
  cairo_close_path(cr);
}

}  // namespace

void Graphics::push(Cmd c) {
  cmds_.push_back(std::move(c));
  boundsValid_ = false;
  if (owner_) owner_->invalidateContent();
}

// Fill, line style and pen position exist only as recorded commands, so clearing resets them too.
// An already empty list returns early without notifying the owner.
void Graphics::clear() {
  if (cmds_.empty()) return;
  cmds_.clear();
  bitmapFills_ = false;
  boundsValid_ = false;
  if (owner_) owner_->invalidateContent();
}

void Graphics::beginFill(uint32_t color, double alpha) {
  Cmd c;
  c.op = Op::Fill;
  c.color = color;
  c.v[0] = std::clamp(alpha, 0.0, 1.0);
  push(std::move(c));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<Matrix> m, bool repeat, bool smooth) {
  Cmd c;
  c.op = Op::BitmapFill;
  c.bitmap = std::move(bitmap);
  // Reads c.bitmap because the parameter was moved from just above. A null bitmap leaves the flag
  // alone: such a fill paints nothing but still ends the previous one.
  bitmapFills_ = bitmapFills_ || c.bitmap;
  c.matrix = m;
  c.repeat = repeat;
  c.smooth = smooth;
  push(std::move(c));
}

void Graphics::endFill() {
  Cmd c;
  c.op = Op::EndFill;
  push(std::move(c));
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
  Cmd c;
  c.op = Op::Line;
  c.v[0] = thickness;
  c.v[1] = std::clamp(alpha, 0.0, 1.0);
  c.color = color;
  push(std::move(c));
}

void Graphics::moveTo(double x, double y) {
  Cmd c;
  c.op = Op::Move;
  c.v[0] = x, c.v[1] = y;
  push(std::move(c));
}
void Graphics::lineTo(double x, double y) {
  Cmd c;
  c.op = Op::LineTo;
  c.v[0] = x, c.v[1] = y;
  push(std::move(c));
}
void Graphics::curveTo(double cx, double cy, double ax, double ay) {
  Cmd c;
  c.op = Op::Curve;
  c.v[0] = cx, c.v[1] = cy, c.v[2] = ax, c.v[3] = ay;
  push(std::move(c));
}
void Graphics::drawRect(double x, double y, double w, double h) {
  Cmd c;
  c.op = Op::Rect;
  c.v[0] = x, c.v[1] = y, c.v[2] = w, c.v[3] = h;
  push(std::move(c));
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  Cmd c;
  c.op = Op::RoundRect;
  c.v[0] = x, c.v[1] = y, c.v[2] = w, c.v[3] = h, c.v[4] = ew, c.v[5] = std::isnan(eh) ? ew : eh;
  push(std::move(c));
}
// Stored as its bounding box: centre 50 with radius 20 becomes corner 30 and size 40, from which
// replay() recovers the centre and half size.
void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }
void Graphics::drawEllipse(double x, double y, double w, double h) {
  Cmd c;
  c.op = Op::Ellipse;
  c.v[0] = x, c.v[1] = y, c.v[2] = w, c.v[3] = h;
  push(std::move(c));
}

// Walks the list once, collecting shapes until a fill command, endFill or the end of the list
// flushes them. A line style change doesn't flush; each shape remembers its own style, so one fill
// can have edges in several styles. Shapes hold pointers into cmds_, so the callbacks must not
// record commands.
template <class F, class S>
void Graphics::replay(cairo_t* cr, F&& fill, S&& stroke) const {
  struct Shape {
    const Cmd* cmd;
    const Cmd* line;
    Point pen;
  };
  const Cmd* fillCmd = nullptr;
  const Cmd* lineCmd = nullptr;
  std::vector<Shape> shapes;
  Point pen;

  auto addPath = [&](cairo_t* c, const Shape& s, bool continuing) {
    const double* v = s.cmd->v;
    switch (s.cmd->op) {
      case Op::Move:
        cairo_move_to(c, v[0], v[1]);
        break;
      case Op::LineTo:
        // The first segment of a path has no current point yet, so it starts at the pen saved with
        // the shape: after a line to (10, 0) and a style change, the next run begins at (10, 0).
        if (!continuing) cairo_move_to(c, s.pen.x, s.pen.y);
        cairo_line_to(c, v[0], v[1]);
        break;
      case Op::Curve: {
        if (!continuing) cairo_move_to(c, s.pen.x, s.pen.y);
        // Quadratic to cubic.
        double x0 = s.pen.x, y0 = s.pen.y;
        // Each cubic handle sits two thirds of the way from an end to the quadratic control point:
        // from 0 through 30 to 60 the handles land at 20 and 40.
        cairo_curve_to(c, x0 + 2.0 / 3 * (v[0] - x0), y0 + 2.0 / 3 * (v[1] - y0), v[2] + 2.0 / 3 * (v[0] - v[2]),
                       v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
        break;
      }
      case Op::Rect:
        cairo_rectangle(c, v[0], v[1], v[2], v[3]);
        break;
      case Op::RoundRect:
        roundRectPath(c, v[0], v[1], v[2], v[3], v[4] / 2, v[5] / 2);
        break;
      case Op::Ellipse:
        ellipsePath(c, v[0] + v[2] / 2, v[1] + v[3] / 2, v[2] / 2, v[3] / 2);
        break;
      default:
        break;
    }
  };
  auto flush = [&] {
    if (shapes.empty()) return;
    // The fill goes first, over all collected shapes as one path, so lines lie on top and, under
    // the even-odd rule, a rectangle inside another cuts a hole.
    if (fillCmd) {
      cairo_new_path(cr);
      bool first = true;
      for (auto& s : shapes) {
        addPath(cr, s, !first);
        first = false;
      }
      fill(cr, *fillCmd);
    }
    // Lines: each run of shapes drawn with the same line style is stroked as one path.
    size_t i = 0;
    while (i < shapes.size()) {
      const Cmd* ls = shapes[i].line;
      size_t j = i;
      cairo_new_path(cr);
      bool first = true;
      for (; j < shapes.size() && shapes[j].line == ls; ++j) {
        addPath(cr, shapes[j], !first);
        first = false;
      }
      if (ls) stroke(cr, *ls);
      i = j;
    }
    cairo_new_path(cr);
    shapes.clear();
  };
  for (auto& c : cmds_) {
    switch (c.op) {
      case Op::Fill:
      case Op::BitmapFill:
        flush();
        fillCmd = &c;
        break;
      case Op::EndFill:
        flush();
        fillCmd = nullptr;
        break;
      case Op::Line:
        lineCmd = (std::isnan(c.v[0]) || c.v[0] < 0) ? nullptr : &c;
        break;
      case Op::Move:
      case Op::LineTo:
        shapes.push_back({&c, lineCmd, pen});
        pen = {c.v[0], c.v[1]};
        break;
      case Op::Curve:
        shapes.push_back({&c, lineCmd, pen});
        pen = {c.v[2], c.v[3]};
        break;
      default:
        shapes.push_back({&c, lineCmd, pen});
        pen = {c.v[0], c.v[1]};
        break;
    }
  }
  flush();
}

namespace {
void setLine(cairo_t* cr, double thickness) {
  // Hairlines (0) still show one pixel wide.
  cairo_set_line_width(cr, thickness > 0 ? thickness : 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}
}  // namespace

void Graphics::draw(cairo_t* cr) const {
  if (cmds_.empty()) return;
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  replay(
      cr,
      [](cairo_t* c, const Cmd& f) {
        if (f.op == Op::Fill) {
          if (f.v[0] <= 0) return;
          cairo_set_source_rgba(c, ((f.color >> 16) & 255) / 255.0, ((f.color >> 8) & 255) / 255.0,
                                (f.color & 255) / 255.0, f.v[0]);
          cairo_fill_preserve(c);
          return;
        }
        if (!f.bitmap || f.bitmap->disposed()) return;
        cairo_pattern_t* p = cairo_pattern_create_for_surface(f.bitmap->surface());
        if (f.matrix) {
          cairo_matrix_t m;
          // Cairo's pattern matrix maps drawing space back to the bitmap, the reverse of the
          // stored matrix: with a scale of 2, x = 10 samples bitmap x = 5.
          Matrix inv = f.matrix->inverted();
          cairo_matrix_init(&m, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
          cairo_pattern_set_matrix(p, &m);
        }
        cairo_pattern_set_extend(p, f.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, f.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_set_source(c, p);
        cairo_fill_preserve(c);
        cairo_pattern_destroy(p);
      },
      [](cairo_t* c, const Cmd& l) {
        if (l.v[1] <= 0) return;
        setLine(c, l.v[0]);
        cairo_set_source_rgba(c, ((l.color >> 16) & 255) / 255.0, ((l.color >> 8) & 255) / 255.0,
                              (l.color & 255) / 255.0, l.v[1]);
        cairo_stroke_preserve(c);
      });
  cairo_restore(cr);
}

uint64_t Graphics::bitmapStamp() const {
  if (!bitmapFills_) return 0;
  // Stamps only grow, so the sum changes whenever one of them does.
  uint64_t sum = 0;
  for (auto& c : cmds_)
    if (c.bitmap) sum += c.bitmap->stamp();
  return sum;
}

Rect Graphics::bounds() const {
  if (boundsValid_) return bounds_;
  Rect out;
  cairo_t* cr = scratch();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  auto add = [&](double x1, double y1, double x2, double y2) {
    // A flat path such as a horizontal line has zero height, and unite() would drop it as empty,
    // so each side is at least 1e-9. A path with no extent either way is left out.
    if (x2 > x1 || y2 > y1) out = out.unite({x1, y1, std::max(x2 - x1, 1e-9), std::max(y2 - y1, 1e-9)});
  };
  replay(
      cr,
      [&](cairo_t* c, const Cmd&) {
        double x1, y1, x2, y2;
        cairo_path_extents(c, &x1, &y1, &x2, &y2);
        add(x1, y1, x2, y2);
      },
      [&](cairo_t* c, const Cmd& l) {
        double x1, y1, x2, y2;
        setLine(c, l.v[0]);
        cairo_stroke_extents(c, &x1, &y1, &x2, &y2);
        add(x1, y1, x2, y2);
      });
  cairo_new_path(cr);
  cairo_restore(cr);
  bounds_ = out;
  boundsValid_ = true;
  return out;
}

bool Graphics::hit(double x, double y) const {
  if (cmds_.empty()) return false;
  // Must come before the scratch context is set up here, because bounds() may replay on that same
  // context. The box test below includes the right and bottom edges, unlike Rect::contains().
  Rect b = bounds();
  if (!(x >= b.x && y >= b.y && x <= b.right() && y <= b.bottom())) return false;
  bool found = false;
  cairo_t* cr = scratch();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // Alpha isn't looked at, so fully transparent fills and lines count as hits.
  replay(
      cr, [&](cairo_t* c, const Cmd&) { found = found || cairo_in_fill(c, x, y); },
      [&](cairo_t* c, const Cmd& l) {
        setLine(c, l.v[0]);
        found = found || cairo_in_stroke(c, x, y);
      });
  cairo_new_path(cr);
  cairo_restore(cr);
  return found;
}

}  // namespace rt
