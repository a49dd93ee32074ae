#include "runtime/core/Identity.h"

#include <cxxabi.h>

#include <cstdlib>

namespace rt {

Identity Identity::unique() {
  static uint64_t next = 0;  // one thread
  Identity id;
  id.serial_ = ++next;
  return id;
}

std::string Identity::describe() const {
  if (!memberType_) return serial_ ? "a one-off function" : "an empty handler";
  int status = 0;
  char* name = abi::__cxa_demangle(memberType_->name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : memberType_->name();
  std::free(name);
  return out;
}

}  // namespace rt
