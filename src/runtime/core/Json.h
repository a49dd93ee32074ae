#pragma once
// JSON text to values and back (entry and update servers, fixtures, the role report).
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Value.h"

namespace rt {

/// Arrays and objects nested deeper than this are refused (a hostile reply would otherwise overflow the stack).
inline constexpr int kMaxJsonDepth = 64;

/// Parses JSON text; nullopt (and a trace line naming what) when it is not valid JSON.
std::optional<Value> parseJson(std::string_view text, std::string_view what = "json");
/// Whole numbers within 32 bits become integers; objects keep member order.
std::string toJson(const Value& v);

}  // namespace rt
