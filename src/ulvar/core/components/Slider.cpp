/*
 * Maps a number in a range to the place of a thumb on a track, and back. A value set from code
 * goes through setValue, which settles it, moves the thumb and notifies. A drag runs the other
 * way, from pointer to thumb to value, and notifies only when the value differs. New limits, ticks
 * and sizes given through their own setters are settled later, without an event. While a drag
 * lasts its listeners sit on the stage, and stopDrag takes them off again.
 */
#include "ulvar/core/components/Slider.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"
#include "ulvar/core/components/Image.h"

namespace ulvar {

namespace {
constexpr const char* kGrid = "4,4,4,4";
// Multiples of the tick, a half rounding up.
double toTick(double v, double tick) { return tick > 0 ? std::floor(v / tick + 0.5) * tick : v; }
}  // namespace

Slider::Slider(std::optional<std::string> skin)
    : back_(make<Image>()), bar_(make<Button>()), label_(make<Label>()) {
  addChild(back_);
  addChild(bar_);
  addChild(label_);
  back_->setSizeGrid(kGrid);
  bar_->setSizeGrid(kGrid);
  // The track and the thumb take the pointer, the slider itself does not.
  setMouseChildren(true);
  setMouseEnabled(false);
  bar_->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Slider::onBarDown);
  // The field starts false, so this call passes the equality check and attaches onBackDown.
  setAllowBackClick(true);
  if (skin) setSkin(*skin);
}

// The stage listeners capture this object, so they must be gone before it is.
Slider::~Slider() { stopDrag(); }

const PropTable& Slider::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      PropTable::prop("value", &Slider::setValue),
      PropTable::prop("min", &Slider::setMin),
      PropTable::prop("max", &Slider::setMax),
      PropTable::prop("tick", &Slider::setTick),
      PropTable::prop("skin", &Slider::setSkin),
      PropTable::prop("sizeGrid", &Slider::setSizeGrid),
      PropTable::prop("direction", &Slider::setDirection),
      PropTable::prop("showLabel", &Slider::setShowLabel),
      PropTable::prop("allowBackClick", &Slider::setAllowBackClick),
  });
  return table;
}

void Slider::setValue(double v) {
  if (v == value_) return;
  value_ = v;
  settle();
  notify();
}

void Slider::notify() {
  sendEvent(rt::Event::CHANGE);
  if (changeHandler_) changeHandler_.executeWith({rt::Value(value_)});
}

// The settling is deferred, so until it runs value() can still lie outside the new range.
void Slider::setMin(double v) {
  if (v == min_) return;
  min_ = v;
  callLater(Handler(this, &Slider::settle));
}

void Slider::setMax(double v) {
  if (v == max_) return;
  max_ = v;
  callLater(Handler(this, &Slider::settle));
}

void Slider::setTick(double v) {
  tick_ = v;
  callLater(Handler(this, &Slider::settle));
}

void Slider::setSlider(double min, double max, double value) {
  min_ = min;
  max_ = max < min ? min : max;
  // Zeroing first lets setValue see a change even when the same nonzero value is passed again, so
  // the thumb is placed for the new range.
  value_ = 0;
  setValue(value < min ? min : value > max ? max : value);
}

void Slider::settle() {
  // Rounding comes before limiting, so an end that is no multiple of the tick stays reachable: 95
  // with tick 10 and maximum 95 rounds to 100, then is cut to 95. The inner max keeps the limits
  // in the order std::clamp requires.
  value_ = std::clamp(toTick(value_, tick_), min_, std::max(min_, max_));
  const double travel = trackLength() - thumbLength();
  // A track of 200 with a thumb of 20 has 180 of travel, so 50 in 0 to 100 puts the thumb at 90.
  // An empty range would divide by zero and uses the start instead.
  const double at = max_ == min_ ? 0 : (value_ - min_) / (max_ - min_) * travel;
  if (vertical()) bar_->setY(at);
  else bar_->setX(at);
}

double Slider::trackLength() const { return vertical() ? back_->height() : back_->width(); }
double Slider::thumbLength() const { return vertical() ? bar_->height() : bar_->width(); }

double Slider::valueAt(double position) const {
  const double travel = trackLength() - thumbLength();
  // A track no longer than its thumb has no travel: the start of the range.
  if (travel <= 0) return min_;
  // The result may pass the range: position 200 on a travel of 180 gives 111 for 0 to 100 with
  // tick 1. Callers limit it, onStageMove directly and onBackDown through setValue.
  return toTick(position / travel * (max_ - min_) + min_, tick_);
}

// The centring below reads the direction, and setDirection only stores it, so the direction has to
// be set before the skin.
void Slider::setSkin(const std::string& v) {
  if (skin_ && *skin_ == v) return;
  skin_ = v;
  back_->setUrl(v);
  bar_->setSkin(v + "$bar");
  contentWidth_ = back_->width();
  contentHeight_ = back_->height();
  // The thumb stands centred across the axis.
  if (vertical()) bar_->setX((back_->width() - bar_->width()) / 2);
  else bar_->setY((back_->height() - bar_->height()) / 2);
  settle();
}

std::string Slider::sizeGrid() const { return back_->sizeGrid(); }
void Slider::setSizeGrid(const std::string& v) { back_->setSizeGrid(v); }

void Slider::setAllowBackClick(bool v) {
  // Without this check a repeated true would register the listener again.
  if (v == allowBackClick_) return;
  allowBackClick_ = v;
  if (v) back_->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Slider::onBackDown);
  else back_->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Slider::onBackDown);
}

void Slider::setWidth(double w) {
  Component::setWidth(w);
  back_->setWidth(width());
  // The travel depends on the track's length, so the thumb needs placing again although the value
  // is the same.
  callLater(Handler(this, &Slider::settle));
}

void Slider::setHeight(double h) {
  Component::setHeight(h);
  back_->setHeight(height());
  callLater(Handler(this, &Slider::settle));
}

void Slider::setDataSource(const rt::Value& v) {
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setValue(v.toNumber());
    return;
  }
  Component::setDataSource(v);
}

void Slider::onBarDown(rt::Event& e) {
  rt::Stage* s = stage();
  if (!s) return;
  // Ends a drag whose release was never seen, since its listener ids are about to be overwritten.
  stopDrag();
  auto& m = static_cast<rt::MouseEvent&>(e);
  // With the pointer at 150 and the thumb at 90 the grab is 60; a move to 160 then puts the thumb
  // at 100, without a jump at the press.
  grab_ = (vertical() ? m.stageY : m.stageX) - (vertical() ? bar_->y() : bar_->x());
  dragStage_ = s->weak_from_this();
  moveId_ = s->addEventListener(rt::MouseEvent::MOUSE_MOVE, [this](rt::Event& ev) { onStageMove(ev); });
  upId_ = s->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event& ev) { onStageUp(ev); });
  if (showLabel_) {
    label_->setText(rt::Value(value_).toString());
    placeLabel();
  }
}

void Slider::onStageMove(rt::Event& e) {
  auto& m = static_cast<rt::MouseEvent&>(e);
  const double travel = std::max(0.0, trackLength() - thumbLength());
  const double at = std::clamp((vertical() ? m.stageY : m.stageX) - grab_, 0.0, travel);
  // The thumb follows the pointer smoothly and is not snapped to the tick; only the value is
  // rounded.
  if (vertical()) bar_->setY(at);
  else bar_->setX(at);
  // Kept inside the range, also when the maximum is no multiple of the tick.
  const double v = std::clamp(valueAt(at), min_, std::max(min_, max_));
  if (showLabel_) placeLabel();
  if (v == value_) return;
  value_ = v;
  if (showLabel_) {
    label_->setText(rt::Value(value_).toString());
    // Placed a second time because the new text can change the label's size, which the centring
    // uses.
    placeLabel();
  }
  notify();
}

void Slider::onStageUp(rt::Event&) {
  stopDrag();
  label_->setText("");
}

void Slider::stopDrag() {
  // The stage is held weakly: if it is gone there is nothing to remove. Resetting the pointer
  // makes further calls harmless.
  if (auto s = dragStage_.lock()) {
    auto* d = static_cast<rt::EventDispatcher*>(static_cast<rt::Stage*>(s.get()));
    d->removeEventListener(rt::MouseEvent::MOUSE_MOVE, moveId_);
    d->removeEventListener(rt::MouseEvent::MOUSE_UP, upId_);
  }
  dragStage_.reset();
}

void Slider::placeLabel() {
  if (vertical()) label_->setPosition(bar_->x() + 20, bar_->y() + (bar_->height() - label_->height()) / 2);
  else label_->setPosition(bar_->x() + (bar_->width() - label_->width()) / 2, bar_->y() - 20);
}

void Slider::onBackDown(rt::Event& e) {
  auto& m = static_cast<rt::MouseEvent&>(e);
  rt::Point local = back_->globalToLocal({m.stageX, m.stageY});
  // The point pressed becomes the thumb's start, not its middle.
  setValue(valueAt(vertical() ? local.y : local.x));
}

}  // namespace ulvar
