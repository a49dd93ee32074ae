#pragma once
// Process-wide services (registries, engines, facades) and how each returns to its first state.
#include <functional>

namespace rt {

/// Registers how a process-wide service returns to its first state. A service registers once, when it is
/// first made; nothing else may keep a hidden static, so one process can run one session after another.
void addServiceReset(std::function<void()> reset);
/// Returns every registered service to its first state, the last registered first.
void resetServices();

}  // namespace rt
