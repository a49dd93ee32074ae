/*
 * Numbers one-off callbacks, and hashes and names identities of both kinds.
 */
#include "runtime/core/Identity.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>

namespace rt {

Identity Identity::unique() {
  static uint64_t next = 0;  // one thread
  Identity id;
  // Counts from 1, because serial 0 marks an identity that has none.
  id.serial_ = ++next;
  return id;
}

size_t Identity::hash() const {
  // Same precedence as ==: a serial decides alone, so equal identities hash alike.
  if (serial_) return std::hash<uint64_t>()(serial_);
  if (!memberType_) return 0;
  size_t h = std::hash<const void*>()(object_) ^ (memberType_->hash_code() * 31);
  for (unsigned char b : member_) h = h * 131 + b;
  return h;
}

std::string Identity::describe() const {
  if (!memberType_) return serial_ ? "a one-off function" : "an empty handler";
  int status = 0;
  char* name = abi::__cxa_demangle(memberType_->name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : memberType_->name();
  // The demangled name is allocated with malloc and belongs to the caller; freeing null is
  // harmless.
  std::free(name);
  return out;
}

}  // namespace rt
