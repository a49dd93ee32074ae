/*
 * Turns JSON text into runtime values and back, with nlohmann's ordered tree as the step between.
 * Incoming text is first scanned for nesting depth, then parsed without exceptions, then copied
 * recursively into values. Outgoing values are copied into a tree and dumped, with null standing
 * in for what JSON cannot express.
 */
#include "runtime/core/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/core/Trace.h"

namespace rt {

namespace {
using ojson = nlohmann::ordered_json;

// How deep any text is read: deeper nesting from a server is refused before it is built.
bool tooDeep(std::string_view text) {
  // Scans bytes without validating them: brackets inside strings do not count, and mismatched ones
  // are left for the parser to reject. Siblings do not add up, so [[],[]] reaches depth 2.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a bound of 64, the 65th bracket open at once is refused.
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

Value fromJson(const ojson& j, int depth) {
  if (depth > kMaxJsonDepth) return Value();
  switch (j.type()) {
    case ojson::value_t::null: return Value::null();
    case ojson::value_t::boolean: return Value(j.get<bool>());
    case ojson::value_t::number_integer: return Value(j.get<long long>());
    // The parser gives whole numbers without a minus sign this type, so 5 arrives here and -5 in
    // the signed case above.
    case ojson::value_t::number_unsigned: return Value(j.get<unsigned long>());
    case ojson::value_t::number_float: return Value(j.get<double>());
    case ojson::value_t::string: return Value(j.get<std::string>());
    case ojson::value_t::array: {
      Value a = Value::array();
      for (const auto& e : j) a.push(fromJson(e, depth + 1));
      return a;
    }
    case ojson::value_t::object: {
      Value o = Value::object();
      for (auto it = j.begin(); it != j.end(); ++it) o.set(it.key(), fromJson(it.value(), depth + 1));
      return o;
    }
    default: return Value();
  }
}

ojson toOJson(const Value& v, int depth) {
  // Anything below the bound is written as null, which also ends the walk when a value contains
  // itself.
  if (depth > kMaxJsonDepth) return nullptr;
  switch (v.kind()) {
    case Kind::Undefined:
    case Kind::Null: return nullptr;
    case Kind::Boolean: return v.toBoolean();
    case Kind::Integer: return v.toInt32();
    case Kind::Number: {
      double d = v.toNumber();
      // JSON has no form for NaN or infinity.
      if (!std::isfinite(d)) return nullptr;
      // Whole doubles are written without a fraction, so 3.0 becomes 3. Below 9e15 a double holds
      // every whole number exactly, so the cast loses nothing; larger ones stay doubles.
      if (std::trunc(d) == d && std::fabs(d) < 9e15) return static_cast<long long>(d);
      return d;
    }
    case Kind::String: return v.str();
    case Kind::Array: {
      ojson a = ojson::array();
      // Only the dense part of an array is written.
      for (const auto& e : v.asArray()->dense) a.push_back(toOJson(e, depth + 1));
      return a;
    }
    case Kind::Object: {
      ojson o = ojson::object();
      for (const auto& m : v.asObject()->members.items()) o[m.first.str()] = toOJson(m.second, depth + 1);
      return o;
    }
    default: return nullptr;
  }
}
}  // namespace

std::optional<Value> parseJson(std::string_view text, std::string_view what) {
  // Checked before parsing, so neither the parse nor the walk below ever recurses past the bound.
  if (tooDeep(text)) {
    trace("JSON in " + std::string(what) + " nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; refused");
    return std::nullopt;
  }
  // The last argument turns exceptions off: bad text yields a discarded value, tested next.
  ojson j = ojson::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    trace("invalid JSON in " + std::string(what));
    return std::nullopt;
  }
  return fromJson(j, 1);
}

// Texts come from the server and from files: a byte that is not UTF-8 becomes U+FFFD instead of throwing.
std::string toJson(const Value& v) { return toOJson(v, 0).dump(-1, ' ', false, ojson::error_handler_t::replace); }

}  // namespace rt
