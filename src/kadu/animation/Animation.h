#pragma once
#include "kadu/animation/ScriptMovie.h"
#include "kadu/displayer/ImageOutput.h"

namespace tarvek::kadu {

/// A script movie played for a number of passes, drawing through its own image output.
class Animation : public ScriptMovie {
public:
  Animation(ClipClass mcClass, double mirroredOffsetX, std::shared_ptr<AnimationTimer> timer, int interval,
            double offsetX = 0, double offsetY = 0);

  /// 0 plays endlessly; on a playing animation only the pass count starts again.
  void loopPlay(int times);
  void play() override { loopPlay(0); }
  void moveFrame(int index, bool projected) override;
  /// Its displayers show nothing, and stay attached.
  void disappear() { _imageOutput.clearOutput(); }
  ImageOutput& imageOutput() { return _imageOutput; }

  double offsetX, offsetY;
  int playTimes = -1;
  int currentPlayTimes = 0;
  bool mirroredDisable = false;

protected:
  void projection2(const ClipClass& cls, int frame, double x, double y, bool mirrored) override;

private:
  ImageOutput _imageOutput;
};

}  // namespace tarvek::kadu
