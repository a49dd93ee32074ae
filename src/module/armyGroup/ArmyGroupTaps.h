#pragma once
// What every part of the corps controller wires and sends the same way.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extendComponents/UList.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek::armyGroup {

/// {names: [...]}, as the corps commands and 104 take names.
inline rt::Value namesArgument(const std::vector<std::string>& names) {
  rt::Value list = rt::Value::array();
  for (const auto& n : names) list.push(n);
  return rt::Value::object({{"names", list}});
}

/// A tap on the control runs fn while the owner lives.
template <class Button, class Fn>
void onTap(Button* button, const rt::LifetimeRef& life, Fn fn) {
  button->addEventListener(rt::MouseEvent::CLICK, life, [fn](rt::Event&) { fn(); });
}

/// The row a list click landed on and the value it shows; nulls when the click has no such row.
template <class Row, class Vo>
std::pair<Row*, std::shared_ptr<Vo>> clickedRow(const ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return {nullptr, nullptr};
  auto* row = dynamic_cast<Row*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.template as<Vo>();
  if (!row || !vo) return {nullptr, nullptr};
  return {row, vo};
}

}  // namespace tarvek::armyGroup
