#include "runtime/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/bytes/ByteArray.h"

namespace rt {

Value::Value(ArrayPtr a) {
  if (a) v_ = std::move(a); else v_ = Null{};
}
Value::Value(ObjectPtr o) {
  if (o) v_ = std::move(o); else v_ = Null{};
}
Value::Value(BytesPtr b) {
  if (b) v_ = std::move(b); else v_ = Null{};
}
Value::Value(NativePtr n) {
  if (n) v_ = std::move(n); else v_ = Null{};
}

std::variant<Undefined, Null, bool, int32_t, double, std::string, BytesPtr, ArrayPtr, ObjectPtr, NativePtr>
Value::fromWhole(double d) {
  if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(d);
  return d;
}

Value Value::array() { return Value(std::make_shared<Array>()); }
Value Value::object() { return Value(std::make_shared<Object>()); }
Value Value::array(std::vector<Value> items) {
  auto a = std::make_shared<Array>();
  a->dense = std::move(items);
  return Value(a);
}
Value Value::object(std::initializer_list<std::pair<std::string, Value>> members) {
  auto o = std::make_shared<Object>();
  for (auto& m : members) o->members.set(m.first, m.second);
  return Value(o);
}
Value Value::ref(Native* n) {
  if (!n) return null();
  return Value(NativePtr(NativePtr(), n));
}

int32_t toInt32(double d) {
  if (!std::isfinite(d)) return 0;
  double t = std::trunc(d);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  uint32_t u = static_cast<uint32_t>(m);
  return static_cast<int32_t>(u);
}

uint32_t toUint32(double d) { return static_cast<uint32_t>(toInt32(d)); }

int32_t roundHalfUp(double d) { return toInt32(std::floor(d + 0.5)); }

std::string numberToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  if (d == 0) return "0";
  if (std::trunc(d) == d && std::fabs(d) < 1e21) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
    return std::string(buf, r.ptr);
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  // The runtime writes exponents as e+21 / e-7.
  auto e = s.find('e');
  if (e != std::string::npos && e + 1 < s.size() && s[e + 1] != '-' && s[e + 1] != '+') s.insert(e + 1, "+");
  return s;
}

double stringToNumber(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  if (s.empty()) return 0;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    double v = 0;
    for (char c : s.substr(2)) {
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return std::numeric_limits<double>::quiet_NaN();
      v = v * 16 + digit;
    }
    return v;
  }
  std::string_view body = s;
  bool neg = false;
  if (body.front() == '+' || body.front() == '-') {
    neg = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") return neg ? -INFINITY : INFINITY;
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v);
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::numeric_limits<double>::quiet_NaN();
  return neg ? -v : v;
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Undefined: return std::numeric_limits<double>::quiet_NaN();
    case Kind::Null: return 0;
    case Kind::Boolean: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Integer: return std::get<int32_t>(v_);
    case Kind::Number: return std::get<double>(v_);
    case Kind::String: return stringToNumber(std::get<std::string>(v_));
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

int32_t Value::toInt32() const {
  if (isInt()) return std::get<int32_t>(v_);
  return rt::toInt32(toNumber());
}

uint32_t Value::toUint32() const { return static_cast<uint32_t>(toInt32()); }

std::string Value::toString() const {
  switch (kind()) {
    case Kind::Undefined: return "undefined";
    case Kind::Null: return "null";
    case Kind::Boolean: return std::get<bool>(v_) ? "true" : "false";
    case Kind::Integer: return std::to_string(std::get<int32_t>(v_));
    case Kind::Number: return numberToString(std::get<double>(v_));
    case Kind::String: return std::get<std::string>(v_);
    case Kind::Bytes: return std::get<BytesPtr>(v_)->toString();
    case Kind::Array: {
      std::string out;
      const auto& d = std::get<ArrayPtr>(v_)->dense;
      for (size_t i = 0; i < d.size(); ++i) {
        if (i) out += ',';
        if (!d[i].isNullish()) out += d[i].toString();
      }
      return out;
    }
    case Kind::Object: return "[object Object]";
    case Kind::Native: return "[object Native]";
  }
  return {};
}

bool Value::toBoolean() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null: return false;
    case Kind::Boolean: return std::get<bool>(v_);
    case Kind::Integer: return std::get<int32_t>(v_) != 0;
    case Kind::Number: {
      double d = std::get<double>(v_);
      return d != 0 && !std::isnan(d);
    }
    case Kind::String: return !std::get<std::string>(v_).empty();
    default: return true;
  }
}

const std::string& Value::str() const& {
  static const std::string empty;
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return empty;
}

ArrayPtr Value::asArray() const {
  if (auto* p = std::get_if<ArrayPtr>(&v_)) return *p;
  return nullptr;
}
ObjectPtr Value::asObject() const {
  if (auto* p = std::get_if<ObjectPtr>(&v_)) return *p;
  return nullptr;
}
BytesPtr Value::asBytes() const {
  if (auto* p = std::get_if<BytesPtr>(&v_)) return *p;
  return nullptr;
}
NativePtr Value::asNative() const {
  if (auto* p = std::get_if<NativePtr>(&v_)) return *p;
  return nullptr;
}

Value Value::get(std::string_view key) const {
  if (auto* o = std::get_if<ObjectPtr>(&v_)) {
    if (auto* v = (*o)->members.find(key)) return *v;
  } else if (auto* a = std::get_if<ArrayPtr>(&v_)) {
    if (auto* v = (*a)->named.find(key)) return *v;
  }
  return Value();
}

Value Value::at(size_t index) const {
  if (auto* a = std::get_if<ArrayPtr>(&v_)) {
    if (index < (*a)->dense.size()) return (*a)->dense[index];
  }
  return Value();
}

bool Value::has(std::string_view key) const {
  if (auto* o = std::get_if<ObjectPtr>(&v_)) return (*o)->members.find(key) != nullptr;
  if (auto* a = std::get_if<ArrayPtr>(&v_)) return (*a)->named.find(key) != nullptr;
  return false;
}

void Value::set(std::string_view key, Value v) const {
  if (auto* o = std::get_if<ObjectPtr>(&v_)) (*o)->members.set(key, std::move(v));
  else if (auto* a = std::get_if<ArrayPtr>(&v_)) (*a)->named.set(key, std::move(v));
}

void Value::setAt(size_t index, Value v) const {
  if (auto* a = std::get_if<ArrayPtr>(&v_)) {
    auto& d = (*a)->dense;
    if (index >= d.size()) d.resize(index + 1);
    d[index] = std::move(v);
  }
}

void Value::push(Value v) const {
  if (auto* a = std::get_if<ArrayPtr>(&v_)) (*a)->dense.push_back(std::move(v));
}

size_t Value::length() const {
  if (auto* a = std::get_if<ArrayPtr>(&v_)) return (*a)->dense.size();
  return 0;
}

bool Value::operator==(const Value& o) const {
  if (isNumber() && o.isNumber()) {
    if (isInt() && o.isInt()) return std::get<int32_t>(v_) == std::get<int32_t>(o.v_);
    return toNumber() == o.toNumber();
  }
  if (kind() != o.kind()) return false;
  if (kind() == Kind::Native) return asNative().get() == o.asNative().get();
  return v_ == o.v_;
}

namespace {
constexpr size_t kIndexFrom = 16;
}

const Value* Members::find(std::string_view key) const {
  if (!index_.empty()) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  for (const auto& m : items_)
    if (m.first == key) return &m.second;
  return nullptr;
}

Value* Members::find(std::string_view key) {
  return const_cast<Value*>(static_cast<const Members*>(this)->find(key));
}

void Members::set(std::string_view key, Value v) {
  if (auto* existing = find(key)) {
    *existing = std::move(v);
    return;
  }
  items_.emplace_back(std::string(key), std::move(v));
  if (!index_.empty()) index_.emplace(items_.back().first, items_.size() - 1);
  else if (items_.size() >= kIndexFrom) reindex();
}

bool Members::erase(std::string_view key) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->first == key) {
      items_.erase(it);
      reindex();
      return true;
    }
  }
  return false;
}

void Members::reindex() {
  index_.clear();
  if (items_.size() < kIndexFrom) return;
  index_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
}

}  // namespace rt
