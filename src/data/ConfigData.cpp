#include "data/ConfigData.h"

#include "core/GameCommand.h"
#include "runtime/core/Trace.h"

namespace tarvek {

// A write (CLIENT_ADD) changes nothing here: writers edit the record they got, or read the type again.
void ConfigData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code != GameCommand::CLIENT_GET_INFO) return;
  rt::Value type = rc.content.get("type");
  if (!type.isString()) {
    // Only a text names a record; anything else would be turned into a made-up type.
    rt::trace("ConfigData: 801 reply skipped, its type is not a text");
    return;
  }
  configs_.insert_or_assign(type.str(), rc.content.get("content"));
}

}  // namespace tarvek
