#pragma once
// Shared by the fuzz targets: quiet trace, and cutting an input into a few pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Trace.h"

namespace fuzz {

/// Bad input is traced by design; the fuzzer only cares about crashes and sanitizer reports.
inline void quietTrace() {
  rt::setTraceSink([](const std::string&) {});
}

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Splits the input at the first 0 byte: two independent texts from one input.
inline std::pair<std::string_view, std::string_view> twoTexts(const uint8_t* data, size_t size) {
  std::string_view all = text(data, size);
  size_t cut = all.find('\0');
  if (cut == std::string_view::npos) return {all, {}};
  return {all.substr(0, cut), all.substr(cut + 1)};
}

}  // namespace fuzz
