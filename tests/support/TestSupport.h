#pragma once
// Shared helpers of the test programs.
#include <string>
#include <vector>

#include "runtime/core/Trace.h"
#include "runtime/core/Value.h"

namespace testsupport {

/// The path of a file under tests/support/fixtures.
std::string fixturePath(const std::string& name);
/// A fixture's JSON text as a value; fails the test when missing or invalid.
rt::Value loadJsonFixture(const std::string& name);
/// JSON text as a value (for small inline cases).
rt::Value json(const std::string& text);

/// Keeps the trace lines written while it lives.
struct TraceCapture {
  TraceCapture() {
    rt::setTraceSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~TraceCapture() { rt::setTraceSink({}); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  bool has(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

}  // namespace testsupport
