#pragma once
// zlib-format streams (header, deflate data, Adler-32 trailer): capped inflate and deflate.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt::zlib {

/// Inflates one complete stream. Empty on corrupt or truncated data, or when the output would pass maxOut;
/// error then says why. Bytes after the end of the stream are ignored.
std::optional<std::vector<uint8_t>> inflate(const uint8_t* data, size_t size, size_t maxOut,
                                            std::string* error = nullptr);
std::vector<uint8_t> deflate(const uint8_t* data, size_t size, int level = 6);

}  // namespace rt::zlib
