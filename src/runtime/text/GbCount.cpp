#include "runtime/text/GbCount.h"

#include <iconv.h>

#include <cerrno>

#include "runtime/core/Trace.h"
#include "runtime/text/Utf16.h"

namespace rt {

namespace {

// A converter per thread: iconv descriptors keep shift state and are not shared safely.
struct Converter {
  iconv_t cd = iconv_open("GB2312", "UTF-8");
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

size_t encodedLength(iconv_t cd, std::string_view ch) {
  char out[16];
  char* in = const_cast<char*>(ch.data());
  size_t inLeft = ch.size();
  char* o = out;
  size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return 0;
  return sizeof out - outLeft;
}

}  // namespace

size_t gbByteCount(std::string_view s) {
  thread_local Converter conv;
  size_t total = 0;
  // Runs of ASCII are counted without iconv; each other character is converted alone so that
  // one that GB2312 lacks does not stop the count.
  for (size_t pos = 0; pos < s.size();) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++total;
      ++pos;
      continue;
    }
    size_t start = pos;
    utf16::decode(s, pos);
    size_t n = 0;
    if (conv.cd != reinterpret_cast<iconv_t>(-1)) n = encodedLength(conv.cd, s.substr(start, pos - start));
    else {
      static bool warned = false;
      if (!warned) trace("text: iconv has no GB2312 converter; counting every non-ASCII character as two bytes");
      warned = true;
    }
    total += n ? n : 2;
  }
  return total;
}

size_t multibyteByteCount(std::string_view utf8) { return gbByteCount(utf8); }

}  // namespace rt
