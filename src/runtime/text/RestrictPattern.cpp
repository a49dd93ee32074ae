/*
 * Turns a restrict pattern into an ordered list of code point ranges that either include or
 * exclude. A character is tested against the whole list, and the last range that holds it decides.
 * Filtering copies the accepted characters as their original bytes.
 */
#include "runtime/text/RestrictPattern.h"

#include "runtime/text/Utf16.h"

namespace rt {

RestrictPattern::RestrictPattern(std::string_view pattern) : pattern_(pattern) {
  // The flag keeps an escaped "^" or "-" literal in the second pass.
  std::vector<std::pair<char32_t, bool>> chars;  // code point, escaped
  for (size_t pos = 0; pos < pattern.size();) {
    char32_t c = utf16::decode(pattern, pos);
    if (c == '\\' && pos < pattern.size()) chars.emplace_back(utf16::decode(pattern, pos), true);
    else chars.emplace_back(c, false);
  }
  bool include = true;
  for (size_t i = 0; i < chars.size(); ++i) {
    auto [c, escaped] = chars[i];
    if (c == '^' && !escaped) {
      // A leading "^" means everything is accepted except what follows.
      if (i == 0) startsAllowed_ = true;
      include = !include;
      continue;
    }
    char32_t lo = c, hi = c;
    if (i + 2 < chars.size() && chars[i + 1].first == '-' && !chars[i + 1].second) {
      hi = chars[i + 2].first;
      i += 2;
      if (hi < lo) std::swap(lo, hi);
    }
    ranges_.push_back({lo, hi, include});
  }
}

bool RestrictPattern::allows(char32_t c) const {
  // For "A-Z^Q", Q sets ok to true in the first range and to false in the second, so it is
  // refused.
  bool ok = startsAllowed_;
  for (auto& r : ranges_)
    if (c >= r.lo && c <= r.hi) ok = r.include;
  return ok;
}

std::string RestrictPattern::filter(std::string_view s) const {
  std::string out;
  for (size_t pos = 0; pos < s.size();) {
    size_t start = pos;
    char32_t c = utf16::decode(s, pos);
    if (allows(c)) out.append(s.substr(start, pos - start));
  }
  return out;
}

}  // namespace rt
