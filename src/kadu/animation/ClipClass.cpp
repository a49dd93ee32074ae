/*
 * Builds clip classes whose instances come from a class domain.
 */
#include "kadu/animation/ClipClass.h"

#include "runtime/assets/ClassDomain.h"

namespace tarvek::kadu {

ClipClass ClipClass::fromDomain(rt::ClassDomain& domain, const std::string& name) {
  // The domain is captured by reference and must outlive the maker; the name is looked up at each
  // call.
  return {name, [&domain, name] { return std::dynamic_pointer_cast<rt::TimelineClip>(domain.newInstance(name)); }};
}

}  // namespace tarvek::kadu
