#pragma once
// The kit's layout view and the layout builder: turns a layout element tree into a component tree.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ulvar/core/components/Container.h"

namespace ulvar {

class View;

/// One `var` field of a generated view: binds the field to a built control; false when the class does not fit.
struct VarDef {
  const char* name;
  bool (*bind)(View& view, Component* control);
};
using VarTable = std::vector<VarDef>;

/// Sets a var field to the control when it is of the field's class (else the field is left empty).
template <class F>
bool bindVar(F*& field, Component* control) {
  field = dynamic_cast<F*>(control);
  return field != nullptr || control == nullptr;
}

class View : public Container {
public:
  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// Tag → component class; the kit's tags from the start, the game's after App's start-up.
  static std::map<std::string, ComponentClass>& uiClassMap();
  /// Class path → generated view class; filled by the generated views before they build.
  static std::map<std::string, ComponentClass>& viewClassMap();
  /// Layout path → layout; empty unless a packed layout file is configured.
  static std::map<std::string, LayoutNode>& xmlMap();

  static void registerComponent(const std::string& tag, const ComponentClass& cls);
  template <class T>
  static void registerComponent(const std::string& tag) {
    registerComponent(tag, classOf<T>(tag));
  }
  template <class T>
  static void registerView(const std::string& classPath) {
    viewClassMap()[classPath] = classOf<T>(classPath);
  }

  /// Builds one element into component (made from the element when null); var fields bind on view.
  /// An element whose class is unknown is reported and built as a plain Box.
  static ComponentPtr createComp(LayoutNode element, Component* component = nullptr, View* view = nullptr);

  /// Parses a layout text once and keeps it for the run; the name appears in the builder's reports.
  static LayoutNode parseLayout(const std::string& name, const std::string& text);
  /// The name a layout was parsed under (its class path), or "layout" when unknown.
  static std::string layoutName(LayoutNode element);

  /// The var fields of this view by name; generated views override it.
  virtual const VarTable* varTable() const { return nullptr; }
  /// The layout this view was built from.
  LayoutNode layout() const { return layout_; }

  /// Runs createView with the layout held under the path, when there is one.
  void loadUI(const std::string& path);
  /// Builds the component again from its element (this view when null), binding the var fields to the new
  /// controls, and hands back the data it had.
  void reCreate(Component* component = nullptr);

protected:
  void createView(LayoutNode layout);

private:
  /// The class an element names; a reported Box for an unknown one.
  static ComponentClass classFor(LayoutNode element);
  static void applyAttributes(LayoutNode element, Component& comp, View* view);

  LayoutNode layout_;
  // The controls the var fields point at, held by the view: one taken off its parent stays valid for the
  // view's code, which puts it back later (birds, glows). A rebuild replaces them by name.
  std::map<std::string, ComponentPtr, std::less<>> vars_;
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace ulvar
