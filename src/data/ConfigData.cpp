#include "data/ConfigData.h"

#include "core/GameCommand.h"

namespace tarvek {

// A write (CLIENT_ADD) changes nothing here: writers edit the record they got, or read the type again.
void ConfigData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code != GameCommand::CLIENT_GET_INFO) return;
  rt::Value type = rc.content.get("type");
  if (type.isNullish()) return;
  configs_.insert_or_assign(type.toString(), rc.content.get("content"));
}

}  // namespace tarvek
