#include "ulvar/core/components/TextArea.h"

#include <cmath>

#include "ulvar/App.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/TimerManager.h"
#include "ulvar/core/utils/ObjectUtils.h"

namespace ulvar {

TextArea::TextArea(const std::string& text, std::optional<std::string> skin)
    : TextInput(text, std::move(skin)), scrollBar_(make<VScrollBar>()) {
  addChild(scrollBar_);
  setSize(180, 150);
  setWordWrap(true);
  setMultiline(true);
  textField_->addEventListener(rt::Event::SCROLL, this, &TextArea::onFieldScroll);
  scrollBar_->addEventListener(rt::Event::CHANGE, this, &TextArea::onBarChange);
  changeText();
}

TextArea::~TextArea() = default;

const PropTable& TextArea::propertyTable() {
  static const PropTable table(&TextInput::propertyTable(), {
      PropTable::prop("scrollBarSkin", &TextArea::setScrollBarSkin),
  });
  return table;
}

void TextArea::setScrollBarSkin(const std::string& v) {
  scrollBar_->setSkin(v);
  invalidateSize();
}

void TextArea::scrollTo(int line) {
  commitSize();
  textField_->setScrollV(line);
}

void TextArea::changeText() {
  TextInput::changeText();
  lineHeight_ = ObjectUtils::getTextField(format_, "Test").textHeight();
}

void TextArea::changeSize() {
  // The field fills the area less the margins and never sizes itself; no background fill or clip here.
  const double w = width(), h = height();
  textField_->setAutoSize(rt::TextFieldAutoSize::None);
  textField_->setWidth(w - margin_[0] - margin_[2]);
  textField_->setHeight(h - margin_[1] - margin_[3]);
  if (!hasBar()) return;
  textField_->setWidth(textField_->width() - scrollBar_->width() - 2);
  scrollBar_->setHeight(h - margin_[1] - margin_[3]);
  scrollBar_->setPosition(w - scrollBar_->width() - margin_[2], margin_[1]);
  App::timer().doFrameOnce(1, Handler(this, &TextArea::changeScroll), std::nullopt, true, lifeToken());
}

void TextArea::changeScroll() {
  if (!hasBar()) return;
  const int maxV = textField_->maxScrollV();
  if (maxV < 2) {
    scrollBar_->setVisible(false);
    return;
  }
  scrollBar_->setVisible(true);
  scrollBar_->setTarget(this);
  const int lines = textField_->numLines();
  scrollBar_->setThumbPercent(static_cast<double>(lines - maxV + 1) / lines);
  scrollBar_->setScrollSize(lineHeight_);
  scrollBar_->setScroll(lineHeight_, maxV * lineHeight_, textField_->scrollV() * lineHeight_);
}

void TextArea::onFieldScroll(rt::Event&) {
  if (!scrolling_) changeScroll();
}

void TextArea::onBarChange(rt::Event&) {
  if (!hasBar() || lineHeight_ <= 0) return;
  // The bar's value is settled to its tick, so k line heights can come back a little under k lines:
  // the closest line, or an arrow step could leave the text where it was.
  const int line = rt::toInt32(std::floor(scrollBar_->value() / lineHeight_ + 0.5));
  if (line == textField_->scrollV()) return;
  scrolling_ = true;
  textField_->setScrollV(line);
  scrolling_ = false;
  sendEvent(UIEvent::SCROLL);
}

}  // namespace ulvar
