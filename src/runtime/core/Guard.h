#pragma once
// A handler boundary: whatever one handler throws is traced with what it was, and the caller goes on.
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/core/Trace.h"

namespace rt {

/// Runs f; anything escaping it is traced as "error in <what>: <message>". what is a text or a
/// function giving one (called only on failure). False when f threw.
template <class W, class F>
bool guarded(W&& what, F&& f) {
  auto report = [&](const char* message) {
    std::string line = "error in ";
    if constexpr (std::is_invocable_v<W>) line += what();
    else line += what;
    line += ": ";
    line += message;
    trace(line);
  };
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("an exception that is not a std::exception");
  }
  return false;
}

}  // namespace rt
