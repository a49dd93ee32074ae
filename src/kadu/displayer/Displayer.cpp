#include "kadu/displayer/Displayer.h"

#include "runtime/core/Trace.h"

namespace tarvek::kadu {

void Displayer::show2(const ClipClass& cls, int frame, double x, double y, bool mirrored, const ImageOutput* output) {
  if (!clip_ || clipClass_ != cls.name) {
    dropClip();
    clip_ = cls.newInstance();
    if (!clip_) {
      rt::trace("kadu: no clip of class \"" + cls.name + "\" to show");
      return;
    }
    clipClass_ = cls.name;
    clip_->stop();
    addChild(clip_);
  }
  // The clip's own frames count from 1; out of range frames are clamped by the clip.
  clip_->gotoAndStop(frame + 1);
  clip_->setX(x);
  clip_->setY(y);
  clip_->setScaleX(mirrored ? -1 : 1);
  source_ = output;
}

void Displayer::hide(const ImageOutput* output) {
  if (output != source_) return;
  dropClip();
}

void Displayer::dropClip() {
  if (clip_) removeChild(clip_);
  clip_.reset();
  clipClass_.clear();
}

}  // namespace tarvek::kadu
