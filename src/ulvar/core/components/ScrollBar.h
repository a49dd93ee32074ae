#pragma once
// Arrow, track-and-thumb slider, arrow along one axis: scrolls a target by steps, by pages (the wheel) and,
// with touch scrolling, by dragging the target with a glide after release.
#include <memory>
#include <optional>
#include <string>

#include "ulvar/core/components/Button.h"
#include "ulvar/core/components/Slider.h"

namespace ulvar {

class ScrollBar : public Component {
public:
  ScrollBar();
  ~ScrollBar() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// The slider's range and value; no travel (max ≤ 0) disables both arrows and hides the thumb.
  void setScroll(double min, double max, double value);
  double value() const { return slider_->value(); }
  void setValue(double v) { slider_->setValue(v); }
  double min() const { return slider_->min(); }
  void setMin(double v) { slider_->setMin(v); }
  double max() const { return slider_->max(); }
  void setMax(double v) { slider_->setMax(v); }
  const std::string& direction() const { return slider_->direction(); }
  void setDirection(const std::string& v) { slider_->setDirection(v); }
  std::string sizeGrid() const { return slider_->sizeGrid(); }
  void setSizeGrid(const std::string& v) { slider_->setSizeGrid(v); }
  double scrollSize() const { return scrollSize_; }
  void setScrollSize(double v) { scrollSize_ = v; }
  double thumbPercent() const { return thumbPercent_; }
  /// The visible share: the thumb becomes that share of the track, at least 15 px.
  void setThumbPercent(double v);
  bool touchScrollEnable() const { return touchScrollEnable_; }
  void setTouchScrollEnable(bool v) { touchScrollEnable_ = v; }
  Component* target() const { return target_.lock() ? targetRaw_ : nullptr; }
  void setTarget(Component* t);
  const std::optional<std::string>& skin() const { return skin_; }
  void setSkin(const std::string& v);
  void setDataSource(const rt::Value& v) override;

  Slider& slider() const { return *slider_; }
  Button& upButton() const { return *up_; }
  Button& downButton() const { return *down_; }

protected:
  void changeSize() override;

private:
  /// Places the slider after the up arrow and the down arrow after the slider (after a skin change).
  void changeScrollBar();
  void placeDown();
  bool vertical() const { return slider_->vertical(); }
  double along(const rt::DisplayObject& o) const { return vertical() ? o.height() : o.width(); }
  void onSliderChange(rt::Event& e);
  void onArrowDown(rt::Event& e);
  void stepOnce();
  void startRepeat();
  void onStageUp(rt::Event& e);
  void stopRepeat();
  void onTargetWheel(rt::Event& e);
  void onTargetDown(rt::Event& e);
  void followPointer();
  void onDragRelease(rt::Event& e);
  void glide();
  void detachTarget();
  void listenStageUp(void (ScrollBar::*fn)(rt::Event&));
  void stopStageUp();
  double pointerAlong() const;

  std::shared_ptr<Slider> slider_;
  std::shared_ptr<Button> up_, down_;
  double scrollSize_ = 1;
  double thumbPercent_ = 1;
  bool touchScrollEnable_;
  std::optional<std::string> skin_;
  std::weak_ptr<rt::DisplayObject> target_;
  Component* targetRaw_ = nullptr;
  bool touchListening_ = false;
  double step_ = 0;  // the signed step of the arrow held
  std::weak_ptr<rt::DisplayObject> upStage_;
  rt::ListenerId upId_ = 0;
  double lastPos_ = 0, offset_ = 0;
};

/// The vertical scroll bar (the only kind text areas make).
class VScrollBar : public ScrollBar {
public:
  VScrollBar();
};

}  // namespace ulvar
