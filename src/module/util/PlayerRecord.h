#pragma once
// How a read of the per-player record came back, told the same way by every reader.
#include <functional>

#include "orvel/core/interfaces/ICommand.h"
#include "orvel/core/interfaces/IData.h"
#include "runtime/core/Value.h"

namespace tarvek {

struct PlayerRecordRead {
  /// Unreadable: the read failed or the stored content is not of the record's shape; the reader must not
  /// write over it.
  enum class State { Unreadable, Stored, Absent };
  State state;
  rt::Value record;  // the stored record when State::Stored
  /// Unreadable because the content is not of the record's shape (asking again gives the same content).
  bool malformed = false;
};

/// What a record holds: a record of fields, or a list of texts.
enum class PlayerRecordShape { Record, List };

/// Classifies the reply of a read of the record `type` (the store has already kept its content).
PlayerRecordRead readPlayerRecord(const rt::Value& reply, orvel::IData* data, const char* type,
                                  PlayerRecordShape shape = PlayerRecordShape::Record);

/// Reads the record `type` with 801; a failed read is asked again up to kRetries times before it is reported,
/// so one lost read never passes for a new player. Content of the wrong shape is reported at once.
class PlayerRecordReader {
public:
  static constexpr int kRetries = 3;
  using Done = std::function<void(const PlayerRecordRead&)>;

  PlayerRecordReader(orvel::ICommand* command, orvel::IData* data, const char* type,
                     PlayerRecordShape shape = PlayerRecordShape::Record);
  /// Starts a read (again from the first try); done gets the answer.
  void read(Done done);

private:
  void send();
  void replied(const rt::Value& reply, const rt::Value& param);

  orvel::ICommand* command_;
  orvel::IData* data_;
  const char* type_;
  PlayerRecordShape shape_;
  int failures_ = 0;
  Done done_;
};

}  // namespace tarvek
