// Update package and patch: any bytes as a patch against a small signed package, then the result and
// the input itself through the package check.
#include "fuzz/FuzzSupport.h"
#include "support/FakeUpdateServer.h"
#include "update/UpdatePackage.h"

namespace {
const tarvek::Bytes& oldPackage() {
  static const tarvek::Bytes b = testsupport::FakeUpdateServer::signPackage({{"assets/readme.txt", "version 1"}}, "1.0.0");
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tarvek::Bytes input(data, data + size);
  std::string error;
  // A small cap keeps the fuzzer from spending its time on huge outputs; the checks are the same.
  if (auto out = tarvek::UpdatePackage::applyPatch(oldPackage(), input, error, 1 << 20))
    (void)tarvek::UpdatePackage::verify(*out, error);
  (void)tarvek::UpdatePackage::verify(input, error);
  return 0;
}
