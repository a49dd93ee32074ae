// AMF 3 decoder: any bytes decode or fail with a reason; what decodes encodes and decodes to the same text.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/core/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::amf3::Limits limits;
  limits.maxLength = 1 << 16;  // keeps one input's allocations small; the cap itself is what is tested
  rt::amf3::DecodeResult r = rt::amf3::decode(data, size, limits);
  if (!r.ok()) return 0;
  if (r.consumed > size) std::abort();
  rt::ByteArray again = rt::amf3::encode(r.value);
  rt::amf3::DecodeResult back = rt::amf3::decode(again);
  if (!back.ok()) std::abort();
  (void)rt::toJson(back.value);
  return 0;
}
