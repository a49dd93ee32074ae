#pragma once
// The characters an input field accepts: "0-9", ranges, "^" to exclude what follows, "\" escapes.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class RestrictPattern {
public:
  /// "A-Z^Q": capitals except Q; "^0-9": anything but digits; "\-" is a hyphen. An empty pattern accepts nothing.
  explicit RestrictPattern(std::string_view pattern);
  bool allows(char32_t c) const;
  /// The characters of a UTF-8 text that the pattern accepts.
  std::string filter(std::string_view utf8) const;
  const std::string& pattern() const { return pattern_; }

private:
  struct Range {
    char32_t lo, hi;
    bool include;
  };
  std::string pattern_;
  std::vector<Range> ranges_;
  bool startsAllowed_ = false;
};

}  // namespace rt
