#pragma once
#include <functional>
#include <string>

#include "runtime/display/TimelineClip.h"

namespace rt {
class ClassDomain;
}

namespace tarvek::kadu {

/// A clip class: a named maker of frame-by-frame clips (an effect package's exported animation).
struct ClipClass {
  std::string name;
  std::function<rt::TimelineClipPtr()> make;

  /// The animation class of that name in a domain; its instances are null while the name is undefined.
  static ClipClass fromDomain(rt::ClassDomain& domain, const std::string& name);

  /// An instance of the class, or null.
  rt::TimelineClipPtr newInstance() const { return make ? make() : nullptr; }
  bool operator==(const ClipClass& o) const { return name == o.name; }
};

}  // namespace tarvek::kadu
