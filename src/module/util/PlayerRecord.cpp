#include "module/util/PlayerRecord.h"

#include <string>

#include "core/GameCommand.h"
#include "data/ConfigData.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Trace.h"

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

PlayerRecordReader::PlayerRecordReader(orvel::ICommand* command, orvel::IData* data, const char* type)
    : command_(command), data_(data), type_(type) {}

void PlayerRecordReader::read(Done done) {
  done_ = std::move(done);
  failures_ = 0;
  send();
}

void PlayerRecordReader::send() {
  if (command_) command_->call(GameCommand::CLIENT_GET_INFO, rt::Handler(this, &PlayerRecordReader::replied), type_);
}

void PlayerRecordReader::replied(const rt::Value& reply, const rt::Value&) {
  PlayerRecordRead answer = readPlayerRecord(reply, data_, type_);
  if (answer.state == PlayerRecordRead::State::Unreadable && failures_ < kRetries) {
    ++failures_;
    rt::trace(std::string(type_) + ": the stored record could not be read, asking again (" +
              std::to_string(failures_) + "/" + std::to_string(kRetries) + ")");
    send();
    return;
  }
  Done done = done_;
  if (done) done(answer);
}

}  // namespace tarvek
