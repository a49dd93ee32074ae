#include "module/unlock/UnlockController.h"

#include "core/GameCommand.h"
#include "module/util/PlayerRecord.h"
#include "runtime/core/Trace.h"

namespace tarvek {

UnlockController::UnlockController(orvel::ICommand* cmd, orvel::IData* gameData,
                                   ControllerContainer* controllers)
    : orvel::Controller(cmd), data(gameData), controllerContainer(controllers) {}

rt::Value UnlockController::newRecord() {
  rt::Value r = rt::Value::object();
  for (int id : {4, 5, 6, 7, 9, 20, 10, 30, 50, 11, 2, 40, 1}) r.set(std::to_string(id), 0);
  for (const char* key : {"BTN_MAIN_NEWS", "BTN_NEWS_WELFARE", "BTN_MAIN_GENERAL", "BTN_BEAUTY", "BTN_MAIN_SHOP",
                          "BTN_SOCIAL_FRIEND", "BTN_SOCIAL_ARMY_SYSTEM", "BTN_GENERAL_GROUP_2", "BTN_GENERAL_GROUP_3",
                          "BTN_GENERAL_GROUP_4", "BTN_FIRST_100"})
    r.set(key, 1);
  return r;
}

void UnlockController::init(const rt::Handler& done) {
  initDoneHandler = done;
  command->call(GameCommand::CLIENT_GET_INFO, rt::Handler(this, &UnlockController::unlockInfoHandler), kRecordType);
}

void UnlockController::unlockInfoHandler(const rt::Value& reply, const rt::Value&) {
  auto read = readPlayerRecord(reply, data, kRecordType);
  if (read.state == PlayerRecordRead::State::Unreadable) {
    // Unknown is not missing: defaults for this run only, never written over what the server keeps.
    rt::trace("unlock: the stored record could not be read; defaults for this run, nothing is saved");
    record_ = newRecord();
    writesBlocked_ = true;
    finishInit();
    return;
  }
  if (read.state == PlayerRecordRead::State::Stored) {
    record_ = read.record;
    finishInit();
    return;
  }
  record_ = newRecord();
  command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &UnlockController::newRecordSaved),
                rt::Value::object({{"type", kRecordType}, {"content", record_}}));
}

void UnlockController::newRecordSaved(const rt::Value&, const rt::Value&) { finishInit(); }

void UnlockController::finishInit() {
  rt::Handler done = initDoneHandler;
  initDoneHandler = {};
  done.execute();
}

void UnlockController::saveData() {
  if (writesBlocked_) return;
  command->call(GameCommand::CLIENT_ADD, rt::Handler(), rt::Value::object({{"type", kRecordType}, {"content", record_}}));
}

}  // namespace tarvek
