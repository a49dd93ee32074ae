/*
 * Builds a button whose caption is placed beside its skin image, and which turns selected on a
 * click but is not switched off by another one.
 */
#include "ulvar/core/components/RadioButton.h"

#include "ulvar/core/components/AutoBitmap.h"

namespace ulvar {

RadioButton::RadioButton(std::optional<std::string> skin, const std::string& label) {
  autoSize_ = false;
  if (skin) setSkin(*skin);
  setLabel(label);
}

const PropTable& RadioButton::propertyTable() {
  static const PropTable table(&Button::propertyTable(), {
      PropTable::prop("value", &RadioButton::setValue),
  });
  return table;
}

// Only undefined falls back to the name; a null given as the value is returned as it is.
rt::Value RadioButton::value() const { return value_.isUndefined() ? rt::Value(name()) : value_; }

void RadioButton::runClickHandler() {
  Button::runClickHandler();
  setSelected(true);
}

void RadioButton::changeLabelSize() {
  // The caption sizes itself to its text and stands right of the box.
  btnLabel_->setX(bitmap_->width() + labelMargin_[0].toInt32());
  // Centres the caption on the box, then adds the margin: heights 20 and 14 with a margin of 1
  // give 3 + 1 = 4.
  btnLabel_->setY(rt::toInt32((bitmap_->height() - btnLabel_->height()) * 0.5 + labelMargin_[1].toInt32()));
}

void RadioButton::commitMeasure() { commitLabelSize(); }

}  // namespace ulvar
