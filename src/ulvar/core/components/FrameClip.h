#pragma once
// A timeline animation from a "frame_" class, stepped one frame per kit tick instead of playing by itself.
#include <string>

#include "runtime/display/TimelineClip.h"
#include "ulvar/core/components/ClipPlayer.h"

namespace ulvar {

class FrameClip : public ClipPlayer {
public:
  explicit FrameClip(const std::string& skin = "");
  ~FrameClip() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  int frame() const override { return frame_; }
  void setFrame(int n) override;
  int totalFrame() const override { return mc_ ? mc_->totalFrames() : 0; }
  /// from and to are frame numbers or labels; none means frame 0 and the last frame.
  void playFromTo(const rt::Value& from = {}, const rt::Value& to = {}, const Handler& complete = {});

  const std::string& skin() const { return skin_; }
  /// Only the first skin makes the animation; later ones are ignored.
  void setSkin(const std::string& name);
  const rt::TimelineClipPtr& mc() const { return mc_; }
  void setMc(const rt::TimelineClipPtr& animation);

  void setWidth(double w) override;
  void setHeight(double h) override;

private:
  void fitAnimation();

  std::string skin_;
  rt::TimelineClipPtr mc_;
  int frame_ = 0;
  rt::Value target_;
};

}  // namespace ulvar
