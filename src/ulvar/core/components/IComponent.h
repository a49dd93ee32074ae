#pragma once
// Marker interfaces of the kit's components, and the layout element type.
#include <pugixml.hpp>

#include <memory>
#include <string>

#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

class Component;

/// One element of a layout; documents are kept alive for the whole run.
using LayoutNode = pugi::xml_node;

/// A component class as layouts name it: a maker of instances without arguments.
struct ComponentClass {
  std::string name;
  std::shared_ptr<Component> (*make)() = nullptr;
  explicit operator bool() const { return make != nullptr; }
  bool operator==(const ComponentClass& o) const { return make == o.make; }
};

class IComponent {
public:
  virtual ~IComponent() = default;
  virtual LayoutNode comXml() const = 0;
  virtual void setComXml(LayoutNode xml) = 0;
};

class IBox {
public:
  virtual ~IBox() = default;
};

/// A data list: the layout builder hands it the description of its items from the "render" child.
class IList {
public:
  virtual ~IList() = default;
  virtual void setItemRender(const ComponentClass& cls) = 0;
  virtual void setItemXml(LayoutNode xml) = 0;
  virtual void setItemScale(double scale) = 0;
};

class ISelect {
public:
  virtual ~ISelect() = default;
  virtual bool selected() const = 0;
  virtual void setSelected(bool v) = 0;
  virtual const Handler& clickHandler() const = 0;
  virtual void setClickHandler(const Handler& h) = 0;
};

/// Collects its children once they are built and configured (the builder calls it last).
class IItem {
public:
  virtual ~IItem() = default;
  virtual void initItems() = 0;
};

class IClip {
public:
  virtual ~IClip() = default;
  virtual bool autoPlay() const = 0;
  virtual void setAutoPlay(bool v) = 0;
};

}  // namespace ulvar
