#include "data/RoleData.h"

#include "core/GameCommand.h"

namespace tarvek {

void RoleData::_handleData(orvel::ResponseContent& rc) {
  switch (rc.code) {
    case GameCommand::ROLE_GET_INFO:
    case GameCommand::ROLE_GET_INFO_TENDTO_ARENA:
    case GameCommand::ROLE_GET_INFO_TENDTO_CORPS:
    case GameCommand::ROLE_GET_INFO_TENDTO_ROCKY: break;
    default: return;
  }
  rt::Value list = store::listOf(rc.content);
  const size_t n = list.length();
  for (size_t i = 0; i < n; ++i) {
    rt::Value record = list.at(i);
    auto fresh = record.asObject();
    if (!fresh || record.get("name").isNullish()) continue;
    auto [it, added] = roles_.try_emplace(record.get("name").toString(), record);
    if (added || it->second == record) continue;
    // Readers hold the stored record, so a newer one is copied onto it instead of replacing it.
    for (const auto& [key, value] : fresh->members.items()) it->second.set(key, value);
  }
  roleData = list;
}

}  // namespace tarvek
