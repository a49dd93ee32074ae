#pragma once
// A strict key/value map: no null keys or values, no silent overwrite, no silent miss.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "orvel/exception/IllegalStateException.h"
#include "runtime/core/Value.h"

namespace orvel {

namespace detail {
template <class V>
bool isNullValue(const V& v) {
  if constexpr (std::is_pointer_v<V>) return v == nullptr;
  else if constexpr (std::is_arithmetic_v<V>) return false;  // 0 and false are values, not null
  else if constexpr (std::is_same_v<V, rt::Value>) return v.isNullish();
  else if constexpr (requires { static_cast<bool>(v); }) return !static_cast<bool>(v);
  else return false;
}
}  // namespace detail

/// Keys are values: texts, numbers and booleans match by kind and content; objects, arrays, byte
/// buffers and natives by identity (the entry holds its key, so an address is not reused while stored).
template <class V>
class Map {
public:
  using Dictionary = std::unordered_map<std::string, std::pair<rt::Value, V>>;

  void putData(const rt::Value& key, V value) {
    if (key.isNullish()) throw IllegalStateException("键不能为空");
    if (detail::isNullValue(value)) throw IllegalStateException("值不能为空");
    auto k = keyOf(key);
    if (datas.count(k)) throw IllegalStateException("数据已存在,key=" + key.toString());
    datas.emplace(std::move(k), std::make_pair(key, std::move(value)));
  }
  V& getData(const rt::Value& key) {
    auto it = datas.find(keyOf(key));
    if (it == datas.end()) throw IllegalStateException("没有此数据,key=" + key.toString());
    return it->second.second;
  }
  bool containsData(const rt::Value& key) const { return !key.isNullish() && datas.count(keyOf(key)) != 0; }
  void removeData(const rt::Value& key) {
    auto it = key.isNullish() ? datas.end() : datas.find(keyOf(key));
    if (it == datas.end()) throw IllegalStateException("要删除的数据不存在,key=" + key.toString());
    datas.erase(it);
  }
  /// The dictionary itself, live.
  Dictionary& getMap() { return datas; }

private:
  static std::string keyOf(const rt::Value& key) {
    if (key.isString()) return "s:" + key.str();
    if (key.isNumber()) return "n:" + key.toString();
    if (key.isBool()) return "b:" + key.toString();
    const void* identity = key.isArray()    ? static_cast<const void*>(key.asArray().get())
                           : key.isObject() ? static_cast<const void*>(key.asObject().get())
                           : key.isBytes()  ? static_cast<const void*>(key.asBytes().get())
                                            : static_cast<const void*>(key.asNative().get());
    return "p:" + std::to_string(reinterpret_cast<uintptr_t>(identity));
  }
  Dictionary datas;
};

}  // namespace orvel
