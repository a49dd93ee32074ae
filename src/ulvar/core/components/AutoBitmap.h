#pragma once
// The display bitmap inside every picture component: a list of frames, one shown, stretched or nine-sliced to a
// set size once per render, on whole pixels.
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/display/Bitmap.h"
#include "ulvar/core/utils/BitmapUtils.h"

namespace ulvar {

class AutoBitmap : public rt::Bitmap {
public:
  using Frames = std::vector<rt::BitmapDataPtr>;

  AutoBitmap();
  ~AutoBitmap() override;

  /// The value as set; the display stands on the closest whole pixel, halves upward.
  double x() const override { return x_; }
  double y() const override { return y_; }
  void setX(double v) override;
  void setY(double v) override;

  /// The set size, else the shown frame's size, else 0.
  double width() const override;
  double height() const override;
  /// A change queues one resize for the next render.
  void setWidth(double w) override;
  void setHeight(double h) override;

  const std::optional<SizeGrid>& sizeGrid() const { return sizeGrid_; }
  void setSizeGrid(std::optional<SizeGrid> grid);

  /// The source frames; they belong to the caller and are never disposed here.
  const Frames& clips() const { return clips_; }
  void setClips(const Frames& frames);
  /// One bitmap as a list of one; null disposes the owned copies and shows nothing.
  void setBitmap(const rt::BitmapDataPtr& bitmap);

  int index() const { return index_; }
  void setIndex(int v);
  bool smoothing() const { return Bitmap::smoothing(); }
  void setSmoothing(bool v);

  /// The frames as shown: the sources, or nine-sliced copies owned here.
  const Frames& shownFrames() const { return shown_; }
  /// Runs a pending resize at once.
  void commitResize();

private:
  void resize();
  void queueResize();
  void disposeCopies();
  void showIndex();

  double x_ = 0, y_ = 0;
  std::optional<double> width_, height_;
  std::optional<SizeGrid> sizeGrid_;
  Frames clips_;
  Frames shown_;
  int index_ = 0;
  bool resizePending_ = false;
  rt::Lifetime alive_;
};

using AutoBitmapPtr = std::shared_ptr<AutoBitmap>;

}  // namespace ulvar
