#include "kadu/animation/Animation.h"

namespace tarvek::kadu {

Animation::Animation(ClipClass cls, double mirrorOffset, std::shared_ptr<AnimationTimer> t, int ms, double ox,
                     double oy)
    : ScriptMovie(std::move(cls), mirrorOffset, std::move(t), ms), offsetX(ox), offsetY(oy) {}

void Animation::loopPlay(int times) {
  playTimes = times == 0 ? -1 : times;
  currentPlayTimes = 0;
  ScriptMovie::play();
}

void Animation::moveFrame(int index, bool projected) {
  if (playing()) {
    // Reaching the last frame completes a pass; with one frame that is the very first move of a pass.
    if (index == totalFrames() - 1) ++currentPlayTimes;
    if (index == 0 && currentPlayTimes == playTimes) {
      stop();
      return;
    }
  }
  ScriptMovie::moveFrame(index, projected);
}

void Animation::projection2(const ClipClass& cls, int frame, double x, double y, bool mirrored) {
  _imageOutput.output2(cls, frame, x + offsetX, y + offsetY, mirrored);
}

}  // namespace tarvek::kadu
