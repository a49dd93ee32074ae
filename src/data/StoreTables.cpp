/*
 * Turns decoded reply content into lookups and reads them back with defaults in place of errors.
 * Stores index rows with arrayToDictionary or positionTables when a reply arrives, and read them
 * later through find, intAt and realAt. Absent keys are skipped while building, and a missing key
 * reads as undefined or 0. The functions keep no state; the tables belong to the caller.
 */
#include "data/StoreTables.h"

#include <cmath>
#include <type_traits>

namespace tarvek::store {

namespace {
// Picks the conversion at compile time; a K other than std::string goes through toInt32.
template <class K>
K keyOf(const rt::Value& v) {
  if constexpr (std::is_same_v<K, std::string>) return v.toString();
  else return v.toInt32();
}
}  // namespace

template <class K>
Dictionary<K> arrayToDictionary(const rt::Value& list, std::string_view field) {
  Dictionary<K> out;
  const size_t n = list.length();
  for (size_t i = 0; i < n; ++i) {
    rt::Value row = list.at(i);
    rt::Value key = row.get(field);
    // Without this check an absent key would be converted too, and such rows would land under a
    // made-up key such as 0.
    if (key.isNullish()) continue;
    out.insert_or_assign(keyOf<K>(key), std::move(row));
  }
  return out;
}

template <class K>
ValueSet<K> arrayToDictionary(const rt::Value& list) {
  ValueSet<K> out;
  const size_t n = list.length();
  for (size_t i = 0; i < n; ++i) {
    rt::Value v = list.at(i);
    if (!v.isNullish()) out.insert(keyOf<K>(v));
  }
  return out;
}

// The template bodies are visible only in this file, so these instantiations supply the symbols; a
// further key type needs its own line here or linking fails.
template Dictionary<int32_t> arrayToDictionary<int32_t>(const rt::Value&, std::string_view);
template Dictionary<std::string> arrayToDictionary<std::string>(const rt::Value&, std::string_view);
template ValueSet<int32_t> arrayToDictionary<int32_t>(const rt::Value&);
template ValueSet<std::string> arrayToDictionary<std::string>(const rt::Value&);

rt::Value listOf(const rt::Value& v) { return v.isArray() ? v : rt::Value::array(); }

rt::Value recordOf(const rt::Value& v) { return v.isObject() ? v : rt::Value::object(); }

std::string textOf(const rt::Value& v) { return v.isNullish() ? std::string() : v.toString(); }

double realOf(const rt::Value& v) {
  if (!v.isNumber()) return 0;
  double d = v.toNumber();
  // NaN and infinity are numbers too, so the type check above does not catch them.
  return std::isfinite(d) ? d : 0;
}

std::optional<int32_t> unlessNegative(const rt::Value& v) {
  // The negated comparison also rejects NaN, which a test for less than 0 would let through: -1
  // and NaN give no value, 0 gives 0.
  if (v.isNullish() || !(v.toNumber() >= 0)) return std::nullopt;
  return v.toInt32();
}

IntTable positionTable(const rt::Value& list, int32_t first) {
  IntTable out;
  const size_t n = list.length();
  // With first = 1, the list [10, 20] becomes {1: 10, 2: 20}. Null elements keep their place, so
  // later keys do not shift.
  for (size_t k = 0; k < n; ++k) out.emplace(first + static_cast<int32_t>(k), list.at(k));
  return out;
}

TableSet positionTables(const rt::Value& rows, std::string_view keyField, std::string_view listField) {
  TableSet out;
  for (const auto& [key, row] : store::arrayToDictionary<int32_t>(rows, keyField))
    out.insert_or_assign(key, positionTable(row.get(listField)));
  return out;
}

rt::Value find(const IntTable& table, int32_t key) {
  auto it = table.find(key);
  return it == table.end() ? rt::Value() : it->second;
}

rt::Value find(const TextTable& table, const std::string& key) {
  auto it = table.find(key);
  return it == table.end() ? rt::Value() : it->second;
}

int32_t intAt(const IntTable& table, int32_t key) { return find(table, key).toInt32(); }

double realAt(const IntTable& table, int32_t key) { return realOf(find(table, key)); }

int32_t intAt(const TableSet& tables, int32_t key, int32_t pos) {
  auto it = tables.find(key);
  return it == tables.end() ? 0 : intAt(it->second, pos);
}

double realAt(const TableSet& tables, int32_t key, int32_t pos) {
  auto it = tables.find(key);
  return it == tables.end() ? 0 : realAt(it->second, pos);
}

}  // namespace tarvek::store
