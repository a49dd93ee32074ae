/*
 * Turns the store's help items into HelpItemVo rows, using the position in the group as the
 * picture frame; without data or a ModelData store the array is empty.
 */
#include "module/help/HelpModel.h"

#include "data/ModelData.h"
#include "module/help/HelpGroups.h"
#include "module/help/HelpItemVo.h"

namespace tarvek {

rt::Value HelpModel::getHelpItems() const {
  rt::Value rows = rt::Value::array();
  auto* store = data ? data->getSubData<ModelData>() : nullptr;
  if (!store) return rows;
  HelpGroups::forEachItem(store->updateAndHelpData, HelpGroups::HELP, [&](const rt::Value& item, int position) {
    rows.push(rt::Value(std::make_shared<HelpItemVo>(item["title"].toString(), item["context"].toString(), position)));
  });
  return rows;
}

}  // namespace tarvek
