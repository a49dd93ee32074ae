// The reply path: the input's bytes arrive in pieces, are cut into frames, inflated, decoded and handed to
// the stores and observers of a fresh world. The first byte sets the piece size.
#include <memory>

#include "TarvekGameWorld.h"
#include "fuzz/FuzzSupport.h"
#include "runtime/core/Loop.h"
#include "support/MemoryLink.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  auto owned = std::make_unique<testsupport::MemoryLink>();
  testsupport::MemoryLink* link = owned.get();
  tarvek::TarvekGameWorld world(nullptr, std::move(owned));
  world.loginGame("zemra", "s1", "uid-1", "code-1", "127.0.0.1", 4321);
  const size_t piece = size_t(data[0] % 32) + 1;
  for (size_t at = 1; at < size; at += piece) {
    link->arrive(data + at, std::min(piece, size - at));
    loop.advance(1);
  }
  loop.advance(1000);
  return 0;
}
