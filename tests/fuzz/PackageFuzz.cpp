// Package reader: any bytes as a package (zip archive + manifest); what it defines can be made.
#include "fuzz/FuzzSupport.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Loop.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::ClassDomain domain;
  std::vector<uint8_t> bytes(data, data + size);
  if (!domain.loadNow(bytes, "fuzz")) return 0;
  for (const std::string& name : domain.definitionNames()) {
    (void)domain.newInstance(name);
    (void)domain.newBitmapData(name);
    (void)domain.newObject(name);
    (void)domain.bytesOf(name);
  }
  return 0;
}
