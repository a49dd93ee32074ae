#pragma once
// A track, a thumb button dragged along it, and a value between min and max in steps of a tick.
#include <optional>
#include <string>

#include "ulvar/core/components/Button.h"
#include "ulvar/core/components/Component.h"
#include "ulvar/core/components/Label.h"

namespace ulvar {

class Image;

class Slider : public Component {
public:
  explicit Slider(std::optional<std::string> skin = std::nullopt);
  ~Slider() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  double value() const { return value_; }
  /// On a change: stores, settles to the tick and the range, then "change" and the change handler (also when
  /// settling brings back the old value).
  void setValue(double v);
  double min() const { return min_; }
  void setMin(double v);
  double max() const { return max_; }
  void setMax(double v);
  double tick() const { return tick_; }
  void setTick(double v);
  /// Range and value at once; a value of 0 repositions without notifying.
  void setSlider(double min, double max, double value);

  const std::optional<std::string>& skin() const { return skin_; }
  void setSkin(const std::string& v);
  std::string sizeGrid() const;
  void setSizeGrid(const std::string& v);
  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& v) { direction_ = v; }
  bool showLabel() const { return showLabel_; }
  void setShowLabel(bool v) { showLabel_ = v; }
  bool allowBackClick() const { return allowBackClick_; }
  void setAllowBackClick(bool v);
  const Handler& changeHandler() const { return changeHandler_; }
  void setChangeHandler(const Handler& h) { changeHandler_ = h; }
  /// The track takes the slider's size.
  void setWidth(double w) override;
  void setHeight(double h) override;
  void setDataSource(const rt::Value& v) override;

  Button& bar() const { return *bar_; }
  Image& back() const { return *back_; }
  Label& valueLabel() const { return *label_; }
  bool vertical() const { return direction_ == "vertical"; }
  /// The track's and the thumb's length along the axis.
  double trackLength() const;
  double thumbLength() const;

private:
  /// Rounds to the tick, limits to the range and moves the thumb.
  void settle();
  void notify();
  /// The value at a position of the thumb's start along the track.
  double valueAt(double position) const;
  void placeLabel();
  void onBarDown(rt::Event& e);
  void onStageMove(rt::Event& e);
  void onStageUp(rt::Event& e);
  void onBackDown(rt::Event& e);
  void stopDrag();

  std::shared_ptr<Image> back_;
  std::shared_ptr<Button> bar_;
  std::shared_ptr<Label> label_;
  double min_ = 0, max_ = 100, tick_ = 1, value_ = 0;
  std::string direction_ = "vertical";
  std::optional<std::string> skin_;
  bool showLabel_ = true;
  bool allowBackClick_ = false;
  Handler changeHandler_;
  std::weak_ptr<rt::DisplayObject> dragStage_;
  rt::ListenerId moveId_ = 0, upId_ = 0;
  double grab_ = 0;  // pointer position along the axis less the thumb's, at the press
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace ulvar
