/*
 * Cuts separated text into pieces and lays them, converted, over a copied list of defaults.
 */
#include "ulvar/core/utils/StringUtils.h"

#include "ulvar/core/utils/ObjectUtils.h"

namespace ulvar {

std::vector<std::string> StringUtils::split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    // Empty pieces are kept: "a,,b" gives three pieces, and an empty text gives one empty piece.
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::vector<rt::Value> StringUtils::fillArray(const std::vector<rt::Value>& defaults, const std::string& text,
                                              Kind kind) {
  std::vector<rt::Value> out;
  out.reserve(defaults.size());
  for (const rt::Value& v : defaults) out.push_back(ObjectUtils::deepCopy(v));
  // Without this return, the single empty piece of an empty text would replace the first default.
  if (text.empty()) return out;
  std::vector<std::string> pieces = split(text, ',');
  // The shorter list sets the end: defaults 4,4,4,4 with the text "2,3" as Integer give 2,3,4,4.
  for (size_t i = 0; i < out.size() && i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    if (p == "true") out[i] = true;
    else if (p == "false") out[i] = false;
    else if (kind == Kind::Integer) out[i] = rt::toInt32(rt::stringToNumber(p));
    else if (kind == Kind::Number) out[i] = rt::stringToNumber(p);
    else out[i] = p;
  }
  return out;
}

}  // namespace ulvar
