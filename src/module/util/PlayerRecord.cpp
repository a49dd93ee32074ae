/*
 * Asks the server for a player's stored record and sorts the outcome into stored, absent or
 * unreadable. The reply only tells whether the request succeeded; the record itself is then taken
 * from ConfigData. A failed request is sent again up to a limit before the caller hears of it.
 */
#include "module/util/PlayerRecord.h"

#include <string>

#include "core/GameCommand.h"
#include "data/ConfigData.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {
// An empty list passes as a list of strings; one entry of another kind fails the whole list.
bool ofShape(const rt::Value& v, PlayerRecordShape shape) {
  if (shape == PlayerRecordShape::Record) return v.isObject();
  if (!v.isArray()) return false;
  for (size_t i = 0; i < v.length(); ++i)
    if (!v[i].isString()) return false;
  return true;
}
}  // namespace

PlayerRecordRead readPlayerRecord(const rt::Value& reply, orvel::IData* data, const char* type,
                                  PlayerRecordShape shape) {
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ != 0) return {PlayerRecordRead::State::Unreadable, {}};
  rt::Value stored;
  if (auto* configs = data ? data->getSubData<ConfigData>() : nullptr) stored = configs->getConfigData(type);
  if (stored.isNullish()) return {PlayerRecordRead::State::Absent, {}};
  // The true marks the record malformed, which replied() hands on at once instead of asking again.
  if (!ofShape(stored, shape)) return {PlayerRecordRead::State::Unreadable, {}, true};
  return {PlayerRecordRead::State::Stored, stored};
}

PlayerRecordReader::PlayerRecordReader(orvel::ICommand* command, orvel::IData* data, const char* type,
                                       PlayerRecordShape shape)
    : command_(command), data_(data), type_(type), shape_(shape) {}

void PlayerRecordReader::read(Done done) {
  done_ = std::move(done);
  failures_ = 0;
  send();
}

void PlayerRecordReader::send() {
  if (command_) command_->call(GameCommand::CLIENT_GET_INFO, rt::Handler(this, &PlayerRecordReader::replied), type_);
}

void PlayerRecordReader::replied(const rt::Value& reply, const rt::Value&) {
  PlayerRecordRead answer = readPlayerRecord(reply, data_, type_, shape_);
  // If kRetries were 2, the first two failed replies would each send again and the third would go
  // to the caller.
  if (answer.state == PlayerRecordRead::State::Unreadable && !answer.malformed && failures_ < kRetries) {
    ++failures_;
    rt::trace(std::string(type_) + ": the stored record could not be read, asking again (" +
              std::to_string(failures_) + "/" + std::to_string(kRetries) + ")");
    send();
    return;
  }
  // Copied because the callback may call read(), which replaces done_ while it runs.
  Done done = done_;
  if (done) done(answer);
}

}  // namespace tarvek
