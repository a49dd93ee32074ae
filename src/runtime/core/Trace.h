#pragma once
// Diagnostic trace output (stderr by default); registered secrets are masked in every line.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

void trace(std::string_view line);
void setTraceEnabled(bool on);
/// Replaces the sink (tests capture lines); an empty function restores stderr.
void setTraceSink(std::function<void(const std::string&)> sink);
/// A value that must never appear in a trace (auth codes, session ids, tickets).
void addSecret(std::string_view secret);
/// The line with every registered secret masked.
std::string maskSecrets(std::string_view line);

}  // namespace rt
