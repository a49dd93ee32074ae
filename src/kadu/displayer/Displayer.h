#pragma once
#include <memory>

#include "kadu/animation/ClipClass.h"
#include "runtime/display/Sprite.h"

namespace tarvek::kadu {

class ImageOutput;

/// A display node showing one stopped frame of one clip, drawn into by image outputs.
class Displayer : public rt::Sprite {
public:
  /// Shows frame (from 0) of an instance of cls, kept while the class stays the same.
  void show2(const ClipClass& cls, int frame, double x, double y, bool mirrored, const ImageOutput* output);
  /// Drops the clip, but only when output drew last.
  void hide(const ImageOutput* output);

  const ImageOutput* source() const { return source_; }
  const rt::TimelineClipPtr& clip() const { return clip_; }

private:
  void dropClip();

  rt::TimelineClipPtr clip_;
  std::string clipClass_;
  const ImageOutput* source_ = nullptr;  // compared only, never called
};

using DisplayerPtr = std::shared_ptr<Displayer>;

}  // namespace tarvek::kadu
