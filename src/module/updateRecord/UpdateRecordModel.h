#pragma once
// The change-log entries, read from the store at every opening.
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class UpdateRecordModel : public orvel::Model {
public:
  using orvel::Model::Model;
  /// One UpdateRecordItemVo per entry of every change-log group, in order.
  rt::Value getRecords() const;
};

}  // namespace tarvek
