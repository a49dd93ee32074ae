// Restrict patterns: any pattern and any text; the filtered text is the text's own characters, never more.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/text/RestrictPattern.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [pattern, input] = fuzz::twoTexts(data, size);
  rt::RestrictPattern p(pattern);
  std::string kept = p.filter(input);
  if (kept.size() > input.size() * 3) std::abort();  // an invalid byte may become U+FFFD, three bytes
  for (char32_t c : {U'a', U'Z', U'0', U'-', U'^', U'\\', U'中', char32_t(0x10FFFF)}) (void)p.allows(c);
  return 0;
}
