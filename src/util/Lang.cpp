#include "util/Lang.h"

namespace tarvek {

std::string Lang::sprintf(std::string format, const std::vector<rt::Value>& values) {
  for (size_t k = 1; k <= values.size(); ++k) {
    std::string placeholder = "$<" + std::to_string(k) + ">";
    // The search covers values already inserted, so a placeholder carried in by one is filled in its turn.
    size_t at = format.find(placeholder);
    if (at != std::string::npos) format.replace(at, placeholder.size(), values[k - 1].toString());
  }
  return format;
}

}  // namespace tarvek
