/*
 * Joins a slider and two arrow buttons into a scroll bar and lets a target component drive it by
 * wheel or drag. Arrows, wheel, drag and glide all change the slider's value, and the slider's
 * CHANGE event is what the bar passes on to its own listeners. Repeats, dragging and gliding run
 * as frame timers, identified by their handlers when they are cleared. The arrows and the drag
 * share one stage listener for the release, so listenStageUp replaces any earlier one.
 */
#include "ulvar/core/components/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/Styles.h"
#include "ulvar/core/managers/TimerManager.h"

namespace ulvar {

namespace {
// The glide distance per frame is capped at the limit, multiplied by the decay each frame and
// finished once below the end value. From the full 50 that takes 56 frames.
constexpr double kGlideLimit = 50;
constexpr double kGlideDecay = 0.92;
constexpr double kGlideEnd = 0.5;

// The box counts as inside itself, and a null start gives false.
bool isInside(const rt::DisplayObject* o, const rt::DisplayObject* box) {
  for (; o; o = o->parent())
    if (o == box) return true;
  return false;
}
}  // namespace

ScrollBar::ScrollBar()
    : slider_(make<Slider>()), up_(make<Button>()), down_(make<Button>()),
      touchScrollEnable_(MConfig::touchScrollEnable) {
  addChild(slider_);
  addChild(up_);
  addChild(down_);
  setMouseChildren(true);
  setMouseEnabled(false);
  slider_->setShowLabel(false);
  slider_->setSlider(0, 0, 0);
  slider_->addEventListener(rt::Event::CHANGE, this, &ScrollBar::onSliderChange);
  up_->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollBar::onArrowDown);
  down_->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollBar::onArrowDown);
}

ScrollBar::~ScrollBar() {
  // The stage and the target can outlive the bar, so their listeners must go before it does.
  stopStageUp();
  detachTarget();
}

const PropTable& ScrollBar::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      PropTable::prop("value", &ScrollBar::setValue),
      PropTable::prop("min", &ScrollBar::setMin),
      PropTable::prop("max", &ScrollBar::setMax),
      PropTable::prop("direction", &ScrollBar::setDirection),
      PropTable::prop("sizeGrid", &ScrollBar::setSizeGrid),
      PropTable::prop("scrollSize", &ScrollBar::setScrollSize),
      PropTable::prop("thumbPercent", &ScrollBar::setThumbPercent),
      PropTable::prop("touchScrollEnable", &ScrollBar::setTouchScrollEnable),
      PropTable::prop("skin", &ScrollBar::setSkin),
  });
  return table;
}

void ScrollBar::setScroll(double min, double max, double value) {
  slider_->setSlider(min, max, value);
  // A maximum of zero or less means nothing to scroll: the arrows are disabled and the thumb is
  // hidden.
  up_->setDisabled(max <= 0);
  down_->setDisabled(max <= 0);
  slider_->bar().setVisible(max > 0);
}

void ScrollBar::setThumbPercent(double v) {
  // The track length is read below, so a pending size change has to be applied first.
  commitSize();
  thumbPercent_ = v;
  // A track of 200 at 0.25 gives a thumb of 50, unless the style's minimum is larger. The fraction
  // itself is kept unchanged, as the wheel uses it for its page size.
  const double length = std::max<double>(rt::toInt32(along(slider_->back()) * v), Styles::scrollBarMinNum);
  if (vertical()) slider_->bar().setHeight(length);
  else slider_->bar().setWidth(length);
}

void ScrollBar::setSkin(const std::string& v) {
  if (skin_ && *skin_ == v) return;
  skin_ = v;
  slider_->setSkin(v);
  up_->setSkin(v + "$up");
  down_->setSkin(v + "$down");
  callLater(Handler(this, &ScrollBar::changeScrollBar));
}

void ScrollBar::setDataSource(const rt::Value& v) {
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setValue(v.toNumber());
    return;
  }
  Component::setDataSource(v);
}

void ScrollBar::changeScrollBar() {
  if (vertical()) slider_->setY(up_->height());
  else slider_->setX(up_->width());
  placeDown();
}

void ScrollBar::changeSize() {
  Component::changeSize();
  // The slider gets what the arrows leave: a bar of 200 with two arrows of 16 gives 168.
  const double length = (vertical() ? height() : width()) - along(*up_) - along(*down_);
  if (vertical()) slider_->setHeight(length);
  else slider_->setWidth(length);
  placeDown();
}

void ScrollBar::placeDown() {
  if (vertical()) {
    // Depends on the slider's position and length, so both must be set before this runs. The far
    // edge of the down arrow then defines the content size.
    down_->setY(slider_->y() + slider_->height());
    contentHeight_ = down_->y() + down_->height();
    contentWidth_ = down_->width();
  } else {
    down_->setX(slider_->x() + slider_->width());
    contentWidth_ = down_->x() + down_->width();
    contentHeight_ = down_->height();
  }
}

void ScrollBar::onSliderChange(rt::Event& e) {
  // CHANGE events that started at another object are not passed on as a scroll.
  if (e.target() != slider_.get()) return;
  sendEvent(rt::Event::CHANGE);
}

// ---- arrows: one step at once, then one a frame after the delay until the release ----

void ScrollBar::onArrowDown(rt::Event& e) {
  step_ = e.currentTarget() == up_.get() ? -scrollSize_ : scrollSize_;
  stepOnce();
  App::timer().doOnce(Styles::scrollBarDelayTime, Handler(this, &ScrollBar::startRepeat), std::nullopt, true,
                      lifeToken());
  listenStageUp(&ScrollBar::onStageUp);
}

void ScrollBar::stepOnce() { slider_->setValue(slider_->value() + step_); }

void ScrollBar::startRepeat() {
  App::timer().doFrameLoop(1, Handler(this, &ScrollBar::stepOnce), std::nullopt, true, lifeToken());
}

void ScrollBar::onStageUp(rt::Event&) {
  stopStageUp();
  stopRepeat();
}

void ScrollBar::stopRepeat() {
  // The release can come during the delay or during the repeat, so both timers are cleared.
  App::timer().clearTimer(Handler(this, &ScrollBar::startRepeat));
  App::timer().clearTimer(Handler(this, &ScrollBar::stepOnce));
}

void ScrollBar::listenStageUp(void (ScrollBar::*fn)(rt::Event&)) {
  stopStageUp();
  // Listening on the stage catches a release that happens away from the bar. With no stage,
  // nothing is registered.
  rt::Stage* s = stage();
  if (!s) return;
  upStage_ = s->weak_from_this();
  upId_ = s->addEventListener(rt::MouseEvent::MOUSE_UP, [this, fn](rt::Event& e) { (this->*fn)(e); });
}

void ScrollBar::stopStageUp() {
  // The weak pointer guards against a stage that is already gone; resetting it makes a second call
  // do nothing.
  if (auto s = upStage_.lock()) static_cast<rt::Stage*>(s.get())->removeEventListener(rt::MouseEvent::MOUSE_UP, upId_);
  upStage_.reset();
}

// ---- the target: wheel pages, touch drag with a glide ----

void ScrollBar::setTarget(Component* t) {
  detachTarget();
  if (!t) return;
  target_ = t->weak_from_this();
  targetRaw_ = t;
  t->addEventListener(rt::MouseEvent::MOUSE_WHEEL, this, &ScrollBar::onTargetWheel);
  // Remembers whether the press listener was really added, so detachTarget removes the right ones
  // even if touchScrollEnable_ changes in between.
  touchListening_ = touchScrollEnable_;
  if (touchListening_) t->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollBar::onTargetDown);
}

void ScrollBar::detachTarget() {
  // The raw pointer is used only while the weak one shows that the target is still alive.
  if (target_.lock()) {
    targetRaw_->removeEventListener(rt::MouseEvent::MOUSE_WHEEL, this, &ScrollBar::onTargetWheel);
    if (touchListening_) targetRaw_->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollBar::onTargetDown);
  }
  target_.reset();
  targetRaw_ = nullptr;
  touchListening_ = false;
}

void ScrollBar::onTargetWheel(rt::Event& e) {
  auto& m = static_cast<rt::MouseEvent&>(e);
  // A turn towards the user (negative delta) scrolls on by one page, whatever the size of the turn.
  const double direction = m.delta < 0 ? 1 : -1;
  // With a range of 0 to 400 and a thumb fraction of 0.25, one turn moves the value by 100.
  slider_->setValue(slider_->value() + direction * thumbPercent_ * (max() - min()));
  // Only a value strictly between the ends keeps the event here; at either end it travels on, so
  // an outer container can react.
  if (value() > min() && value() < max()) e.stopPropagation();
}

double ScrollBar::pointerAlong() const {
  const rt::Stage* s = stage();
  if (!s) return 0;
  return vertical() ? s->pointerY() : s->pointerX();
}

void ScrollBar::onTargetDown(rt::Event& e) {
  Component* t = target();
  // A press on the bar itself, which may lie within the target, must not start a content drag.
  if (!t || isInside(dynamic_cast<const rt::DisplayObject*>(e.target()), this)) return;
  // A glide cut short by this press would not reach its own last step, which gives the children
  // the pointer back.
  t->setMouseChildren(true);
  App::timer().clearTimer(Handler(this, &ScrollBar::glide));
  lastPos_ = pointerAlong();
  offset_ = 0;
  App::timer().doFrameLoop(1, Handler(this, &ScrollBar::followPointer), std::nullopt, true, lifeToken());
  listenStageUp(&ScrollBar::onDragRelease);
}

void ScrollBar::followPointer() {
  offset_ = pointerAlong() - lastPos_;
  // lastPos_ stays put for moves under one unit, so a slow drag adds up over frames until it
  // counts.
  if (std::abs(offset_) < 1) return;
  lastPos_ = pointerAlong();
  // The children stop taking the pointer, so the drag does not end as a tap on an item.
  if (Component* t = target()) t->setMouseChildren(false);
  // Content follows the pointer: moving from 100 to 90 gives an offset of -10 and raises the value
  // by 10.
  slider_->setValue(slider_->value() - offset_);
}

void ScrollBar::onDragRelease(rt::Event&) {
  stopStageUp();
  App::timer().clearTimer(Handler(this, &ScrollBar::followPointer));
  // The last frame's movement becomes the starting speed of the glide. A pointer at rest leaves
  // almost none, so the glide then ends on its first frame.
  offset_ = std::clamp(offset_, -kGlideLimit, kGlideLimit);
  App::timer().doFrameLoop(1, Handler(this, &ScrollBar::glide), std::nullopt, true, lifeToken());
}

void ScrollBar::glide() {
  // Decay comes before the move, so an offset of 10 scrolls 9.2 on the first frame.
  offset_ *= kGlideDecay;
  slider_->setValue(slider_->value() - offset_);
  if (std::abs(offset_) >= kGlideEnd) return;
  // The children take the pointer again only when the glide is over, also after a plain press
  // without a drag.
  if (Component* t = target()) t->setMouseChildren(true);
  App::timer().clearTimer(Handler(this, &ScrollBar::glide));
}

VScrollBar::VScrollBar() { setDirection("vertical"); }

}  // namespace ulvar
