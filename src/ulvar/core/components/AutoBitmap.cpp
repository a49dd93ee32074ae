/*
 * Shows one frame of a list at a set size, keeping the caller's source frames apart from the list
 * actually displayed. Changes of size, grid or frames only mark a resize, which the render manager
 * runs later or commitResize runs at once; it rebuilds the displayed list, picks the indexed frame
 * and scales it.
 */
#include "ulvar/core/components/AutoBitmap.h"

#include <cmath>

#include "ulvar/App.h"
#include "ulvar/core/managers/RenderManager.h"

namespace ulvar {

namespace {
// Halves go up for negatives too: -2.5 becomes -2, where std::round would give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

AutoBitmap::AutoBitmap() : rt::Bitmap(nullptr, true) {}

AutoBitmap::~AutoBitmap() { disposeCopies(); }

void AutoBitmap::setX(double v) {
  // The exact value is kept so that small steps add up: three moves of 0.4 reach 1.2, not 0.
  x_ = v;
  Bitmap::setX(roundHalfUp(v));
}

void AutoBitmap::setY(double v) {
  y_ = v;
  Bitmap::setY(roundHalfUp(v));
}

double AutoBitmap::width() const {
  if (width_) return *width_;
  const auto& d = bitmapData();
  return d && !d->disposed() ? d->width() : 0;
}

double AutoBitmap::height() const {
  if (height_) return *height_;
  const auto& d = bitmapData();
  return d && !d->disposed() ? d->height() : 0;
}

void AutoBitmap::setWidth(double w) {
  if (width_ && *width_ == w) return;
  width_ = w;
  queueResize();
}

void AutoBitmap::setHeight(double h) {
  if (height_ && *height_ == h) return;
  height_ = h;
  queueResize();
}

void AutoBitmap::setSizeGrid(std::optional<SizeGrid> grid) {
  sizeGrid_ = grid;
  queueResize();
}

void AutoBitmap::setClips(const Frames& frames) {
  // Must come before clips_ changes, because ownership is judged by comparing shown_ with the old
  // sources; afterwards a caller's frame could pass for a copy and be disposed.
  disposeCopies();
  clips_ = frames;
  if (clips_.empty()) return;  // the display keeps what it showed last
  Bitmap::setBitmapData(clips_.front());
  queueResize();
}

void AutoBitmap::setBitmap(const rt::BitmapDataPtr& bitmap) {
  if (bitmap) {
    setClips({bitmap});
    return;
  }
  disposeCopies();
  clips_.clear();
  Bitmap::setBitmapData(nullptr);
}

void AutoBitmap::setIndex(int v) {
  index_ = v;
  // Before the first resize there is nothing to pick from, so the number is only stored,
  // unchecked, and resize applies it.
  if (!shown_.empty()) showIndex();
}

void AutoBitmap::setSmoothing(bool v) { Bitmap::setSmoothing(v); }

void AutoBitmap::showIndex() {
  // Data hands out frame numbers; anything past the list shows the first frame.
  if (index_ < 0 || index_ >= static_cast<int>(shown_.size())) index_ = 0;
  Bitmap::setBitmapData(shown_[static_cast<size_t>(index_)]);
}

void AutoBitmap::queueResize() {
  if (resizePending_) return;
  resizePending_ = true;
  rt::LifetimeRef alive = alive_;
  App::render().callLater(Handler([this, alive](const Args&) {
                            // The bitmap may be destroyed before the render comes, so this is
                            // tested before any member is touched.
                            if (alive.expired()) return;
                            if (resizePending_) resize();
                          }),
                          std::nullopt, alive_);
}

void AutoBitmap::commitResize() {
  if (resizePending_) resize();
}

void AutoBitmap::resize() {
  resizePending_ = false;
  if (clips_.empty()) return;
  // Read before the copies go: without a set size, width() and height() measure the displayed
  // frame, which may be such a copy and would count as 0 once disposed.
  const int w = rt::roundHalfUp(width()), h = rt::roundHalfUp(height());
  disposeCopies();
  shown_.reserve(clips_.size());
  for (const auto& f : clips_) shown_.push_back(sizeGrid_ ? BitmapUtils::scale9Bmd(f, *sizeGrid_, w, h) : f);
  showIndex();
  // A frame of another size is stretched to the display size.
  const auto& d = bitmapData();
  if (d && !d->disposed() && d->width() > 0 && d->height() > 0) {
    // A frame 100 wide with a set width of 150 gets a scale of 1.5.
    Bitmap::setScaleX(double(w) / d->width());
    Bitmap::setScaleY(double(h) / d->height());
  }
}

void AutoBitmap::disposeCopies() {
  for (size_t i = shown_.size(); i-- > 0;) {
    const bool own = i >= clips_.size() || shown_[i] != clips_[i];
    if (own && shown_[i]) shown_[i]->dispose();
  }
  shown_.clear();
}

}  // namespace ulvar
