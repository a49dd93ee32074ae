#pragma once
// The resource groups: for each screen's key, the asset packages it needs.
#include <string>
#include <vector>

namespace tarvek {

struct LoadType {
  static constexpr const char* TYPE_DEFAULT = "TYPE_DEFAULT";
  static constexpr const char* TYPE_PLAYER = "TYPE_PLAYER";
  static constexpr const char* TYPE_PUBLIC = "TYPE_PUBLIC";

  /// A new list of unresolved package paths: "public" first, then the group's packages in order.
  /// A key without a group gives "public" alone.
  static std::vector<std::string> getResURlByType(const std::string& key);
};

}  // namespace tarvek
