#pragma once
// The root class of the font package "embed": it names the font class every text draws with.
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"

namespace rt {
class ClassDomain;
}

namespace ulvar {

class embed : public rt::Sprite {
public:
  /// The face the layouts name.
  static constexpr const char* kFace = "Microsoft YaHei";

  /// The font class of that face, as the package's root object names it.
  std::string MyFont;

  /// The package's root object "embed" from the domain; null when no loaded package defines it.
  static std::shared_ptr<embed> create(const rt::ClassDomain& domain);
  /// Registers MyFont with the runtime's fonts under its face; false, with a log line, when that fails.
  bool registerFont(const rt::ClassDomain& domain) const;
};

}  // namespace ulvar
