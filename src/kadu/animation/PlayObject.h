#pragma once
#include "kadu/animation/ClipClass.h"

namespace tarvek::kadu {

/// A clip class with a current frame (from 0, −1 for none) that can be drawn, mirrored on request.
class PlayObject {
public:
  PlayObject(ClipClass mcClass, double mirroredOffsetX);
  virtual ~PlayObject() = default;
  PlayObject(const PlayObject&) = delete;
  PlayObject& operator=(const PlayObject&) = delete;

  /// Callers pass 0 to totalFrames() − 1; the index is not checked here.
  virtual void moveFrame(int index, bool projected);
  bool mirrored() const { return _mirrored; }
  void setMirrored(bool v);
  int currentFrame() const { return _currentFrame; }
  int totalFrames() const { return totalFrames_; }
  const ClipClass& mcClass() const { return mcClass_; }

  double mirroredOffsetX;

protected:
  void project();
  virtual void projection2(const ClipClass& cls, int frame, double x, double y, bool mirrored) {}

  int _currentFrame = -1;
  bool _mirrored = false;

private:
  ClipClass mcClass_;
  rt::TimelineClipPtr mc;  // probe instance: only counts the frames
  int totalFrames_ = 0;
};

}  // namespace tarvek::kadu
