#include "runtime/core/Trace.h"

#include <cstdio>
#include <vector>

namespace rt {

namespace {
struct TraceState {
  bool enabled = true;
  std::function<void(const std::string&)> sink;
  std::vector<std::string> secrets;
};
TraceState& state() {
  static TraceState s;
  return s;
}
}  // namespace

void setTraceEnabled(bool on) { state().enabled = on; }

void setTraceSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

void addSecret(std::string_view secret) {
  // Very short values would mask ordinary text; they are not secrets worth the name.
  if (secret.size() < 4) return;
  for (auto& s : state().secrets)
    if (s == secret) return;
  state().secrets.emplace_back(secret);
}

std::string maskSecrets(std::string_view line) {
  std::string out(line);
  for (const auto& s : state().secrets) {
    size_t pos = 0;
    while ((pos = out.find(s, pos)) != std::string::npos) {
      out.replace(pos, s.size(), "***");
      pos += 3;
    }
  }
  return out;
}

void trace(std::string_view line) {
  auto& st = state();
  if (!st.enabled && !st.sink) return;
  std::string masked = maskSecrets(line);
  if (st.sink) {
    st.sink(masked);
    return;
  }
  std::fprintf(stderr, "%s\n", masked.c_str());
}

}  // namespace rt
