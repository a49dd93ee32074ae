/*
 * Turns a list value into a lookup table, either rows keyed by one of their fields or a plain set
 * of values. Entries whose key or value is nullish are left out.
 */
#include "util/ModelManager.h"

namespace tarvek {

namespace {
// The branch is chosen at compile time: string keys use the value's text, any other key type its
// 32-bit integer.
template <class K>
K keyOf(const rt::Value& v) {
  if constexpr (std::is_same_v<K, std::string>) return v.toString();
  else return v.toInt32();
}
}  // namespace

template <class K>
Dictionary<K> ModelManager::arrayToDictionary(const rt::Value& list, std::string_view field) {
  Dictionary<K> out;
  const size_t n = list.length();
  for (size_t i = 0; i < n; ++i) {
    rt::Value row = list.at(i);
    rt::Value key = row.get(field);
    if (key.isNullish()) continue;
    // With duplicate keys the last row wins. The key was read before the row is moved away.
    out.insert_or_assign(keyOf<K>(key), std::move(row));
  }
  return out;
}

template <class K>
ValueSet<K> ModelManager::arrayToDictionary(const rt::Value& list) {
  ValueSet<K> out;
  const size_t n = list.length();
  for (size_t i = 0; i < n; ++i) {
    rt::Value v = list.at(i);
    if (!v.isNullish()) out.insert(keyOf<K>(v));
  }
  return out;
}

template Dictionary<int32_t> ModelManager::arrayToDictionary<int32_t>(const rt::Value&, std::string_view);
template Dictionary<std::string> ModelManager::arrayToDictionary<std::string>(const rt::Value&, std::string_view);
template ValueSet<int32_t> ModelManager::arrayToDictionary<int32_t>(const rt::Value&);
template ValueSet<std::string> ModelManager::arrayToDictionary<std::string>(const rt::Value&);

}  // namespace tarvek
