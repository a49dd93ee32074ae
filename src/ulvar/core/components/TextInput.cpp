#include "ulvar/core/components/TextInput.h"

#include "runtime/display/TextEvent.h"
#include "runtime/text/GbCount.h"

namespace ulvar {

TextInput::TextInput(const std::string& text, std::optional<std::string> skin) : Label(text, std::move(skin)) {
  setSize(128, 22);
  setSelectable(true);
  textField_->setType(rt::TextFieldType::Input);
  textField_->setNeedsSoftKeyboard(true);
  textField_->setAutoSize(rt::TextFieldAutoSize::None);
  textField_->addEventListener(rt::TextEvent::TEXT_INPUT, this, &TextInput::onTextInput);
  textField_->addEventListener(rt::Event::CHANGE, this, &TextInput::onFieldChange);
}

const PropTable& TextInput::propertyTable() {
  static const PropTable table(&Label::propertyTable(), {
      PropTable::prop("maxChars", &TextInput::setMaxChars),
      PropTable::prop("restrict", &TextInput::setRestrict),
      PropTable::prop("editable", &TextInput::setEditable),
  });
  return table;
}

void TextInput::setRestrict(const std::string& pattern) {
  if (pattern.empty()) textField_->setRestrict(std::nullopt);
  else textField_->setRestrict(pattern);
}

bool TextInput::editable() const { return textField_->type() == rt::TextFieldType::Input; }

void TextInput::setEditable(bool v) {
  textField_->setType(v ? rt::TextFieldType::Input : rt::TextFieldType::Dynamic);
}

void TextInput::onTextInput(rt::Event& e) {
  const int limit = maxChars();
  if (limit <= 0 || e.target() != textField_.get()) return;
  // The whole text counts, a selection the new text would replace included; GB bytes, as the check after.
  const auto& typed = static_cast<rt::TextEvent&>(e).text;
  if (rt::multibyteByteCount(textField_->text() + typed) > static_cast<size_t>(limit)) e.preventDefault();
}

void TextInput::onFieldChange(rt::Event& e) {
  if (e.target() != textField_.get()) return;
  // The field's own change stops here: listeners of the input hear only accepted changes.
  e.stopPropagation();
  const std::string now = textField_->text();
  if (now == text_) return;
  const int limit = maxChars();
  if (limit > 0 && rt::gbByteCount(now) > static_cast<size_t>(limit)) {
    changeText();  // undone silently: the last accepted text again
    return;
  }
  text_ = now;
  sendEvent(rt::Event::CHANGE);
}

}  // namespace ulvar
