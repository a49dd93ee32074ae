#pragma once
// How a read of the per-player record came back, told the same way by every reader.
#include <functional>

#include "orvel/core/interfaces/ICommand.h"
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

/// Reads the record `type` with 801; an unreadable answer is asked again up to kRetries times before it is
/// reported, so one lost read never passes for a new player.
class PlayerRecordReader {
public:
  static constexpr int kRetries = 3;
  using Done = std::function<void(const PlayerRecordRead&)>;

  PlayerRecordReader(orvel::ICommand* command, orvel::IData* data, const char* type);
  /// Starts a read (again from the first try); done gets the answer.
  void read(Done done);

private:
  void send();
  void replied(const rt::Value& reply, const rt::Value& param);

  orvel::ICommand* command_;
  orvel::IData* data_;
  const char* type_;
  int failures_ = 0;
  Done done_;
};

}  // namespace tarvek
