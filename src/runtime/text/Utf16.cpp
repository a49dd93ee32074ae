/*
 * Walks UTF-8 text one character at a time and translates between byte offsets and UTF-16 unit
 * counts. The counting functions and slice all rest on decode, so they agree that a broken byte
 * counts as one unit. Nothing is cached: a lookup scans from the start of the string.
 */
#include "runtime/text/Utf16.h"

namespace rt::utf16 {

char32_t decode(std::string_view s, size_t& pos) {
  auto b = static_cast<unsigned char>(s[pos]);
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || pos + n > s.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t i = 1; i < n; ++i) {
    auto cb = static_cast<unsigned char>(s[pos + i]);
    if ((cb >> 6) != 2) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh.
      ++pos;
      return 0xFFFD;
    }
    // Adds six bits per byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (cb & 0x3F);
  }
  pos += n;
  return c;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t length(std::string_view s) {
  size_t n = 0;
  for (size_t pos = 0; pos < s.size();) n += decode(s, pos) >= 0x10000 ? 2 : 1;
  return n;
}

size_t byteOffset(std::string_view s, size_t index) {
  size_t units = 0, pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    size_t w = decode(s, pos) >= 0x10000 ? 2 : 1;
    // An index on the second unit of a pair yields the pair's start: for "a" and an emoji, index 2
    // gives byte 1.
    if (units + w > index) return start;
    units += w;
  }
  return s.size();
}

size_t unitIndex(std::string_view s, size_t offset) {
  size_t units = 0, pos = 0;
  while (pos < s.size()) {
    size_t w = decode(s, pos) >= 0x10000 ? 2 : 1;
    if (offset < pos) return units;
    units += w;
  }
  return units;
}

std::string slice(std::string_view s, size_t begin, size_t end) {
  size_t b = byteOffset(s, begin);
  size_t e = end == std::string::npos ? s.size() : byteOffset(s, end);
  // A reversed range gives an empty string.
  if (e < b) e = b;
  return std::string(s.substr(b, e - b));
}

}  // namespace rt::utf16
