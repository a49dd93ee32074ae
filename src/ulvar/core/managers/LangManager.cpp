/*
 * Looks a code up once, then fills its numbered placeholders in index order on one working string.
 */
#include "ulvar/core/managers/LangManager.h"

namespace ulvar {

std::string LangManager::getLang(const std::string& code, const Args& values) const {
  std::string text = code;
  auto it = data.find(code);
  if (it != data.end() && !it->second.empty()) text = it->second;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string placeholder = "{" + std::to_string(i) + "}";
    // The search covers text already filled in, so a "{1}" inside values[0] can be taken by
    // values[1].
    auto at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), values[i].toString());
  }
  return text;
}

}  // namespace ulvar
