#pragma once
// RFC 3986 percent-encoding in full, as query values are sent (and as secrets are looked for in traces).
#include <string>
#include <string_view>

namespace rt {

/// Every byte but letters, digits and "-._~" as %XX (upper-case hex unless lowerHex); a space as "+" when
/// plusForSpace (the form encoding some servers echo).
inline std::string percentEncode(std::string_view text, bool lowerHex = false, bool plusForSpace = false) {
  const char* hex = lowerHex ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ' && plusForSpace) {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace rt
