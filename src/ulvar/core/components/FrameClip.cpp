/*
 * Shows a timeline clip one frame at a time, under frame numbers that start at 0. playFromTo
 * stores the target and the completion handler and starts playing; setFrame then moves the clip,
 * sends FRAME_CHANGED and checks whether the target is reached. A new clip is stopped, scaled and
 * fitted to the component's size, and later size changes fit it again.
 */
#include "ulvar/core/components/FrameClip.h"

#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/AssetManager.h"

namespace ulvar {

FrameClip::FrameClip(const std::string& skin) {
  if (!skin.empty()) setSkin(skin);
}

FrameClip::~FrameClip() = default;

const PropTable& FrameClip::propertyTable() {
  static const PropTable table(&ClipPlayer::propertyTable(), {
      PropTable::prop("skin", &FrameClip::setSkin),
  });
  return table;
}

void FrameClip::setFrame(int n) {
  frame_ = n;
  if (!mc_) return;
  // Frame numbers come from data: anything outside the animation shows its first frame.
  if (n < 0 || n >= totalFrame()) frame_ = 0;
  // The timeline counts from 1, so frame 0 here is its frame 1.
  mc_->gotoAndStop(frame_ + 1);
  sendEvent(UIEvent::FRAME_CHANGED);
  if (target_.isNullish()) return;
  const bool atFrame = target_.isNumber() && mc_->currentFrame() - 1 == target_.toInt32();
  const bool atLabel = target_.isString() && !target_.str().empty() && mc_->currentFrameLabel() == target_.str();
  if (atFrame || atLabel) {
    // Cleared before reachTarget, so a new target set during that call is not wiped out.
    target_ = rt::Value();
    reachTarget();
  }
}

void FrameClip::playFromTo(const rt::Value& from, const rt::Value& to, const Handler& complete) {
  // With no end given, a clip of 10 frames gets target 9.
  target_ = to.isNullish() ? rt::Value(totalFrame() - 1) : to;
  complete_ = complete;
  const bool label = from.isString() && !from.str().empty();
  if (label && mc_) {
    // Moving the clip to the label is how the label's frame number is found.
    mc_->gotoAndStop(from.str());
    gotoAndPlay(mc_->currentFrame() - 1);
    return;
  }
  gotoAndPlay(label || from.isNullish() ? 0 : from.toInt32());
}

void FrameClip::setSkin(const std::string& name) {
  // Once a clip exists, further names are ignored.
  if (mc_ || name == skin_) return;
  skin_ = name;
  setMc(std::dynamic_pointer_cast<rt::TimelineClip>(App::asset().getAsset(name)));
}

void FrameClip::setMc(const rt::TimelineClipPtr& animation) {
  if (animation == mc_) return;
  if (mc_) {
    mc_->stop();
    // The clip may have been moved to another parent, which then keeps it.
    if (mc_->parent() == this) removeChild(mc_.get());
  }
  mc_ = animation;
  if (!mc_) return;
  mc_->setScaleX(MConfig::scaleX);
  mc_->setScaleY(MConfig::scaleY);
  mc_->stop();
  addChild(mc_);
  contentWidth_ = mc_->width();
  contentHeight_ = mc_->height();
  fitAnimation();
  invalidateSize();
}

void FrameClip::fitAnimation() {
  if (!mc_ || mc_->width() <= 0 || mc_->height() <= 0) return;
  mc_->setWidth(width());
  mc_->setHeight(height());
}

void FrameClip::setWidth(double w) {
  Component::setWidth(w);
  fitAnimation();
}

void FrameClip::setHeight(double h) {
  Component::setHeight(h);
  fitAnimation();
}

}  // namespace ulvar
