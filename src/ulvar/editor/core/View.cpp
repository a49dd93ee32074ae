/*
 * Parses layout texts and builds component trees from them. A view passes its layout to
 * createView, which runs createComp on the view itself; createComp recurses through the child
 * elements, then applies attributes, lets item holders set up and scales the position. classFor
 * picks each class from the registered maps, and the view is handed down the recursion so that var
 * attributes at any depth bind to its fields. Parsed documents stay in one store for the run,
 * because the layout nodes only point into them.
 */
#include "ulvar/editor/core/View.h"

#include <cstring>

#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/managers/LogManager.h"
#include "ulvar/editor/core/LayoutTags.h"

namespace ulvar {

namespace {

// The documents are held by pointer, so their addresses stay the same while the map grows. Nodes
// handed out and the keys of names depend on that.
struct LayoutStore {
  std::map<std::string, std::unique_ptr<pugi::xml_document>> byName;
  std::map<const void*, std::string> names;  // document node → name
};

LayoutStore& layouts() {
  static LayoutStore store;
  return store;
}

/// Text of an attribute as the value handed to a property of that kind.
rt::Value convert(const char* text, PropKind kind) {
  // These two words are tested before the kind, so even a Text property receives a yes/no value
  // for "true". Otherwise the kind decides: "12.7" gives 12.7 for Real and 12 for Int.
  if (std::strcmp(text, "true") == 0) return true;
  if (std::strcmp(text, "false") == 0) return false;
  switch (kind) {
    case PropKind::Real: return rt::stringToNumber(text);
    case PropKind::Int: return rt::toInt32(rt::stringToNumber(text));
    case PropKind::Bool:
    case PropKind::Text:
    case PropKind::Open: break;
  }
  return std::string(text);
}

// Such a child is the pattern for a list's items and is not built as a child itself. Under a
// parent that is no list, an element named "render" is built normally.
bool isRenderChild(LayoutNode child, Component& parent) {
  return std::strcmp(child.attribute("name").value(), "render") == 0 && dynamic_cast<IList*>(&parent) != nullptr;
}

}  // namespace

const PropTable& View::propertyTable() {
  static const PropTable table(&Container::propertyTable(), {});
  return table;
}

std::map<std::string, ComponentClass>& View::uiClassMap() {
  static std::map<std::string, ComponentClass> map = kitTags();
  return map;
}

// The map is created on first use, so views can register even before main runs.
std::map<std::string, ComponentClass>& View::viewClassMap() {
  static std::map<std::string, ComponentClass> map;
  return map;
}

std::map<std::string, LayoutNode>& View::xmlMap() {
  static std::map<std::string, LayoutNode> map;
  return map;
}

// A tag registered again replaces the earlier class; components already built keep theirs.
void View::registerComponent(const std::string& tag, const ComponentClass& cls) { uiClassMap()[tag] = cls; }

LayoutNode View::parseLayout(const std::string& name, const std::string& text) {
  // The name alone is the key: a second call with the same name returns the first document and
  // does not look at its text.
  LayoutStore& store = layouts();
  auto it = store.byName.find(name);
  if (it == store.byName.end()) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size());
    if (!r) App::log().error("layout " + name + ": " + r.description() + " at offset " + std::to_string(r.offset));
    store.names[doc->internal_object()] = name;
    // The document is stored even when parsing failed, so the error is logged once per name.
    it = store.byName.emplace(name, std::move(doc)).first;
  }
  return it->second->document_element();
}

std::string View::layoutName(LayoutNode element) {
  auto& names = layouts().names;
  auto it = names.find(element.root().internal_object());
  return it == names.end() ? "layout" : it->second;
}

ComponentClass View::classFor(LayoutNode element) {
  // Every element whose class is unknown, a list's render child too, is built as a Box, and reported.
  static const ComponentClass fallback = classOf<Box>("Box");
  // A runtime attribute takes precedence over the tag; when its class is missing, the tag is not
  // tried.
  const std::string runtime = element.attribute("runtime").value();
  if (!runtime.empty()) {
    auto it = viewClassMap().find(runtime);
    if (it != viewClassMap().end() && it->second) return it->second;
    App::log().error("layout " + layoutName(element) + ": element " + element.name() + " names the runtime class \"" +
                     runtime + "\" that no view registered; a Box is built in its place");
    return fallback;
  }
  auto it = uiClassMap().find(element.name());
  if (it != uiClassMap().end() && it->second) return it->second;
  App::log().error("layout " + layoutName(element) + ": unknown tag " + element.name() +
                   "; a Box is built in its place");
  return fallback;
}

ComponentPtr View::createComp(LayoutNode element, Component* component, View* view) {
  ComponentPtr made;
  if (!component) {
    made = classFor(element).make();
    component = made.get();
  } else {
    // The lock gives null when no shared pointer owns the component yet, for example while it is
    // being constructed, where shared_from_this would throw. The build goes on, and only the
    // returned pointer is empty.
    made = std::dynamic_pointer_cast<Component>(component->weak_from_this().lock());
  }
  if (!element) return made;
  component->setComXml(element);

  for (LayoutNode child = element.first_child(); child; child = child.next_sibling()) {
    // Comments and text between the elements are skipped.
    if (child.type() != pugi::node_element) continue;
    if (isRenderChild(child, *component)) {
      auto* list = dynamic_cast<IList*>(component);
      list->setItemRender(classFor(child));
      list->setItemXml(child);
      const char* scale = child.attribute("scale").value();
      list->setItemScale(*scale ? rt::stringToNumber(scale) : 1.0);
      continue;
    }
    ComponentPtr built = createComp(child, nullptr, view);
    component->addChild(built);
  }

  // Runs after the children are in place, so property setters act on a filled component.
  applyAttributes(element, *component, view);

  if (auto* item = dynamic_cast<IItem*>(component)) item->initItems();

  // Comes after the attributes, which set x and y in layout units. The result is cut to a whole
  // number: x = 15 at a scale of 1.5 gives 22.
  component->setX(rt::toInt32(component->x() * MConfig::scaleX));
  component->setY(rt::toInt32(component->y() * MConfig::scaleY));
  return made;
}

void View::applyAttributes(LayoutNode element, Component& comp, View* view) {
  for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
    const char* name = attr.name();
    if (std::strcmp(name, "var") == 0) {
      const VarTable* vars = view ? view->varTable() : nullptr;
      if (!vars) continue;
      for (const VarDef& v : *vars) {
        if (std::strcmp(v.name, attr.value()) != 0) continue;
        // A control that fits is also held in vars_. The view itself is left out, since a view
        // owning itself would keep itself alive for good.
        if (!v.bind(*view, &comp))
          App::log().error("layout " + layoutName(element) + ": var " + v.name + " does not fit the " +
                           element.name() + " built for it");
        else if (&comp != view)
          view->vars_[v.name] = std::dynamic_pointer_cast<Component>(comp.shared_from_this());
        break;
      }
      continue;
    }
    if (std::strcmp(name, "runtime") == 0) continue;
    const PropDef* p = comp.properties().find(name);
    if (!p) continue;  // attributes that name no property are ignored
    p->set(comp, convert(attr.value(), p->kind));
  }
}

void View::createView(LayoutNode layout) {
  layout_ = layout;
  createComp(layout, this, this);
}

void View::loadUI(const std::string& path) {
  auto it = xmlMap().find(path);
  if (it != xmlMap().end()) createView(it->second);
}

void View::reCreate(Component* component) {
  Component* c = component ? component : this;
  // The data is taken before the children go and set again once the new ones exist to receive it.
  // Removing the old children first keeps the rebuilt ones from being added beside them.
  rt::Value kept = c->dataSource();
  if (auto* box = dynamic_cast<Box*>(c)) box->removeAll();
  createComp(c->comXml(), c, this);
  c->setDataSource(kept);
}

}  // namespace ulvar
