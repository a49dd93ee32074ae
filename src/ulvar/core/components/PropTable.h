#pragma once
// The writable properties a component class offers to layouts and data, by name and kind, chained to its base.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/core/Value.h"

namespace ulvar {

class Component;

/// The kind an attribute's text is converted to before it is set.
enum class PropKind { Bool, Int, Real, Text, Open };

struct PropDef {
  std::string name;
  PropKind kind;
  std::function<void(Component&, const rt::Value&)> set;
};

namespace detail {
template <class P>
constexpr PropKind kindOf() {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, bool>) return PropKind::Bool;
  else if constexpr (std::is_integral_v<D>) return PropKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return PropKind::Real;
  else if constexpr (std::is_same_v<D, std::string>) return PropKind::Text;
  else {
    static_assert(std::is_same_v<D, rt::Value>, "a property takes bool, an integer, a real, text or a value");
    return PropKind::Open;
  }
}
template <class P>
std::remove_cvref_t<P> fromValue(const rt::Value& v) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, bool>) return v.toBoolean();
  else if constexpr (std::is_integral_v<D>) return static_cast<D>(v.toInt32());
  else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(v.toNumber());
  else if constexpr (std::is_same_v<D, std::string>) return v.toString();
  else return v;
}
}  // namespace detail

class PropTable {
public:
  PropTable(const PropTable* base, std::initializer_list<PropDef> own) : base_(base), own_(own) {}

  /// A property whose kind follows the setter's parameter: bool, integer, real, std::string or rt::Value.
  template <class C, class P>
  static PropDef prop(std::string name, void (C::*setter)(P)) {
    static_assert(std::is_base_of_v<Component, C>);
    return {std::move(name), detail::kindOf<P>(),
            [setter](Component& c, const rt::Value& v) { (static_cast<C&>(c).*setter)(detail::fromValue<P>(v)); }};
  }

  /// The class's own property of that name, else its bases'; null when none.
  const PropDef* find(std::string_view name) const {
    for (const PropTable* t = this; t; t = t->base_)
      for (const PropDef& p : t->own_)
        if (p.name == name) return &p;
    return nullptr;
  }
  const PropTable* base() const { return base_; }
  const std::vector<PropDef>& own() const { return own_; }

private:
  const PropTable* base_;
  std::vector<PropDef> own_;
};

}  // namespace ulvar
