#include "module/util/PlayerRecord.h"

#include "data/ConfigData.h"
#include "orvel/core/implement/ResponseContent.h"

namespace tarvek {

PlayerRecordRead readPlayerRecord(const rt::Value& reply, orvel::IData* data, const char* type) {
  auto* rc = orvel::ResponseContent::from(reply);
  rt::Value stored;
  if (auto* configs = data ? data->getSubData<ConfigData>() : nullptr) stored = configs->getConfigData(type);
  if (!rc || rc->errno_ != 0 || (!stored.isNullish() && !stored.isObject()))
    return {PlayerRecordRead::State::Unreadable, {}};
  if (!stored.isNullish()) return {PlayerRecordRead::State::Stored, stored};
  return {PlayerRecordRead::State::Absent, {}};
}

}  // namespace tarvek
