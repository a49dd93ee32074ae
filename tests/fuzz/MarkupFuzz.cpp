// Text markup (the HTML subset) and entities: any text gives runs that stay inside the text, in order.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "runtime/text/RichText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::TextFormat base;
  base.size = 12;
  rt::RichText t = rt::RichText::html(fuzz::text(data, size), base);
  size_t at = 0;
  for (const rt::TextRun& r : t.runs) {
    if (r.begin < at || r.end < r.begin || r.end > t.text.size()) std::abort();
    at = r.end;
  }
  (void)rt::decodeEntities(fuzz::text(data, size));
  if (!t.text.empty()) {
    t.applyFormat(t.text.size() / 3, t.text.size(), base);
    t.replace(0, t.text.size() / 2, "x", base);
  }
  return 0;
}
