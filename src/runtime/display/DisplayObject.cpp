/*
 * Holds each display node's transform and appearance, and turns them into matrices, bounds and hit
 * tests. Setters compare with the stored value where that is cheap, then mark the ancestors'
 * cached renderings stale and leave change flags for the stage's damage pass. Coordinates are not
 * cached: every conversion, bounds or pointer query multiplies the matrices along the parent chain
 * afresh, so moving an ancestor needs no update in its descendants.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>

#include "runtime/display/Container.h"
#include "runtime/display/HitPass.h"
#include "runtime/display/RenderCache.h"
#include "runtime/display/Stage.h"

namespace rt {

// Defined here and not in the header, where RenderCache is incomplete and the unique_ptr to it
// could not be destroyed.
DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(root()); }

DisplayObject* DisplayObject::root() const {
  const DisplayObject* n = this;
  while (n->parent_) n = n->parent_;
  return const_cast<DisplayObject*>(n);
}

namespace {
uint64_t gSharedChanges = 0;
}

void DisplayObject::sharedContentChanged() { ++gSharedChanges; }
uint64_t DisplayObject::sharedChanges() { return gSharedChanges; }

void DisplayObject::noteChange(uint8_t what) {
  changes_ |= what;
  // No early stop: the damage pass clears flags only where it walks, so a flagged ancestor proves nothing.
  for (DisplayObject* p = parent_; p; p = p->parent_) p->changes_ |= kBelow;
}

void DisplayObject::markDirty() {
  dirty_ = true;
  // Stopping at the first dirty ancestor relies on everything above it being dirty already;
  // whoever clears or sets dirty_ must keep that true.
  for (DisplayObject* p = parent_; p && !p->dirty_; p = p->parent_) p->dirty_ = true;
  noteChange(kContent);
}

void DisplayObject::markParentsDirty() {
  for (DisplayObject* p = parent_; p && !p->dirty_; p = p->parent_) p->dirty_ = true;
  noteChange(kPlaced);
}

void DisplayObject::setX(double v) {
  // An unchanged value returns early, so setting the same position every frame costs no redraw.
  if (v == x_ || std::isnan(v)) return;
  x_ = v;
  markParentsDirty();
}
void DisplayObject::setY(double v) {
  if (v == y_ || std::isnan(v)) return;
  y_ = v;
  markParentsDirty();
}
void DisplayObject::setScaleX(double v) {
  if (v == scaleX_ || std::isnan(v)) return;
  scaleX_ = v;
  markParentsDirty();
}
void DisplayObject::setScaleY(double v) {
  if (v == scaleY_ || std::isnan(v)) return;
  scaleY_ = v;
  markParentsDirty();
}
void DisplayObject::setRotation(double degrees) {
  if (std::isnan(degrees)) return;
  // fmod keeps the sign, leaving −360 to 360 exclusive, so one turn either way is enough: 270
  // becomes −90, −270 becomes 90, 540 becomes 180.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  if (r == rotation_) return;
  rotation_ = r;
  markParentsDirty();
}
void DisplayObject::setAlpha(double v) {
  if (std::isnan(v)) return;
  // Clamped before the comparison, so 1.5 on an opaque object changes nothing.
  v = std::clamp(v, 0.0, 1.0);
  if (v == alpha_) return;
  alpha_ = v;
  markParentsDirty();
}
void DisplayObject::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  markParentsDirty();
}
void DisplayObject::setBlendMode(BlendMode m) {
  if (m == blend_) return;
  blend_ = m;
  markParentsDirty();
}
void DisplayObject::setFilters(const std::vector<FilterPtr>& f) {
  filters_.clear();
  for (auto& x : f)
    if (x) filters_.push_back(x->clone());
  cache_.reset();
  markDirty();
  // markDirty() notes only kContent; filters also alter how the subtree lands, so both flags are
  // needed.
  noteChange(kPlaced);
}
void DisplayObject::setScrollRect(std::optional<Rect> r) {
  scrollRect_ = r;
  markDirty();
  noteChange(kPlaced);
}

// The order matters: scroll, scale, rotate, then move. With a scrollRect at x 10, scaleX 2 and x
// 5, local 15 goes to 5, 10 and finally 15.
Matrix DisplayObject::matrix() const {
  Matrix m;
  if (scrollRect_) m = Matrix::translation(-scrollRect_->x, -scrollRect_->y);
  m.scale(scaleX_, scaleY_);
  if (rotation_ != 0) m.rotate(rotation_ * M_PI / 180.0);
  m.translate(x_, y_);
  return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->matrix());
  return m;
}

Rect DisplayObject::boundsThrough(const Matrix& m) const {
  Rect out;
  if (scrollRect_) {
    // Only the scroll rectangle can be seen, wherever the content lies.
    Rect inner = contentBounds();
    for (auto& ch : childNodes()) inner = inner.unite(ch->boundsThrough(ch->matrix()));
    Rect clipped = inner.intersection(*scrollRect_);
    if (clipped.isEmpty()) return {};
    return m.transformRect({clipped.x, clipped.y, clipped.width, clipped.height});
  }
  Rect own = contentBounds();
  if (!own.isEmpty()) out = m.transformRect(own);
  // Each child is mapped by its full matrix, not boxed locally first, which would loosen the box
  // under rotation. Visibility is not tested, so hidden children count.
  for (auto& ch : childNodes()) out = out.unite(ch->boundsThrough(ch->matrix().then(m)));
  return out;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Matrix toTarget = concatenatedMatrix();
  if (targetSpace) toTarget.concat(targetSpace->concatenatedMatrix().inverted());
  Rect r = boundsThrough(toTarget);
  if (r.isEmpty()) {
    // Nothing to measure: a zero-sized rectangle at this object's origin, so the position is still
    // usable.
    Point p = toTarget.transformPoint({0, 0});
    return {p.x, p.y, 0, 0};
  }
  return r;
}

double DisplayObject::width() const { return boundsThrough(matrix()).width; }
double DisplayObject::height() const { return boundsThrough(matrix()).height; }

void DisplayObject::setWidth(double w) {
  if (std::isnan(w)) return;
  // Measured without the object's own scale, so repeated calls do not compound. With local width
  // 50 and scaleX −1, a width of 100 gives −2: mirroring survives. Empty objects are left alone.
  double local = boundsThrough(Matrix()).width;
  if (local <= 0) return;
  setScaleX(w / local * (scaleX_ < 0 ? -1 : 1));
}
void DisplayObject::setHeight(double h) {
  if (std::isnan(h)) return;
  double local = boundsThrough(Matrix()).height;
  if (local <= 0) return;
  setScaleY(h / local * (scaleY_ < 0 ? -1 : 1));
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().transformPoint(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().transformPoint(p); }

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains(x, y);
  // Hidden ancestors do not matter here, as on the original: only this subtree's own geometry decides.
  const Point inParent = parent_ ? parent_->globalToLocal({x, y}) : Point{x, y};
  return HitPass::covers(*this, inParent);
}

double DisplayObject::mouseX() const {
  // Off the stage, the current stage's pointer is used, or 0,0 when there is none.
  Stage* s = stage() ? stage() : Stage::current();
  return globalToLocal({s ? s->pointerX() : 0, s ? s->pointerY() : 0}).x;
}
double DisplayObject::mouseY() const {
  Stage* s = stage() ? stage() : Stage::current();
  return globalToLocal({s ? s->pointerX() : 0, s ? s->pointerY() : 0}).y;
}

// Nearest first: dispatchEvent() walks this list backwards to capture and forwards to bubble.
void DisplayObject::propagationPath(std::vector<EventDispatcher*>& out) const {
  for (DisplayObject* p = parent_; p; p = p->parent_) out.push_back(p);
}

}  // namespace rt
