#pragma once
// The button of every window: five state frames composed at run time from a plate and overlays, the caption
// 2 px lower while pressed or selected, clicks to its own handler or else to the one global handler.
#include <string>

#include "ulvar/core/components/Button.h"

namespace ulvar {

class UMenuButton : public Button {
public:
  UMenuButton();

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  const std::string& skinDefault() const { return skinDefault_; }
  void setSkinDefault(const std::string& v);
  const std::string& skinMouseUp() const { return skinMouseUp_; }
  void setSkinMouseUp(const std::string& v);
  int skinUpClipX() const { return skinUpClipX_; }
  void setSkinUpClipX(int v);
  int skinUpClipY() const { return skinUpClipY_; }
  void setSkinUpClipY(int v);
  int skinUpClipFrame() const { return skinUpClipFrame_; }
  void setSkinUpClipFrame(int v);
  const std::string& skinMouseDown() const { return skinMouseDown_; }
  void setSkinMouseDown(const std::string& v);
  bool isDefaultGlow() const { return isDefaultGlow_; }
  void setIsDefaultGlow(bool v);
  const std::string& skinMouseSelected() const { return skinMouseSelected_; }
  void setSkinMouseSelected(const std::string& v);
  const std::string& skinDisabled() const { return skinDisabled_; }
  /// Only stored: the next composition uses it.
  void setSkinDisabled(const std::string& v) { skinDisabled_ = v; }
  /// Another name for skinDefault.
  void setSkin(const std::string& v) override { setSkinDefault(v); }

  /// An own handler, also one without a method (which silences the button); clearClickHandler drops it.
  void setClickHandler(const Handler& h) override;
  void clearClickHandler();
  bool hasOwnClickHandler() const { return hasOwnHandler_; }
  /// False: a click runs neither the own nor the global handler.
  void setIsEnableClickHandler(bool v) { isEnableClickHandler_ = v; }
  bool isEnableClickHandler() const { return isEnableClickHandler_; }

  /// The one handler of every menu button without an own one (the click sound).
  static const Handler& gClickHandler() { return globalClick(); }
  static void setGClickHandler(const Handler& h) { globalClick() = h; }

  void setDisabled(bool v) override;

  static constexpr int kOffsetX = 0;
  static constexpr int kOffsetY = 2;

protected:
  /// pointer over 1, out 0, press 2, release 1, selected 3, disabled 4.
  static constexpr StateMap kMenuStates{1, 0, 2, 1, 3, 4};
  const StateMap& stateMap() const override { return kMenuStates; }
  void setState(int s) override;
  void runClickHandler() override;
  void changeLabelSize() override;
  /// Deferred: composes the five frames.
  void updateSkin();
  void queueSkin();
  /// The caption at its base position, moved by the press offset in states 2 and 3.
  void placeCaption();
  /// Where the caption stands in the normal states: inside the picture for the menu button.
  virtual double captionBaseX() const;
  /// The caption's own box: as wide as the picture and one line high (the menu button's, not the check box's).
  virtual bool captionBoxed() const { return true; }

private:
  static Handler& globalClick();

  std::string skinDefault_, skinMouseUp_, skinMouseDown_, skinMouseSelected_, skinDisabled_;
  int skinUpClipX_ = 1, skinUpClipY_ = 1, skinUpClipFrame_ = 0;
  bool isDefaultGlow_ = true;
  bool hasOwnHandler_ = false;
  bool isEnableClickHandler_ = true;
};

/// A toggling menu button whose caption stands right of the box.
class UCheckBox : public UMenuButton {
public:
  UCheckBox();
  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }
  /// A boolean or the text "true"/"false" sets selected; anything else as on every button.
  void setDataSource(const rt::Value& v) override;

protected:
  double captionBaseX() const override;
  bool captionBoxed() const override { return false; }
  void commitMeasure() override;
};

/// A radio button on the menu button: a click selects it; it keeps its value (else its name).
class URadioButton : public UMenuButton {
public:
  URadioButton();
  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }
  rt::Value value() const;
  void setValue(const rt::Value& v) { value_ = v; }

protected:
  double captionBaseX() const override;
  bool captionBoxed() const override { return false; }
  void runClickHandler() override;
  void commitMeasure() override;

private:
  rt::Value value_;
};

}  // namespace ulvar
