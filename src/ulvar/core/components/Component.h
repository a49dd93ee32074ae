#pragma once
// The base of every control, box, list, window and list item: own size, whole-pixel position, deferred redraw.
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "ulvar/core/components/IComponent.h"
#include "ulvar/core/components/PropTable.h"
#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

class Component;
using ComponentPtr = std::shared_ptr<Component>;

class Component : public rt::Sprite, public IComponent {
public:
  Component();
  ~Component() override;

  /// Runs preinitialize, createChildren and initialize once, with the most derived versions in effect.
  /// make<T>() calls it; nothing else needs to.
  void construct();
  bool constructed() const { return constructed_; }

  /// The writable properties layouts and data may set, this class's and its bases'.
  static const PropTable& propertyTable();
  virtual const PropTable& properties() const { return propertyTable(); }
  /// Sets the named property from a value; false when the component has no such property.
  bool setProperty(const std::string& name, const rt::Value& value);

  bool backGroud() const { return backGroud_; }
  virtual void setBackGroud(bool v);
  bool isLimitView() const { return isLimitView_; }
  virtual void setIsLimitView(bool v);

  void callLater(const Handler& method, std::optional<Args> args = std::nullopt);
  void exeCallLater(const Handler& method);

  /// Dispatches a non-bubbling UIEvent, only when this very object listens for the type.
  void sendEvent(const std::string& type, const rt::Value& data = {});
  void setRemoveHandler(const Handler& method) { removeHandler_ = method; }
  const Handler& removeHandler() const { return removeHandler_; }
  /// Off its parent (when it has one), then the remove handler runs (also without a parent).
  virtual void removeFromContainer();
  void removeChildByName(const std::string& name);

  void setPosition(double x, double y);
  /// Stored cut toward zero; one "move" is sent per frame however often it changed.
  void setX(double v) override;
  void setY(double v) override;

  double width() const override;
  double height() const override;
  virtual double measureWidth() const;
  virtual double measureHeight() const;
  /// Multiplied by the kit's scale factor; a change queues changeSize.
  void setWidth(double w) override;
  void setHeight(double h) override;
  void setScaleX(double v) override;
  void setScaleY(double v) override;
  void setSize(double w, double h);
  void setScale(double v);
  double scale() const { return scaleX(); }

  bool disabled() const { return disabled_; }
  virtual void setDisabled(bool v);
  /// Remembers the wanted child touches and applies them (hides the runtime's non-virtual setter).
  void setMouseChildren(bool v);
  bool wantedMouseChildren() const { return mouseChildren_; }

  const rt::Value& tag() const { return tag_; }
  void setTag(const rt::Value& v) { tag_ = v; }
  void showBorder(uint32_t color = 0xFF0000);

  LayoutNode comXml() const override { return comXml_; }
  void setComXml(LayoutNode xml) override { comXml_ = xml; }

  const rt::Value& dataSource() const { return dataSource_; }
  virtual void setDataSource(const rt::Value& v);
  const rt::Value& toolTip() const { return toolTip_; }
  virtual void setToolTip(const rt::Value& v);

  /// On the stage with its own visible flag set (ancestors are not looked at).
  bool isShowing() const;

  /// The public free slot; lists keep each item view's data item here.
  rt::Value data;

  std::optional<double> setWidthValue() const { return width_; }
  std::optional<double> setHeightValue() const { return height_; }
  double contentWidth() const { return contentWidth_; }
  double contentHeight() const { return contentHeight_; }
  const rt::Rect& viewRect() const { return viewRect_; }

protected:
  virtual void preinitialize() {}
  virtual void createChildren() {}
  virtual void initialize() {}
  /// Run before the size is measured from the children.
  virtual void commitMeasure() {}
  /// The deferred size update; subclasses extend it and call the base.
  virtual void changeSize();
  virtual void changeView();
  virtual void onRollMouse(rt::MouseEvent& e);

  /// Keeps the value as the data source without applying it (subclasses that apply it their own way).
  void storeDataSource(const rt::Value& v) { dataSource_ = v; }
  /// Queues changeSize (once per frame).
  void invalidateSize();
  /// Runs a pending changeSize at once.
  void commitSize();
  /// A token that lives as long as the component; deferred calls of a destroyed component are dropped.
  rt::LifetimeRef lifeToken() const { return alive_; }

  std::optional<double> width_;
  std::optional<double> height_;
  double contentWidth_ = 0;
  double contentHeight_ = 0;
  rt::Rect viewRect_;

private:
  rt::Lifetime alive_;
  bool constructed_ = false;
  bool disabled_ = false;
  rt::ListenerId disabledTap_ = 0;
  bool mouseChildren_ = false;
  bool isLimitView_ = false;
  bool backGroud_ = false;
  bool rollListening_ = false;
  rt::Value tag_;
  rt::Value dataSource_;
  rt::Value toolTip_;
  LayoutNode comXml_;
  Handler removeHandler_;
};

/// Makes a component and runs its construction hooks before handing it over.
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_shared<T>(std::forward<A>(args)...);
  c->construct();
  return c;
}

/// The class of T as layouts and lists name it.
template <class T>
ComponentClass classOf(std::string name) {
  return {std::move(name), [] { return std::static_pointer_cast<Component>(make<T>()); }};
}

}  // namespace ulvar
