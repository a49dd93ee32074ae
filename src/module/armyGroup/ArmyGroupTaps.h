#pragma once
// What every part of the corps controller wires and sends the same way.
#include <string>
#include <vector>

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

}  // namespace tarvek::armyGroup
