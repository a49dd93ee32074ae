#pragma once
// The kit's radio button on the plain button: three-frame skin, caption right of the box, a click selects it.
#include "ulvar/core/components/Button.h"

namespace ulvar {

class RadioButton : public Button {
public:
  explicit RadioButton(std::optional<std::string> skin = std::nullopt, const std::string& label = "");

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// The value given, or the button's name when none was given.
  rt::Value value() const;
  void setValue(const rt::Value& v) { value_ = v; }

protected:
  void runClickHandler() override;
  void changeLabelSize() override;
  void commitMeasure() override;

private:
  rt::Value value_;
};

using RadioButtonPtr = std::shared_ptr<RadioButton>;

}  // namespace ulvar
