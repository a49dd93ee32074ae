#pragma once
// Byte counts of text limits: GB2312, where a Chinese character counts two and a Latin letter one.
#include <cstddef>
#include <string_view>

namespace rt {

/// Bytes of the text in GB2312; a character GB2312 cannot encode counts two.
size_t gbByteCount(std::string_view utf8);
/// Bytes in the device's default multibyte encoding, taken as the GB2312 count on every device
/// (a UTF-8 count would make a Chinese character three and cut every limit short).
size_t multibyteByteCount(std::string_view utf8);

}  // namespace rt
