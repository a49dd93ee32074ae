/*
 * Holds a current frame and a mirror flag and hands both to the projection2 hook, which draws
 * nothing until a subclass overrides it.
 */
#include "kadu/animation/PlayObject.h"

#include "runtime/core/Trace.h"

namespace tarvek::kadu {

PlayObject::PlayObject(ClipClass cls, double offsetX)
    : mirroredOffsetX(offsetX), mcClass_(std::move(cls)), mc(mcClass_.newInstance()) {
  if (mc) totalFrames_ = mc->totalFrames();
  if (totalFrames_ <= 0) rt::trace("kadu: clip class \"" + mcClass_.name + "\" has no frames; it shows nothing");
}

void PlayObject::moveFrame(int index, bool projected) {
  _currentFrame = index;
  if (projected) project();
}

void PlayObject::setMirrored(bool v) {
  if (v == _mirrored) return;
  _mirrored = v;
  project();
}

void PlayObject::project() {
  // With no frame chosen yet, a mirror change is only remembered and shows at the first projected
  // move.
  if (_currentFrame == -1) return;
  projection2(mcClass_, _currentFrame, _mirrored ? mirroredOffsetX : 0, 0, _mirrored);
}

}  // namespace tarvek::kadu
