// JSON text as the entry and update servers and the "helpupdate" record send it: parsed into values
// (nesting bounded), written back, and parsed again; the values are freed however deep they are.
#include "fuzz/FuzzSupport.h"
#include "runtime/core/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto value = rt::parseJson(fuzz::text(data, size), "fuzz")) {
    const std::string again = rt::toJson(*value);
    // What the client writes it reads back.
    if (!rt::parseJson(again, "fuzz again")) __builtin_trap();
  }
  return 0;
}
