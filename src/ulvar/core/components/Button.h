#pragma once
// The kit's push button: a skin of state frames, a caption, a state that follows the pointer, toggle and selection.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Component.h"
#include "ulvar/core/components/Label.h"

namespace ulvar {

class AutoBitmap;

class Button : public Component, public ISelect {
public:
  /// What moves a button to another frame; each family maps these to frame indexes.
  enum class StateKey { Over, Out, Press, Release, Selected, Disabled };
  using StateMap = std::array<int, 6>;

  explicit Button(std::optional<std::string> skin = std::nullopt, const std::string& label = "");
  ~Button() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  const std::string& label() const { return btnLabel_->text(); }
  void setLabel(const std::string& v);
  const std::optional<std::string>& skin() const { return skin_; }
  virtual void setSkin(const std::string& v);

  bool selected() const override { return selected_; }
  void setSelected(bool v) override;
  const Handler& clickHandler() const override { return clickHandler_; }
  void setClickHandler(const Handler& h) override { clickHandler_ = h; }
  bool toggle() const { return toggle_; }
  void setToggle(bool v) { toggle_ = v; }
  void setDisabled(bool v) override;
  int state() const { return state_; }

  std::string labelFont() const { return btnLabel_->font(); }
  void setLabelFont(const std::string& v);
  /// Colours by state index joined by ",".
  std::string labelColors() const;
  void setLabelColors(const std::string& v);
  std::string labelMargin() const;
  void setLabelMargin(const std::string& v);
  const std::optional<std::string>& labelStroke() const { return btnLabel_->stroke(); }
  void setLabelStroke(const std::string& v) { btnLabel_->setStroke(v); }
  double labelSize() const { return btnLabel_->fontSize(); }
  void setLabelSize(const rt::Value& v);
  bool labelBold() const { return btnLabel_->bold(); }
  void setLabelBold(bool v);
  double letterSpacing() const { return btnLabel_->letterSpacing(); }
  void setLetterSpacing(const rt::Value& v);
  /// Left, top, right, bottom of the skin's nine-slice grid, joined by ",".
  std::string sizeGrid() const;
  void setSizeGrid(const std::string& v);
  bool autoSize() const { return autoSize_; }

  void setWidth(double w) override;
  void setHeight(double h) override;
  /// A number or a string becomes the caption; anything else is handled as on every component.
  void setDataSource(const rt::Value& v) override;

  Label& btnLabel() const { return *btnLabel_; }
  AutoBitmap& bitmap() const { return *bitmap_; }

protected:
  /// Frame indexes of the plain button.
  static constexpr StateMap kPlainStates{1, 0, 2, 1, 2, 0};
  virtual const StateMap& stateMap() const { return kPlainStates; }
  int stateFor(StateKey k) const { return stateMap()[static_cast<size_t>(k)]; }
  /// Moves to a frame: the picture and the caption colour follow before the next frame is drawn.
  virtual void setState(int s);
  /// What an accepted click runs (the own handler); the menu family routes it further.
  virtual void runClickHandler();
  /// Deferred: the frame of the state and the caption colour of the state.
  virtual void changeState();
  /// Deferred: the caption box from the picture's width and one line of text.
  virtual void changeLabelSize();
  void onMouse(rt::MouseEvent& e);
  void queueState();
  void queueLabelSize();
  /// Runs a pending caption layout at once.
  void commitLabelSize();

  std::shared_ptr<AutoBitmap> bitmap_;
  std::shared_ptr<Label> btnLabel_;
  Handler clickHandler_;
  int state_ = 0;
  bool toggle_ = false;
  bool selected_ = false;
  bool autoSize_ = true;
  std::optional<std::string> skin_;
  std::vector<rt::Value> labelColors_;
  std::vector<rt::Value> labelMargin_;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace ulvar
