/*
 * Works byte by byte, which leaves multi-byte UTF-8 characters whole, since none of their bytes
 * equals an ASCII one.
 */
#include "runtime/text/Markup.h"

namespace rt {

std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace rt
