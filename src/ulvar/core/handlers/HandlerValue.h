#pragma once
// A Handler carried inside a value (tooltips, list data and other open slots).
#include <memory>

#include "runtime/core/Value.h"
#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

class HandlerValue : public rt::Native {
public:
  explicit HandlerValue(Handler h) : handler(std::move(h)) {}
  Handler handler;

  static rt::Value wrap(Handler h) { return rt::Value(std::make_shared<HandlerValue>(std::move(h))); }
  /// The handler a value carries, or null.
  static const Handler* of(const rt::Value& v) {
    auto n = v.as<HandlerValue>();
    return n ? &n->handler : nullptr;
  }
};

}  // namespace ulvar
