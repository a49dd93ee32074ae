#pragma once
#include <string>

#include "util/NumUtils.h"

namespace tarvek {

/// A shown value cut toward zero; a value not given yet (NaN) shows 0, and nothing out of range is converted.
inline std::string wholeText(double v) { return std::to_string(NumUtils::wholeNumber(v)); }

}  // namespace tarvek
