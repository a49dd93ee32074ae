/*
 * Runs a callback with its bound values placed before the call's own, and skips it when it is
 * empty or its owner's life has ended.
 */
#include "runtime/core/Handler.h"

namespace rt {

Handler::Handler(Method m, Args bound) : method(std::move(m)), identity_(Identity::unique()) { setArgs(std::move(bound)); }

void Handler::execute() const {
  if (!method || expired()) return;
  static const Args none;
  method(args ? *args : none);
}

void Handler::executeWith(const Args* data) const {
  if (!data) return execute();
  if (!method || expired()) return;
  if (!args) return method(*data);
  Args all = *args;
  all.insert(all.end(), data->begin(), data->end());
  method(all);
}

bool Handler::sameAs(const Handler& o) const {
  // Without identities there is nothing to compare, so only two handlers lacking a method match.
  if (identity_.empty() && o.identity_.empty()) return !method && !o.method;
  return identity_ == o.identity_;
}

}  // namespace rt
