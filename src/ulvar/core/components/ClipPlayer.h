#pragma once
// The play state shared by the frame components: ticking on the kit's timer every interval, play targets,
// auto play on the stage.
#include <cstdint>

#include "ulvar/core/components/Component.h"

namespace ulvar {

class ClipPlayer : public Component, public IClip {
public:
  ClipPlayer();
  ~ClipPlayer() override;

  virtual int frame() const = 0;
  virtual void setFrame(int n) = 0;
  virtual int totalFrame() const = 0;

  void play();
  void stop();
  void gotoAndPlay(int n);
  void gotoAndStop(int n);

  bool autoPlay() const override { return autoPlay_; }
  void setAutoPlay(bool v) override;
  bool autoStopAtRemoved() const { return autoStopAtRemoved_; }
  void setAutoStopAtRemoved(bool v) { autoStopAtRemoved_ = v; }
  int interval() const { return interval_; }
  void setInterval(int v);
  bool isPlaying() const { return isPlaying_; }
  void setIsPlaying(bool v) { isPlaying_ = v; }

  /// A number or a text sets the frame to its whole value (0 for a text that is no number).
  void setDataSource(const rt::Value& v) override;

  static const PropTable& propertyTable();

protected:
  /// Stops and runs the completion once, when one is set.
  void reachTarget();
  Handler complete_;

private:
  void onTick();
  void startTimer();
  void onAdded();
  void onRemoved();

  bool autoPlay_ = false;
  bool autoStopAtRemoved_ = true;
  bool isPlaying_ = false;
  int interval_;
  uint64_t plays_ = 0;
};

}  // namespace ulvar
