/*
 * Shows part of one picture by clipping it to a rectangle worked out from the value, the
 * direction, the orientation and the optional grid. The setters that affect this rectangle only
 * store their input and queue updateWindow through callLater, which reads the fields as they stand
 * when it runs. Size changes go to the three children at once, while the label's place is queued
 * in the same way.
 */
#include "ulvar/core/components/UProgressBar.h"

#include <cmath>

#include "ulvar/MConfig.h"
#include "ulvar/core/utils/StringUtils.h"

namespace ulvar {

// The order of the addChild calls is the stacking order: back lowest, then the bar, then the
// label.
UProgressBar::UProgressBar(const std::string& skin)
    : back_(make<Image>()), bar_(make<Image>()), barLabel_(make<Label>()) {
  barLabel_->setWidth(200);
  barLabel_->setHeight(18);
  barLabel_->setAlign("center");
  barLabel_->setStroke("0x004080");
  barLabel_->setColor(0xFFFFFF);
  addChild(back_);
  addChild(bar_);
  addChild(barLabel_);
  if (!skin.empty()) setSkin(skin);
}

UProgressBar::~UProgressBar() = default;

const PropTable& UProgressBar::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      PropTable::prop("skin", &UProgressBar::setSkin),
      PropTable::prop("value", &UProgressBar::setValue),
      PropTable::prop("label", &UProgressBar::setLabel),
      PropTable::prop("direction", &UProgressBar::setDirection),
      PropTable::prop("orientation", &UProgressBar::setOrientation),
      PropTable::prop("sizeGrid", &UProgressBar::setSizeGrid),
      PropTable::prop("hasBack", &UProgressBar::setHasBack),
  });
  return table;
}

void UProgressBar::setSkin(const std::string& v) {
  if (v == skin_) return;
  skin_ = v;
  bar_->setUrl(v);
  // Asked for later, so a hasBack="false" after the skin in a layout never fetches a back it does not show.
  callLater(Handler(this, &UProgressBar::updateBack));
  contentWidth_ = bar_->width();
  contentHeight_ = bar_->height();
  callLater(Handler(this, &UProgressBar::placeLabel));
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setValue(double v) {
  // NaN differs from everything, itself included, so it is always stored; the window shows it as empty.
  if (v == value_) return;
  // Limits 1.5 to 1 and -0.2 to 0. Both tests are false for NaN, which passes through unchanged.
  if (v > 1) v = 1;
  if (v < 0) v = 0;
  value_ = v;
  // Sent after value_ is stored but before the queued updateWindow runs, so a listener reads the
  // new value() and still the old window().
  sendEvent(CHANGE);
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setLabel(const std::string& v) {
  if (v == label_) return;
  label_ = v;
  barLabel_->setText(v);
}

void UProgressBar::setDirection(const std::string& v) {
  direction_ = v;
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setOrientation(const std::string& v) {
  orientation_ = v;
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setSizeGrid(const std::string& v) {
  sizeGrid_ = v;
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setHasBack(bool v) {
  hasBack_ = v;
  if (v) {
    callLater(Handler(this, &UProgressBar::updateBack));
    // Index 0 keeps the back under the bar and the label.
    addChildAt(back_, 0);
  } else if (back_->parent() == this) {
    removeChild(back_.get());
  }
}

// Runs again when the back is switched on, which catches up with a skin that changed while it was
// off. A skin named "bar" asks for "bar$back".
void UProgressBar::updateBack() {
  if (hasBack_ && !skin_.empty()) back_->setUrl(skin_ + "$back");
}

void UProgressBar::setWidth(double w) {
  Component::setWidth(w);
  // Read back after the base setter, so the children get the width the component reports and not
  // the raw argument.
  const double width = this->width();
  back_->setWidth(width);
  bar_->setWidth(width);
  barLabel_->setWidth(width);
  callLater(Handler(this, &UProgressBar::placeLabel));
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setHeight(double h) {
  Component::setHeight(h);
  const double height = this->height();
  back_->setHeight(height);
  bar_->setHeight(height);
  barLabel_->setHeight(height);
  callLater(Handler(this, &UProgressBar::placeLabel));
  callLater(Handler(this, &UProgressBar::updateWindow));
}

void UProgressBar::setDataSource(const rt::Value& v) {
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setValue(v.toNumber());
    return;
  }
  Component::setDataSource(v);
}

void UProgressBar::placeLabel() {
  barLabel_->setX((width() - barLabel_->width()) * 0.5);
  // Sits 2 px above the true middle: an 18 px label in a 30 px bar gets y = 4.
  barLabel_->setY((height() - barLabel_->height()) * 0.5 - 2);
}

void UProgressBar::updateWindow() {
  const bool horizontal = direction_ == "horizontal";
  if (!horizontal && direction_ != "vertical") return;  // keeps the last window
  const double W = width(), H = height();
  int left = 0, top = 0, right = 0, bottom = 0;
  if (sizeGrid_) {
    // The order is left, top, right, bottom, and parts left out count as 0. At scale 1, "4,2"
    // gives left 4, top 2, right 0 and bottom 0.
    auto parts = StringUtils::split(*sizeGrid_, ',');
    auto inset = [&](size_t i, double scale) {
      if (i >= parts.size()) return 0;
      return rt::toInt32(rt::stringToNumber(parts[i]) * scale);
    };
    left = inset(0, MConfig::scaleX), top = inset(1, MConfig::scaleY);
    right = inset(2, MConfig::scaleX), bottom = inset(3, MConfig::scaleY);
  }
  const double value = std::isnan(value_) ? 0 : value_;
  // Only these two texts make the bar grow from the right or bottom end; any other orientation
  // grows from the left or top.
  const bool fromFar = orientation_ == TO_LEFT || orientation_ == TO_TOP;
  auto cut = [](double v) { return std::isfinite(v) ? std::trunc(v) : 0.0; };
  // Along the bar the filled part grows from its near or far end; across it the window spans the bar, both
  // inside the grid's insets when there is one.
  auto along = [&](double size, double lo, double hi, double& pos, double& len) {
    // With size 100, insets of 10 and value 0.25, L is 80 and f is 20. From the near end the
    // window starts at 10, from the far end at 70, and it is 20 long in both cases.
    if (sizeGrid_) {
      const double L = size - lo - hi, f = cut(L * value);
      pos = fromFar ? lo + L - f : lo;
      len = fromFar ? size - pos - hi : f;
    } else {
      // Without a grid the whole size counts: 100 at 0.25 gives length 25, starting at 0 or, from
      // the far end, at 75.
      len = cut(size * value);
      pos = fromFar ? size - len : 0;
    }
  };
  auto across = [&](double size, double lo, double hi, double& pos, double& len) {
    pos = sizeGrid_ ? lo : 0;
    len = sizeGrid_ ? size - lo - hi : size;
  };
  rt::Rect w;
  if (horizontal) {
    along(W, left, right, w.x, w.width);
    across(H, top, bottom, w.y, w.height);
  } else {
    along(H, top, bottom, w.y, w.height);
    across(W, left, right, w.x, w.width);
  }
  window_ = w;
  // The shown part stays where it lies in the picture; the rest is hidden.
  bar_->setX(w.x);
  bar_->setY(w.y);
  // A scroll rectangle draws its top left corner at the object's own origin, so the bar needs the
  // same x and y to keep the part in place.
  bar_->setScrollRect(w);
}

}  // namespace ulvar
