/*
 * Walks a display tree depth first and paints it into a cairo context. draw sets up one object's
 * transform, clip, alpha and blend, then drawInner paints its content and calls draw for each
 * child, so children land on top. An object with filters is rendered into an offscreen surface
 * kept on it and painted from there until its dirty flag, transform or the bitmap change count
 * differs. Damage boxes only prune the walk; clipping to them is up to the caller.
 */
#include "runtime/display/RenderPass.h"

#include <cmath>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/RenderCache.h"

namespace rt {

namespace {

cairo_matrix_t toCairo(const Matrix& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return c;
}

Matrix fromCairo(const cairo_matrix_t& c) { return {c.xx, c.yx, c.xy, c.yy, c.x0, c.y0}; }

cairo_operator_t operatorOf(BlendMode m) {
  switch (m) {
    case BlendMode::Add:
      return CAIRO_OPERATOR_ADD;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    default:
      return CAIRO_OPERATOR_OVER;
  }
}

// Limits offscreen surfaces so a huge scaled object cannot exhaust memory.
constexpr int kMaxCacheSide = 4096;

bool touches(const std::vector<PixelBox>& boxes, const PixelBox& b) {
  for (auto& x : boxes)
    if (x.intersects(b)) return true;
  return false;
}

}  // namespace

void RenderPass::drawInner(cairo_t* cr, DisplayObject& obj, const std::vector<PixelBox>* only) {
  // The content's own box is tested here, but children are still tested one by one, since they may
  // lie outside it.
  if (!only || touches(*only, obj.drawnOwn_)) obj.drawContent(cr);
  auto nodes = obj.childNodes();
  if (!nodes.empty()) {
    std::vector<DisplayObjectPtr> kids(nodes.begin(), nodes.end());  // a drawing hook may change the list
    for (auto& k : kids) draw(cr, *k, only);
  }
  obj.dirty_ = false;
}

void RenderPass::draw(cairo_t* cr, DisplayObject& obj, const std::vector<PixelBox>* only) {
  if (!obj.visible_ || obj.alpha_ <= 0) return;
  if (only && !touches(*only, obj.drawn_)) return;
  cairo_save(cr);
  cairo_matrix_t local = toCairo(obj.matrix());
  cairo_transform(cr, &local);
  if (obj.scrollRect_) {
    const Rect& r = *obj.scrollRect_;
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
  }
  cairo_operator_t op = operatorOf(obj.blend_);

  if (!obj.filters_.empty()) {
    cairo_matrix_t dm;
    cairo_get_matrix(cr, &dm);
    // Splitting the position lets a whole-pixel move reuse the cache: going from 12.25 to 13.25
    // changes ix but leaves fx at 0.25. Floor keeps the fraction positive, so -0.25 gives ix -1
    // and fx 0.75.
    double ix = std::floor(dm.x0), iy = std::floor(dm.y0);
    double fx = dm.x0 - ix, fy = dm.y0 - iy;
    auto& cache = obj.cache_;
    bool valid = cache && !obj.dirty_ && cache->a == dm.xx && cache->b == dm.yx && cache->c == dm.xy &&
                 cache->d == dm.yy && cache->fx == fx && cache->fy == fy &&
                 cache->bitmapChanges == BitmapData::changeCount();
    if (!valid) {
      cache = std::make_unique<DisplayObject::RenderCache>();
      Matrix lin{dm.xx, dm.yx, dm.xy, dm.yy, fx, fy};
      Rect b = obj.boundsThrough(lin);
      // Each filter grows the box already grown by the ones before it.
      for (auto& f : obj.filters_) b = f->extend(b);
      // Clamped as every pixel box is: an extreme layout's bounds are beyond an int.
      const PixelBox px = PixelBox::covering(b);
      int x0 = px.x0, y0 = px.y0;
      int w = std::min(kMaxCacheSide, px.width());
      int h = std::min(kMaxCacheSide, px.height());
      cache->a = dm.xx, cache->b = dm.yx, cache->c = dm.xy, cache->d = dm.yy, cache->fx = fx, cache->fy = fy;
      cache->ox = x0, cache->oy = y0;
      if (w > 0 && h > 0) {
        cache->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* c2 = cairo_create(cache->surface);
        // Moves the box's corner to the surface's first pixel: with x0 = -5, a point at -5 lands
        // in column 0.
        cairo_matrix_t m2 = toCairo(lin.then(Matrix::translation(-x0, -y0)));
        cairo_set_matrix(c2, &m2);
        // The new context does not inherit cr's clip.
        if (obj.scrollRect_) {
          const Rect& r = *obj.scrollRect_;
          cairo_rectangle(c2, r.x, r.y, r.width, r.height);
          cairo_clip(c2);
        }
        // No damage list is passed, because later frames reuse this surface for other boxes and
        // need the whole subtree in it.
        drawInner(c2, obj);
        cairo_destroy(c2);
        cairo_surface_flush(cache->surface);
        for (auto& f : obj.filters_) f->apply(cache->surface);
        cairo_surface_mark_dirty(cache->surface);
      }
      cache->bitmapChanges = BitmapData::changeCount();
      obj.dirty_ = false;
    }
    if (cache->surface) {
      // The cached pixels already carry the transform. The clip set earlier still holds, as cairo
      // keeps it in device space.
      cairo_identity_matrix(cr);
      cairo_set_source_surface(cr, cache->surface, ix + cache->ox, iy + cache->oy);
      cairo_set_operator(cr, op);
      cairo_paint_with_alpha(cr, obj.alpha_);
    }
    cairo_restore(cr);
    return;
  }

  if (op == CAIRO_OPERATOR_OVER && obj.childNodes().empty() && obj.paintAlone(cr, obj.alpha_)) {
    // A lone bitmap composes straight with its alpha, no group needed.
    obj.dirty_ = false;
    cairo_restore(cr);
    return;
  }
  // Without a group, overlapping children at alpha 0.5 would show through each other.
  bool group = obj.alpha_ < 1 || op != CAIRO_OPERATOR_OVER;
  if (group) {
    // The group only needs to cover the object, not the whole target.
    cairo_matrix_t dm;
    cairo_get_matrix(cr, &dm);
    Rect b = obj.boundsThrough(fromCairo(dm));
    if (b.isEmpty()) {
      obj.dirty_ = false;
      cairo_restore(cr);
      return;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, std::floor(b.x), std::floor(b.y), std::ceil(b.right()) - std::floor(b.x),
                    std::ceil(b.bottom()) - std::floor(b.y));
    // The path is not part of cairo's saved state, so the device-pixel rectangle survives this
    // restore and is clipped next.
    cairo_restore(cr);
    cairo_clip(cr);
    cairo_push_group(cr);
  }
  drawInner(cr, obj, only);
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, op);
    cairo_paint_with_alpha(cr, obj.alpha_);
  }
  cairo_restore(cr);
}

}  // namespace rt
