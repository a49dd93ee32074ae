#pragma once
// Values fixed for the whole run: the design size, the page area and the first package preloaded.
#include <string>

namespace tarvek {

struct GlobalData {
  static constexpr int windowRealWidth = 640;
  static constexpr int windowRealHeight = 960;
  static constexpr int pageWindowWidth = 640;
  static constexpr int pageWindowHeight = 720;
  /// Design units to screen units; the battle multiplies its places by them.
  static constexpr double winScaleX = 1;
  static constexpr double winScaleY = 1;
  /// The package "loader", under the same path as the default resource group lists it.
  static inline const std::string preLoadFileLoaderUrl = "assets/loader.pkg";
};

}  // namespace tarvek
