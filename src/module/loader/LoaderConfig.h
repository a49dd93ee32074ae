#pragma once
// Where the asset packages lie, relative to the asset roots.
#include <string>
#include <string_view>

namespace tarvek {

struct LoaderConfig {
  /// "assets/<base name>.pkg".
  static std::string packageUrl(std::string_view baseName) { return "assets/" + std::string(baseName) + ".pkg"; }
};

}  // namespace tarvek
