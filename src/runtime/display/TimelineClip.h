#pragma once
// A timeline animation: frames numbered from 1, optional labels, playing at the stage's frame rate.
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/display/Sprite.h"

namespace rt {

struct FrameLabel {
  std::string name;
  int frame;  // 1-based
};

/// Each frame shows its own display objects; the playhead moves one frame per frame event while playing.
class TimelineClip : public Sprite {
public:
  struct Frame {
    std::vector<DisplayObjectPtr> content;
  };

  TimelineClip();
  ~TimelineClip() override;

  /// Replaces the timeline and shows frame 1; the clip starts playing when it has more than one frame.
  void setTimeline(std::vector<Frame> frames, std::vector<FrameLabel> labels = {});

  int totalFrames() const { return static_cast<int>(frames_.size()); }
  /// 1-based; 0 without frames.
  int currentFrame() const { return current_; }
  /// The label of the current frame or the nearest one before it; empty when none.
  std::string currentLabel() const;
  /// The label of exactly the current frame, or empty.
  std::string currentFrameLabel() const;
  const std::vector<FrameLabel>& currentLabels() const { return labels_; }
  bool isPlaying() const { return playing_; }

  void play();
  void stop();
  /// Frames outside 1..total are clamped; an unknown label leaves the playhead where it is.
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void nextFrame();
  void prevFrame();
  /// Runs each time the playhead enters the frame (1-based); an empty function removes it.
  void setFrameScript(int frame, std::function<void()> fn);

private:
  void show(int frame);
  int labelFrame(const std::string& label) const;
  void setPlaying(bool on);
  void step();

  std::vector<Frame> frames_;
  std::vector<FrameLabel> labels_;
  std::vector<std::function<void()>> scripts_;
  int current_ = 0;
  bool playing_ = false;
  Loop* loop_ = nullptr;
  ListenerId ticker_ = 0;
  rt::Lifetime alive_;
};

using TimelineClipPtr = std::shared_ptr<TimelineClip>;

}  // namespace rt
