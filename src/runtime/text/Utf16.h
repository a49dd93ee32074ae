#pragma once
// UTF-8 strings indexed in UTF-16 units, as character indexes are counted by the text API.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt::utf16 {

/// Number of UTF-16 units of a UTF-8 string (a character beyond the basic plane counts two).
size_t length(std::string_view utf8);
/// Byte offset of the character that holds unit `index`; the string's size when index is at or past the end.
size_t byteOffset(std::string_view utf8, size_t index);
/// Unit index of a byte offset (rounded down to the start of its character).
size_t unitIndex(std::string_view utf8, size_t byteOffset);
/// The characters from unit `begin` up to unit `end` (clamped).
std::string slice(std::string_view utf8, size_t begin, size_t end = std::string::npos);
/// Decodes one character at `pos`, advancing it; a broken byte reads as U+FFFD.
char32_t decode(std::string_view utf8, size_t& pos);
void append(std::string& out, char32_t c);

}  // namespace rt::utf16
