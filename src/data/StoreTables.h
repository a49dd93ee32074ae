#pragma once
// Lookups of the stores and the few readings every store does the same way.
#include <cstdint>
#include <optional>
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

using IntTable = Dictionary<int32_t>;
using TextTable = Dictionary<std::string>;
using IntSet = ValueSet<int32_t>;
using TextSet = ValueSet<std::string>;
/// One position table per row, keyed by a field of the row (experience tables by configId, ...).
using TableSet = std::unordered_map<int32_t, IntTable>;

namespace store {

/// Rows of list keyed by their value of field, in list order: a later equal key replaces an earlier one;
/// rows without the field (or with a null one) and absent rows are skipped; no list gives an empty map.
/// Keys are int32_t or std::string.
template <class K>
Dictionary<K> arrayToDictionary(const rt::Value& list, std::string_view field);
/// Without a field: the set of the list's values (absent elements skipped).
template <class K>
ValueSet<K> arrayToDictionary(const rt::Value& list);

/// The content itself when it is a list, else a new empty list: absent lists count as empty.
rt::Value listOf(const rt::Value& v);
/// The content itself when it is a record, else a new empty record.
rt::Value recordOf(const rt::Value& v);
/// A text field's value: empty when absent.
std::string textOf(const rt::Value& v);
/// A real field's value: 0 when absent or not a number, so it never poisons arithmetic.
double realOf(const rt::Value& v);
/// A pushed value that may mean "unchanged": set only when present and 0 or more.
std::optional<int32_t> unlessNegative(const rt::Value& v);

/// Element k of list under key first + k.
IntTable positionTable(const rt::Value& list, int32_t first = 0);
/// A position table of each row's listField, keyed by the row's keyField (rows without the key skipped).
TableSet positionTables(const rt::Value& rows, std::string_view keyField, std::string_view listField);

/// The row under key, or undefined.
rt::Value find(const IntTable& table, int32_t key);
rt::Value find(const TextTable& table, const std::string& key);
/// The number under key (cut to an integer / as a real); 0 when absent.
int32_t intAt(const IntTable& table, int32_t key);
double realAt(const IntTable& table, int32_t key);
/// The number at position pos of the table of row key; 0 when either is absent.
int32_t intAt(const TableSet& tables, int32_t key, int32_t pos);
double realAt(const TableSet& tables, int32_t key, int32_t pos);

}  // namespace store
}  // namespace tarvek
