/*
 * Gives display objects named properties, deferred updates and a size model. Data records reach
 * the setters through the property table, and setters that affect size queue changeSize, which
 * redraws the touch area, refreshes the clipping rectangle and announces RESIZE. Sizes are stored
 * multiplied by the kit's scale, while width() and height() fall back from the explicit size to
 * the content size and then to measuring the children. Asking for a measured size first commits
 * pending content.
 */
#include "ulvar/core/components/Component.h"

#include <algorithm>
#include <climits>

#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/RenderManager.h"
#include "ulvar/core/utils/ObjectUtils.h"

namespace ulvar {

Component::Component() {
  // A plain component's children take no touches, and nothing takes tab focus.
  setMouseChildren(false);
  setTabEnabled(false);
}

Component::~Component() = default;

void Component::construct() {
  if (constructed_) return;
  // The flag is set before the hooks run, so a call made from inside one of them does not build
  // the component twice.
  constructed_ = true;
  preinitialize();
  createChildren();
  initialize();
}

const PropTable& Component::propertyTable() {
  // This table is the root, hence the null parent; derived tables name their base table as parent.
  // Data must use the keys exactly as spelled here.
  static const PropTable table(nullptr, {
      PropTable::prop("x", &Component::setX),
      PropTable::prop("y", &Component::setY),
      PropTable::prop("width", &Component::setWidth),
      PropTable::prop("height", &Component::setHeight),
      PropTable::prop("scaleX", &Component::setScaleX),
      PropTable::prop("scaleY", &Component::setScaleY),
      PropTable::prop("scale", &Component::setScale),
      PropTable::prop("disabled", &Component::setDisabled),
      PropTable::prop("isLimitView", &Component::setIsLimitView),
      PropTable::prop("backGroud", &Component::setBackGroud),
      PropTable::prop("mouseChildren", &Component::setMouseChildren),
      PropTable::prop("tag", &Component::setTag),
      PropTable::prop("toolTip", &Component::setToolTip),
      // Display properties of the sprite underneath.
      {"name", PropKind::Text, [](Component& c, const rt::Value& v) { c.setName(v.toString()); }},
      {"visible", PropKind::Bool, [](Component& c, const rt::Value& v) { c.setVisible(v.toBoolean()); }},
      {"mouseEnabled", PropKind::Bool, [](Component& c, const rt::Value& v) { c.setMouseEnabled(v.toBoolean()); }},
      {"rotation", PropKind::Real, [](Component& c, const rt::Value& v) { c.setRotation(v.toNumber()); }},
      {"buttonMode", PropKind::Bool, [](Component& c, const rt::Value& v) { c.setButtonMode(v.toBoolean()); }},
      {"alpha", PropKind::Real, [](Component& c, const rt::Value& v) { c.setAlpha(v.toNumber()); }},
  });
  return table;
}

bool Component::setProperty(const std::string& name, const rt::Value& value) {
  // properties() is virtual, so the lookup starts in the table of the actual class. An unknown
  // name changes nothing and returns false.
  const PropDef* p = properties().find(name);
  if (!p) return false;
  p->set(*this, value);
  return true;
}

void Component::setBackGroud(bool v) {
  backGroud_ = v;
  invalidateSize();
}

void Component::setIsLimitView(bool v) {
  isLimitView_ = v;
  // This applies at once with the rectangle of the last changeSize; a resize still pending brings
  // it up to date later.
  changeView();
}

void Component::callLater(const Handler& method, std::optional<Args> args) {
  // The life token goes along so that a queued call can be told apart from one whose component is
  // gone.
  App::render().callLater(method, std::move(args), alive_);
}

void Component::exeCallLater(const Handler& method) { App::render().exeCallLater(method); }

void Component::invalidateSize() { callLater(Handler(this, &Component::changeSize)); }

void Component::commitSize() { exeCallLater(Handler(this, &Component::changeSize)); }

void Component::sendEvent(const std::string& type, const rt::Value& payload) {
  if (!hasEventListener(type)) return;
  UIEvent e(type, payload);
  dispatchEvent(e);
}

void Component::removeFromContainer() {
  // The member handler below is read after the removal, so the object must live until then. Unlike
  // shared_from_this, this lock gives null rather than throwing when no shared pointer owns the
  // component.
  auto keep = weak_from_this().lock();  // the parent may hold the last reference
  if (rt::Container* p = parent()) p->removeChild(this);
  if (removeHandler_) removeHandler_.execute();
}

void Component::removeChildByName(const std::string& name) {
  if (auto child = getChildByName(name)) removeChild(child.get());
}

void Component::setPosition(double x, double y) {
  setX(x);
  setY(y);
}

void Component::setX(double v) {
  // Positions are cut to whole pixels towards zero, so 10.7 becomes 10 and -10.7 becomes -10. MOVE
  // is deferred, so its listeners see both coordinates after a setPosition.
  rt::Sprite::setX(rt::toInt32(v));
  callLater(Handler(this, &Component::sendEvent), Args{UIEvent::MOVE});
}

void Component::setY(double v) {
  rt::Sprite::setY(rt::toInt32(v));
  callLater(Handler(this, &Component::sendEvent), Args{UIEvent::MOVE});
}

double Component::width() const {
  // An explicit width of 0 counts and stops the search here, whereas a content width of 0 means
  // there is none and leads to measuring.
  if (width_) return rt::toInt32(*width_);
  if (contentWidth_ != 0) return rt::toInt32(contentWidth_);
  return measureWidth();
}

double Component::height() const {
  if (height_) return rt::toInt32(*height_);
  if (contentHeight_ != 0) return rt::toInt32(contentHeight_);
  return measureHeight();
}

double Component::measureWidth() const {
  // Pending content has to be built before the children are measured, which is why a const method
  // casts the const away.
  const_cast<Component*>(this)->commitMeasure();
  double max = 0;
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const rt::DisplayObject& c = **it;
    // A visible child at x 10, 50 wide and scaled by 2, reaches to 110. As the maximum starts at
    // 0, children wholly left of the origin add nothing.
    if (c.visible()) max = std::max(c.x() + c.width() * c.scaleX(), max);
  }
  return rt::toInt32(max);
}

double Component::measureHeight() const {
  const_cast<Component*>(this)->commitMeasure();
  double max = 0;
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const rt::DisplayObject& c = **it;
    if (c.visible()) max = std::max(c.y() + c.height() * c.scaleY(), max);
  }
  return rt::toInt32(max);
}

void Component::setWidth(double w) {
  // The stored value is the scaled one, so the comparison comes after the multiplication. Feeding
  // width() back in would scale twice: at a scale of 2, 100 is stored as 200, and passing 200
  // would store 400.
  w *= MConfig::scaleX;
  if (width_ && *width_ == w) return;
  width_ = w;
  invalidateSize();
}

void Component::setHeight(double h) {
  h *= MConfig::scaleY;
  if (height_ && *height_ == h) return;
  height_ = h;
  invalidateSize();
}

void Component::setScaleX(double v) {
  rt::Sprite::setScaleX(v);
  // width() leaves out the component's own scale, so the queued changeSize finds the same size but
  // still sends RESIZE to the listeners.
  invalidateSize();
}

void Component::setScaleY(double v) {
  rt::Sprite::setScaleY(v);
  invalidateSize();
}

void Component::setSize(double w, double h) {
  setWidth(w);
  setHeight(h);
}

void Component::setScale(double v) {
  setScaleX(v);
  setScaleY(v);
}

void Component::changeSize() {
  // This clears everything drawn on the component's own graphics, including the previous touch
  // rectangle, which would otherwise remain after shrinking.
  graphics().clear();
  const double w = width(), h = height();
  if (backGroud_) {
    // Invisible, but the whole rectangle takes touches, also where no child is drawn.
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
  }
  // The rectangle must be stored before changeView reads it, and RESIZE goes last so that
  // listeners find size and clipping settled.
  viewRect_ = {0, 0, w, h};
  changeView();
  sendEvent(UIEvent::RESIZE);
}

void Component::changeView() {
  if (isLimitView_) setScrollRect(viewRect_);
  else setScrollRect(std::nullopt);
}

void Component::setDisabled(bool v) {
  if (v == disabled_) return;
  disabled_ = v;
  // A disabled control still takes its tap, so the tap never falls through to what lies under it, and
  // nothing hears it; presses and drags still reach the containers above it.
  rt::Sprite::setMouseChildren(v ? false : mouseChildren_);
  if (v) {
    // The highest priority puts this listener ahead of ones with a lower priority. The returned id
    // is kept because a lambda can't be named again for removal, and 0 means none is installed.
    disabledTap_ = addEventListener(
        rt::MouseEvent::CLICK, [](rt::Event& e) { e.stopImmediatePropagation(); }, false, INT_MAX);
  } else if (disabledTap_) {
    removeEventListener(rt::MouseEvent::CLICK, disabledTap_);
    disabledTap_ = 0;
  }
  ObjectUtils::gray(*this, v);
}

void Component::setMouseChildren(bool v) {
  mouseChildren_ = v;
  rt::Sprite::setMouseChildren(v);
}

void Component::showBorder(uint32_t color) {
  // An earlier border goes first, so repeated calls do not pile up. The new one is drawn once at
  // the current size and does not follow later resizes.
  removeChildByName("border");
  auto border = std::make_shared<rt::Shape>();
  border->setName("border");
  border->graphics().lineStyle(1, color);
  border->graphics().drawRect(0, 0, width(), height());
  addChild(border);
}

void Component::setDataSource(const rt::Value& v) {
  dataSource_ = v;
  if (auto o = v.asObject()) {
    // A copy of the members: a setter may hand the same record on.
    auto members = o->members.items();
    // The result of setProperty is ignored, so unknown keys are skipped. A value that is no record
    // is only stored.
    for (const auto& [key, value] : members) setProperty(key, value);
  }
}

namespace {
bool nonEmpty(const rt::Value& v) {
  if (v.isNullish()) return false;
  if (v.isString()) return !v.str().empty();
  // Other kinds count as content, so the number 0 and false are still valid tips.
  return true;
}
}  // namespace

void Component::setToolTip(const rt::Value& v) {
  // The kind is compared as well, so going from the number 5 to the text "5" counts as a change.
  if (v == toolTip_ && v.kind() == toolTip_.kind()) return;
  toolTip_ = v;
  const bool want = nonEmpty(v);
  // Listeners change only when the need for them does. Replacing one tip with another keeps them,
  // since the roll handler reads the tip when it fires.
  if (want && !rollListening_) {
    addEventListener(rt::MouseEvent::ROLL_OVER, this, &Component::onRollMouse);
    addEventListener(rt::MouseEvent::ROLL_OUT, this, &Component::onRollMouse);
  } else if (!want && rollListening_) {
    removeEventListener(rt::MouseEvent::ROLL_OVER, this, &Component::onRollMouse);
    removeEventListener(rt::MouseEvent::ROLL_OUT, this, &Component::onRollMouse);
  }
  rollListening_ = want;
}

void Component::onRollMouse(rt::MouseEvent& e) {
  const bool over = e.type() == rt::MouseEvent::ROLL_OVER;
  UIEvent tip(over ? UIEvent::SHOW_TIP : UIEvent::HIDE_TIP, toolTip_, true);
  // This skips sendEvent, which would drop the event when the component itself has no listener for
  // it.
  dispatchEvent(tip);
}

// Only the component's own visible flag is read, so a hidden ancestor does not make this false.
bool Component::isShowing() const { return stage() != nullptr && visible(); }

}  // namespace ulvar
