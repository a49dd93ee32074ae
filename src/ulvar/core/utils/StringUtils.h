#pragma once
// Parsing of the comma-separated style lists of layouts.
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace ulvar {

class StringUtils {
public:
  /// What each piece of a list is converted to; None keeps the piece as text.
  enum class Kind { None, Integer, Number };

  /// A deep copy of defaults whose first entries take the pieces of text split at ","
  /// ("true"/"false" become yes/no); extra pieces are ignored, missing ones keep their defaults.
  static std::vector<rt::Value> fillArray(const std::vector<rt::Value>& defaults, const std::string& text,
                                          Kind kind = Kind::None);
  static std::vector<std::string> split(const std::string& text, char sep);
};

}  // namespace ulvar
