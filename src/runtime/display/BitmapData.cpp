/*
 * Implements pixel canvases on cairo image surfaces, with copy-on-write sharing between clones. A
 * write first calls own(), which splits shared pixels off, then draws, then calls markChanged(),
 * which drops the bordered copy and gives the canvas a new stamp. Reads use the shared surface
 * directly. Colours are converted between the unpremultiplied form callers use and the
 * premultiplied form cairo stores. Disposal clears the surface pointer, which the other operations
 * test before touching pixels.
 */
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Loop.h"
#include "runtime/display/DecodePool.h"
#include "runtime/display/RenderPass.h"

namespace rt {

namespace {

// One counter for all canvases, so two canvases do not share a stamp and showing a different
// canvas also changes the stamp a bitmap reports.
uint64_t gChanges = 0;

// Scales each channel by alpha, rounding to nearest: red 200 at alpha 128 gives (200 * 128 + 127)
// / 255 = 100.
uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 255) << 16) | (ch((argb >> 8) & 255) << 8) | ch(argb & 255);
}

// Reverses premultiply as far as 8 bits allow: red 100 at alpha 128 gives (100 * 255 + 64) / 128 =
// 199, not the 200 that went in. The clamp covers pixels whose channel exceeds their alpha, which
// would otherwise spill into the neighbouring channel.
uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
}

// Cairo takes unpremultiplied components here and premultiplies them itself, so argb must not go
// through premultiply first.
void setSource(cairo_t* cr, uint32_t argb, bool transparent) {
  double a = transparent ? (argb >> 24) / 255.0 : 1.0;
  cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0, a);
}

/// Whole-pixel rectangle, as pixel operations take them.
void pixelRect(cairo_t* cr, const Rect& r) {
  // Position and size are truncated separately, towards zero: x 1.6 with width 2.6 covers pixels 1
  // and 2, although the exact right edge is 4.2.
  double x = std::trunc(r.x), y = std::trunc(r.y);
  cairo_rectangle(cr, x, y, std::trunc(r.width), std::trunc(r.height));
}

}  // namespace

// The pixels and their bordered copy, shared by a canvas and its clones.
struct BitmapData::Pixels {
  // Takes over the caller's reference to the surface; the destructor releases it.
  explicit Pixels(cairo_surface_t* s) : surface(s) {}
  ~Pixels() {
    dropBordered();
    cairo_surface_destroy(surface);
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  // The bordered copy is derived from the surface, so it can be dropped at any time and is rebuilt
  // on demand.
  void dropBordered() {
    if (bordered) cairo_surface_destroy(bordered);
    bordered = nullptr;
  }

  cairo_surface_t* surface;
  cairo_surface_t* bordered = nullptr;
};

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(1, width)), height_(std::max(1, height)), transparent_(transparent) {
  pixels_ = std::make_shared<Pixels>(
      cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_));
  surface_ = pixels_->surface;
  // A new cairo image surface starts zeroed, so a transparent canvas filled with 0 needs no
  // painting.
  if (fillColor != 0 || !transparent) fillRect(rect(), fillColor);
  changed();
}

BitmapData::BitmapData(cairo_surface_t* adopted) : pixels_(std::make_shared<Pixels>(adopted)), surface_(adopted) {
  width_ = cairo_image_surface_get_width(adopted);
  height_ = cairo_image_surface_get_height(adopted);
  transparent_ = cairo_image_surface_get_format(adopted) == CAIRO_FORMAT_ARGB32;
  changed();
}

// Shares the pixels but takes its own stamp. The transparent flag comes from the original, while
// the size is read from the surface.
BitmapData::BitmapData(SharedTag, std::shared_ptr<Pixels> pixels, bool transparent)
    : pixels_(std::move(pixels)), surface_(pixels_->surface), transparent_(transparent) {
  width_ = cairo_image_surface_get_width(surface_);
  height_ = cairo_image_surface_get_height(surface_);
  changed();
}

BitmapData::~BitmapData() = default;

// A use count of 1 means no clone shares the pixels and nothing is copied. Otherwise surface_ is
// replaced, so a surface pointer fetched before this call may belong to the other canvases and
// must not be written to.
void BitmapData::own() {
  if (!pixels_ || pixels_.use_count() == 1) return;
  cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(surface_), width_, height_);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, surface_, 0, 0);
  // SOURCE carries alpha over unchanged instead of blending it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  pixels_ = std::make_shared<Pixels>(copy);
  surface_ = copy;
}

cairo_surface_t* BitmapData::surfaceForDrawing() {
  own();
  return surface_;
}

// Must follow own(): the bordered copy lives in the shared Pixels, so without the split a clone
// would lose its copy too.
void BitmapData::markChanged() {
  if (surface_) cairo_surface_mark_dirty(surface_);
  if (pixels_) pixels_->dropBordered();
  changed();
}

// The stamp lets cached renderings see the change; the call tells the display side that content
// used by bitmaps has changed.
void BitmapData::changed() {
  stamp_ = ++gChanges;
  DisplayObject::sharedContentChanged();
}

cairo_surface_t* BitmapData::borderedSurface() const {
  if (!surface_) return nullptr;
  // A reference into the shared Pixels, so the copy made here also serves the clones, and a const
  // canvas can fill it.
  cairo_surface_t*& bordered = pixels_->bordered;
  if (bordered) return bordered;
  bordered = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_ + 2, height_ + 2);
  cairo_t* cr = cairo_create(bordered);
  // Shifted by one pixel and filled only inside the border, which keeps the zeroed, transparent
  // pixels it was created with.
  cairo_set_source_surface(cr, surface_, 1, 1);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, 1, 1, width_, height_);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(bordered);
  return bordered;
}

uint64_t BitmapData::changeCount() { return gChanges; }

uint32_t BitmapData::getPixel32(int x, int y) const {
  // Outside the canvas the result is 0 even when the canvas is opaque.
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  // The top byte of an RGB24 pixel is unused and may hold anything, so alpha is forced to 255.
  if (!transparent_) return p | 0xFF000000u;
  return unpremultiply(p);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  own();
  // Direct access needs pending cairo drawing finished first, and the data pointer must be taken
  // after own() has settled which surface is written.
  cairo_surface_flush(surface_);
  unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  reinterpret_cast<uint32_t*>(row)[x] = transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
  markChanged();
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
  if (!surface_) return;
  own();
  cairo_t* cr = cairo_create(surface_);
  // Replaces the pixels, so filling with a transparent colour clears them instead of leaving them
  // as they were.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setSource(cr, argb, transparent_);
  pixelRect(cr, r);
  cairo_fill(cr);
  cairo_destroy(cr);
  markChanged();
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, Point dest, bool mergeAlpha) {
  if (!surface_ || !src.surface_) return;
  own();  // first: src may be this canvas, or share its pixels
  cairo_surface_t* from = src.surface_;
  // True only for the very same canvas: after own(), a clone of this one has a different surface
  // and needs no snapshot.
  bool self = from == surface_;
  if (self) {
    // Copying within one canvas goes through a snapshot, so overlapping areas read the old pixels.
    from = cairo_surface_create_similar_image(surface_, cairo_image_surface_get_format(surface_), width_, height_);
    cairo_t* c = cairo_create(from);
    cairo_set_source_surface(c, surface_, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
  }
  double sx = std::trunc(srcRect.x), sy = std::trunc(srcRect.y);
  double dx = std::trunc(dest.x), dy = std::trunc(dest.y);
  // Cuts the request to what src holds, and the destination moves by the same amount. With srcRect
  // x -2, width 10 and dest x 10, the part within starts at 0 with width 8 and lands at 10 + (0 +
  // 2) = 12.
  Rect within = Rect{sx, sy, std::trunc(srcRect.width), std::trunc(srcRect.height)}.intersection(src.rect());
  if (!within.isEmpty()) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, mergeAlpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, dx - sx, dy - sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dx + (within.x - sx), dy + (within.y - sy), within.width, within.height);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  if (self) cairo_surface_destroy(from);
  markChanged();
}

namespace {
// Modes other than Add and Screen are composed as normal drawing.
cairo_operator_t opOf(BlendMode b) {
  return b == BlendMode::Add      ? CAIRO_OPERATOR_ADD
         : b == BlendMode::Screen ? CAIRO_OPERATOR_SCREEN
                                  : CAIRO_OPERATOR_OVER;
}
cairo_t* drawContext(cairo_surface_t* s, const Matrix* m, const Rect* clip) {
  cairo_t* cr = cairo_create(s);
  // Set before the matrix, so the clip stays in canvas coordinates whatever the transform.
  if (clip) {
    cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
    cairo_clip(cr);
  }
  if (m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m->a, m->b, m->c, m->d, m->tx, m->ty);
    cairo_set_matrix(cr, &cm);
  }
  return cr;
}
}  // namespace

void BitmapData::draw(const BitmapData& src, const Matrix* m, const Rect* clip, bool smoothing, BlendMode blend) {
  // Drawing a canvas onto itself does nothing. A clone as source works, since own() separates the
  // two first.
  if (!surface_ || !src.surface_ || &src == this) return;
  own();
  cairo_t* cr = drawContext(surface_, m, clip);
  cairo_set_operator(cr, opOf(blend));
  cairo_pattern_t* p = cairo_pattern_create_for_surface(src.surface_);
  cairo_pattern_set_filter(p, smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  // Repeats the edge pixels, so smoothed scaling does not fade the borders into transparency.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, src.width_, src.height_);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_destroy(cr);
  markChanged();
}

void BitmapData::draw(DisplayObject& src, const Matrix* m, const Rect* clip, bool smoothing, BlendMode blend) {
  if (!surface_) return;
  own();
  cairo_t* cr = drawContext(surface_, m, clip);
  // With a blend mode the whole subtree is first composed into a group and then blended once;
  // otherwise overlapping children would blend with each other as well.
  bool group = blend != BlendMode::Normal;
  if (group) cairo_push_group(cr);
  RenderPass::drawInner(cr, src);
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, opOf(blend));
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  markChanged();
}

void BitmapData::applyFilter(const BitmapData& src, const Rect& srcRect, Point dest, const Filter& filter) {
  if (!surface_ || !src.surface_) return;
  own();
  int w = int(std::trunc(srcRect.width)), h = int(std::trunc(srcRect.height));
  if (w <= 0 || h <= 0) return;
  // Working on a separate ARGB surface lets src be this canvas. Parts of srcRect outside src stay
  // transparent, and the filter's result is confined to w by h pixels.
  cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(tmp);
  cairo_set_source_surface(c, src.surface_, -std::trunc(srcRect.x), -std::trunc(srcRect.y));
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c);
  cairo_destroy(c);
  cairo_surface_flush(tmp);
  filter.apply(tmp);
  cairo_surface_mark_dirty(tmp);
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, tmp, std::trunc(dest.x), std::trunc(dest.y));
  cairo_rectangle(cr, std::trunc(dest.x), std::trunc(dest.y), w, h);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(tmp);
  markChanged();
}

BitmapDataPtr BitmapData::clone() const {
  // A disposed canvas still clones to a usable one, of 1 by 1 pixel.
  if (!surface_) return std::make_shared<BitmapData>(1, 1, transparent_, 0);
  return std::make_shared<BitmapData>(SharedTag{}, pixels_, transparent_);
}

void BitmapData::dispose() {
  if (!surface_) return;
  // surface_ points into pixels_, so both are cleared together; the surface itself lives on while
  // a clone holds it.
  pixels_.reset();
  surface_ = nullptr;
  width_ = height_ = 0;
  changed();
}

BitmapDataPtr BitmapData::decodeNow(const uint8_t* data, size_t size) {
  cairo_surface_t* s = decodePicture(data, size);
  return s ? std::make_shared<BitmapData>(s) : nullptr;  // callers report bad data with what they were loading
}

void BitmapData::decode(std::vector<uint8_t> bytes, std::function<void(BitmapDataPtr)> done) {
  // Submitted before the post, so decoding can already be under way when the later tick looks at
  // the job.
  auto job = DecodePool::shared().submit(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
  // Looked at from a later tick, so done never runs inside this call.
  Loop::current().post([job, done = std::move(done)] {
    DecodePool::whenDone({job}, [job, done] {
      // The new canvas takes ownership of the surface; a null surface becomes a null canvas for
      // done.
      cairo_surface_t* s = DecodePool::take(job);
      auto bmp = s ? std::make_shared<BitmapData>(s) : nullptr;
      if (done) done(std::move(bmp));
    });
  });
}

}  // namespace rt
