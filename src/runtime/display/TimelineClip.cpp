/*
 * Moves a playhead over numbered frames by swapping display objects in and out of the clip. Jumps
 * and ticks alike go through show, which clamps the frame number, removes what the new frame
 * lacks, puts its objects in order and then runs its script. setPlaying is the one place that adds
 * or removes the loop listener calling step.
 */
#include "runtime/display/TimelineClip.h"

#include <algorithm>

namespace rt {

TimelineClip::TimelineClip() = default;

TimelineClip::~TimelineClip() { setPlaying(false); }

void TimelineClip::setTimeline(std::vector<Frame> frames, std::vector<FrameLabel> labels) {
  if (current_ > 0)
    for (auto& o : frames_[size_t(current_ - 1)].content) removeChild(o.get());
  frames_ = std::move(frames);
  labels_ = std::move(labels);
  scripts_.assign(frames_.size(), nullptr);
  // Zero means no frame, so show(1) does not return early as already there.
  current_ = 0;
  if (!frames_.empty()) show(1);
  setPlaying(frames_.size() > 1);
}

std::string TimelineClip::currentLabel() const {
  const FrameLabel* best = nullptr;
  // With labels on frames 1 and 10, frame 7 answers with the first. On a shared frame the later
  // entry wins.
  for (auto& l : labels_)
    if (l.frame <= current_ && (!best || l.frame >= best->frame)) best = &l;
  return best ? best->name : std::string();
}

std::string TimelineClip::currentFrameLabel() const {
  for (auto& l : labels_)
    if (l.frame == current_) return l.name;
  return {};
}

int TimelineClip::labelFrame(const std::string& label) const {
  for (auto& l : labels_)
    if (l.name == label) return l.frame;
  return 0;
}

void TimelineClip::show(int frame) {
  if (frames_.empty()) return;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == current_) return;
  const std::vector<DisplayObjectPtr>* old = current_ > 0 ? &frames_[size_t(current_ - 1)].content : nullptr;
  const auto& now = frames_[size_t(frame - 1)].content;
  // Objects in both frames stay attached.
  if (old)
    for (auto& o : *old)
      if (std::find(now.begin(), now.end(), o) == now.end()) removeChild(o.get());
  current_ = frame;
  for (size_t i = 0; i < now.size(); ++i) {
    // The frame's objects take child positions 0, 1, 2 and so on, which leaves children added by
    // other means above them.
    int at = std::min<int>(int(i), numChildren());
    if (now[i]->parent() == this && getChildIndex(now[i].get()) == at) continue;
    if (now[i]->parent() == this)
      setChildIndex(now[i].get(), std::min(at, numChildren() - 1));
    else
      addChildAt(now[i], at);
  }
  if (auto& s = scripts_[size_t(frame - 1)]) {
    auto fn = s;  // the script may replace itself
    fn();
  }
}

void TimelineClip::setPlaying(bool on) {
  if (on == playing_) return;
  playing_ = on;
  if (on) {
    if (!Loop::hasCurrent()) return;
    loop_ = &Loop::current();
    // Removal is skipped when another loop is current, so the listener can outlast the clip; the
    // token then keeps it from calling step.
    rt::LifetimeRef alive = alive_;
    ticker_ = loop_->addFrameListener([alive, this] {
      if (!alive.expired()) step();
    });
  } else {
    if (ticker_ && Loop::hasCurrent() && &Loop::current() == loop_) loop_->removeFrameListener(ticker_);
    ticker_ = 0;
    loop_ = nullptr;
  }
}

void TimelineClip::step() {
  if (!playing_ || frames_.empty()) return;
  show(current_ >= totalFrames() ? 1 : current_ + 1);
}

void TimelineClip::play() { setPlaying(totalFrames() > 0); }
void TimelineClip::stop() { setPlaying(false); }

void TimelineClip::gotoAndStop(int frame) {
  // Stopped first, so a frame script that calls play() has the last word.
  setPlaying(false);
  show(frame);
}
void TimelineClip::gotoAndStop(const std::string& label) {
  setPlaying(false);
  if (int f = labelFrame(label)) show(f);
}
void TimelineClip::gotoAndPlay(int frame) {
  show(frame);
  play();
}
void TimelineClip::gotoAndPlay(const std::string& label) {
  if (int f = labelFrame(label)) show(f);
  play();
}
void TimelineClip::nextFrame() {
  setPlaying(false);
  show(current_ + 1);
}
void TimelineClip::prevFrame() {
  setPlaying(false);
  show(current_ - 1);
}

void TimelineClip::setFrameScript(int frame, std::function<void()> fn) {
  if (frame < 1 || frame > totalFrames()) return;
  scripts_[size_t(frame - 1)] = std::move(fn);
}

}  // namespace rt
