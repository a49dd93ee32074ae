/*
 * Converts whole buffers to and from zlib streams. Inflating runs in steps, feeding input in
 * pieces and enlarging the output as it fills, until the stream ends, fails or passes the caller's
 * cap. Deflating is a single call into a buffer sized for the worst case.
 */
#include "runtime/bytes/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace rt::zlib {

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

std::optional<std::vector<uint8_t>> inflate(const uint8_t* data, size_t size, size_t maxOut, std::string* error) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    setError(error, "zlib: cannot start inflating");
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  // Grow with the output rather than trusting the ratio: a small body may claim gigabytes.
  // One byte past the cap is room enough to tell that the cap was passed.
  const size_t room1 = maxOut < SIZE_MAX ? maxOut + 1 : maxOut;
  // Starts at four times the input, at least 256 and at most room1: 100 bytes of input start with
  // 400, while a cap of 50 starts with 51.
  out.resize(std::min<size_t>(std::max<size_t>(size * 4, 256), room1));
  size_t inLeft = size;
  const uint8_t* in = data;
  int rc = Z_OK;
  size_t produced = 0;
  while (rc != Z_STREAM_END) {
    // zlib counts input in a uInt, so larger input is handed over in pieces, each once the
    // previous one is used up.
    if (zs.avail_in == 0 && inLeft > 0) {
      size_t chunk = std::min<size_t>(inLeft, UINT_MAX);
      zs.next_in = const_cast<Bytef*>(in);
      zs.avail_in = static_cast<uInt>(chunk);
      in += chunk;
      inLeft -= chunk;
    }
    if (produced == out.size()) {
      if (out.size() >= room1) break;
      // Comparing with half of room1 keeps the doubling from overflowing or overshooting: with
      // room1 at 1001, 400 becomes 800 and 800 becomes 1001.
      out.resize(out.size() > room1 / 2 ? room1 : out.size() * 2);
    }
    size_t room = std::min<size_t>(out.size() - produced, UINT_MAX);
    // Set again on each pass, because a resize may have moved the buffer.
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(room);
    uInt inBefore = zs.avail_in;
    rc = ::inflate(&zs, Z_NO_FLUSH);
    produced += room - zs.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
      std::string why = zs.msg ? zs.msg : (rc == Z_MEM_ERROR ? "out of memory" : "corrupt data");
      setError(error, "zlib: " + why + " at input offset " + std::to_string(zs.total_in));
      inflateEnd(&zs);
      return std::nullopt;
    }
    bool stalled = rc == Z_BUF_ERROR || (zs.avail_in == inBefore && zs.avail_out == room);
    // Lack of progress is an error only when no input is left and output room remains; otherwise
    // the next pass supplies more of either. Empty input ends here too.
    if (stalled && zs.avail_in == 0 && inLeft == 0 && zs.avail_out != 0) {
      inflateEnd(&zs);
      setError(error, "zlib: truncated stream after " + std::to_string(size) + " bytes");
      return std::nullopt;
    }
  }
  inflateEnd(&zs);
  if (produced > maxOut) {
    setError(error, "zlib: output passes the limit of " + std::to_string(maxOut) + " bytes");
    return std::nullopt;
  }
  out.resize(produced);
  return out;
}

std::vector<uint8_t> deflate(const uint8_t* data, size_t size, int level) {
  // bound goes in as the buffer's capacity and comes back from compress2 as the compressed length.
  uLongf bound = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(bound);
  if (compress2(out.data(), &bound, data, static_cast<uLong>(size), level) != Z_OK)
    throw std::runtime_error("zlib: deflate failed");
  out.resize(bound);
  return out;
}

}  // namespace rt::zlib
