#pragma once
// Shows a shared BitmapData; never a pointer target itself.
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
public:
  explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false)
      : data_(std::move(data)), smoothing_(smoothing) {}

  const BitmapDataPtr& bitmapData() const { return data_; }
  virtual void setBitmapData(BitmapDataPtr d);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v);

  /// The bitmap's size; empty without bitmap or once it was disposed (it then draws nothing).
  Rect contentBounds() const override;
  void drawContent(cairo_t* cr) override;
  bool hitContent(double x, double y) const override;
  uint64_t contentStamp() const override { return data_ ? data_->stamp() : 0; }
  /// Paints the pixels with an alpha, without a group.
  bool paintAlone(cairo_t* cr, double alpha) override;

private:
  BitmapDataPtr data_;
  bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace rt
