#pragma once
// The groups of the "helpupdate" text: help topics (kind "1") and change-log entries (kind "2").
#include <functional>

#include "runtime/core/Value.h"

namespace tarvek {

struct HelpGroups {
  static constexpr const char* HELP = "1";
  static constexpr const char* UPDATE = "2";

  /// Calls each(item, position in its group) for every item of every group of the kind, in list order.
  /// The kind is compared as text, so the number 2 and the text "2" match alike; a text that is not a
  /// list of groups gives nothing.
  static void forEachItem(const rt::Value& groups, const char* kind,
                          const std::function<void(const rt::Value& item, int position)>& each);
};

}  // namespace tarvek
