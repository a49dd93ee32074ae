#include "runtime/core/Trace.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "runtime/core/PercentEncoding.h"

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

namespace {

// The text as it stands inside a JSON string; slashes escaped too when asked, as some servers write them.
std::string jsonEscaped(std::string_view text, bool escapeSlash) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '/':
        out += escapeSlash ? "\\/" : "/";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

void addForm(std::string form) {
  auto& secrets = state().secrets;
  for (auto& s : secrets)
    if (s == form) return;
  secrets.push_back(std::move(form));
  // Longest first, so a form that holds a shorter one is masked whole.
  std::stable_sort(secrets.begin(), secrets.end(), [](const std::string& a, const std::string& b) {
    return a.size() > b.size();
  });
}

}  // namespace

void addSecret(std::string_view secret) {
  // Very short values would mask ordinary text; they are not secrets worth the name.
  if (secret.size() < 4) return;
  // A secret travels in a query (percent-encoded) and in JSON (escaped), and in both at once.
  for (bool slash : {false, true}) {
    const std::string json = jsonEscaped(secret, slash);
    for (const std::string& text : {std::string(secret), json}) {
      addForm(text);
      for (bool lower : {false, true})
        for (bool plus : {false, true}) addForm(percentEncode(text, lower, plus));
    }
  }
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
