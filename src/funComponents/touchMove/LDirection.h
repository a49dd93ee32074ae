#pragma once
// The two axis names of touch motion; any other text selects no axis.
#include <string>

namespace ulvar {

struct LDirection {
  static constexpr const char* HORIZONTAL = "horizontal";
  static constexpr const char* VERTICAL = "vertical";
  static bool isHorizontal(const std::string& d) { return d == HORIZONTAL; }
  static bool isVertical(const std::string& d) { return d == VERTICAL; }
};

}  // namespace ulvar
