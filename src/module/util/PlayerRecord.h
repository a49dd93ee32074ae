#pragma once
// How a read of the per-player record came back, told the same way by every reader.
#include "orvel/core/interfaces/IData.h"
#include "runtime/core/Value.h"

namespace tarvek {

struct PlayerRecordRead {
  /// Unreadable: the read failed or the stored content is not a record; the reader must not write over it.
  enum class State { Unreadable, Stored, Absent };
  State state;
  rt::Value record;  // the stored record when State::Stored
};

/// Classifies the reply of a read of the record `type` (the store has already kept its content).
PlayerRecordRead readPlayerRecord(const rt::Value& reply, orvel::IData* data, const char* type);

}  // namespace tarvek
