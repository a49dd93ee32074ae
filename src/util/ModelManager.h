#pragma once
// The game model facade: static queries that reach the stores through the registry.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "runtime/core/Value.h"

namespace tarvek {

/// A keyed lookup over decoded rows: key → the row itself (shared, never a copy).
template <class K>
using Dictionary = std::unordered_map<K, rt::Value>;
/// The set form of a lookup: the values a list holds.
template <class K>
using ValueSet = std::unordered_set<K>;

/// Facade over the stores. Keys are int32_t or std::string.
class ModelManager {
public:
  /// Rows of list keyed by their value of field, in list order: a later equal key replaces an earlier one;
  /// rows without the field (or with a null one) and absent rows are skipped; no list gives an empty map.
  template <class K>
  static Dictionary<K> arrayToDictionary(const rt::Value& list, std::string_view field);
  /// Without a field: the set of the list's values (absent elements skipped).
  template <class K>
  static ValueSet<K> arrayToDictionary(const rt::Value& list);
};

}  // namespace tarvek
