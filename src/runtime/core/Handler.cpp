#include "runtime/core/Handler.h"

#include <cxxabi.h>

#include <cstdlib>

namespace rt {

Handler::Handler(Method m, Args bound) : method(std::move(m)), token_(std::make_shared<int>(0)) { setArgs(std::move(bound)); }

void Handler::execute() const {
  if (!method) return;
  static const Args none;
  method(args ? *args : none);
}

void Handler::executeWith(const Args* data) const {
  if (!data) return execute();
  if (!method) return;
  if (!args) return method(*data);
  Args all = *args;
  all.insert(all.end(), data->begin(), data->end());
  method(all);
}

bool Handler::sameAs(const Handler& o) const {
  if (token_ || o.token_) return token_ == o.token_;
  if (memberType_ || o.memberType_)
    return object_ == o.object_ && memberType_ == o.memberType_ && member_ == o.member_;
  return !method && !o.method;
}

std::string Handler::describe() const {
  if (!memberType_) return method ? "a one-off function" : "an empty handler";
  int status = 0;
  char* name = abi::__cxa_demangle(memberType_->name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : memberType_->name();
  std::free(name);
  return out;
}

}  // namespace rt
