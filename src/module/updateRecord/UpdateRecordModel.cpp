/*
 * Builds a new array of title and body entries from the change-log groups of the shared help data
 * at each call.
 */
#include "module/updateRecord/UpdateRecordModel.h"

#include "data/ModelData.h"
#include "module/help/HelpGroups.h"
#include "module/updateRecord/UpdateRecordItemVo.h"

namespace tarvek {

rt::Value UpdateRecordModel::getRecords() const {
  rt::Value rows = rt::Value::array();
  auto* store = data ? data->getSubData<ModelData>() : nullptr;
  // Without a store the caller still gets an array, just an empty one.
  if (!store) return rows;
  HelpGroups::forEachItem(store->updateAndHelpData, HelpGroups::UPDATE, [&](const rt::Value& item, int) {
    rows.push(rt::Value(std::make_shared<UpdateRecordItemVo>(item["title"].toString(), item["context"].toString())));
  });
  return rows;
}

}  // namespace tarvek
