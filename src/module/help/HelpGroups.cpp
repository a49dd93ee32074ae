/*
 * Walks the groups of one kind and passes their items to a callback, for groups given either as a
 * list or as JSON text.
 */
#include "module/help/HelpGroups.h"

#include "runtime/core/Json.h"
#include "runtime/core/Trace.h"

namespace tarvek {

void HelpGroups::forEachItem(const rt::Value& groups, const char* kind,
                             const std::function<void(const rt::Value& item, int position)>& each) {
  // Text that does not parse becomes an empty value and ends at the array check with a trace,
  // while groups that were null from the start end there silently.
  rt::Value list = groups;
  // The server may send the groups as JSON text.
  if (list.isString()) list = rt::parseJson(list.str(), "helpupdate").value_or(rt::Value());
  if (!list.isArray()) {
    if (!groups.isNullish()) rt::trace("helpupdate: the groups are not a list; no help or change log is shown");
    return;
  }
  for (size_t g = 0; g < list.length(); ++g) {
    const rt::Value& group = list.at(g);
    const rt::Value& type = group["helpOrUpdate"];
    if (!(type.isString() || type.isNumber()) || type.toString() != kind) continue;
    const rt::Value& items = group["items"];
    for (size_t i = 0; i < items.length(); ++i) each(items.at(i), static_cast<int>(i));
  }
}

}  // namespace tarvek
