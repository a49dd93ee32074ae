#include "runtime/core/Services.h"

#include <vector>

namespace rt {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void addServiceReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetServices() {
  // A reset may make another service for the first time, which then registers: index, never iterate.
  for (size_t i = resets().size(); i-- > 0;) {
    auto reset = resets()[i];
    reset();
  }
}

}  // namespace rt
