#pragma once
// The one-line text entry: a label whose field takes typing, limited in GB bytes (a Chinese character counts two).
#include <optional>
#include <string>

#include "ulvar/core/components/Label.h"

namespace rt {
class Event;
}

namespace ulvar {

class TextInput : public Label {
public:
  explicit TextInput(const std::string& text = "", std::optional<std::string> skin = std::nullopt);

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// The field's character limit and the byte limit of both checks; 0: no limit.
  int maxChars() const { return textField_->maxChars(); }
  void setMaxChars(int n) { textField_->setMaxChars(n); }
  /// Characters typing may enter ("0-9"); empty: any.
  std::string restrict() const { return textField_->restrict().value_or(""); }
  void setRestrict(const std::string& pattern);
  bool editable() const;
  void setEditable(bool v);

private:
  void onTextInput(rt::Event& e);
  void onFieldChange(rt::Event& e);
};

using TextInputPtr = std::shared_ptr<TextInput>;

}  // namespace ulvar
