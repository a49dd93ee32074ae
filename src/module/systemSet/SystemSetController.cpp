#include "module/systemSet/SystemSetController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/sound/SoundController.h"
#include "module/util/PlayerRecord.h"
#include "runtime/core/Trace.h"

namespace tarvek {

rt::Value SystemSetController::newRecord() {
  return rt::Value::object({{"isEffect", true}, {"isSound", true}, {"isAutoFight", false}});
}

void SystemSetController::init(const rt::Handler& done) {
  initDoneHandler = done;
  read();
}

void SystemSetController::read() {
  command->call(GameCommand::CLIENT_GET_INFO, rt::Handler(this, &SystemSetController::systemSetInfoHandler),
                kRecordType);
}

void SystemSetController::systemSetInfoHandler(const rt::Value& reply, const rt::Value&) {
  auto read = readPlayerRecord(reply, data, kRecordType);
  if (read.state == PlayerRecordRead::State::Unreadable) {
    rt::trace("systemSet: the stored settings could not be read; defaults for this run, nothing is saved");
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
  if (newRecordWritten_) {
    // Written but not read back: the new record serves this run.
    record_ = newRecord();
    finishInit();
    return;
  }
  newRecordWritten_ = true;
  command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &SystemSetController::newRecordSaved),
                rt::Value::object({{"type", kRecordType}, {"content", newRecord()}}));
}

void SystemSetController::newRecordSaved(const rt::Value&, const rt::Value&) { read(); }

void SystemSetController::finishInit() {
  rt::Handler done = initDoneHandler;
  initDoneHandler = {};
  done.execute();
  if (auto* sound = controllerContainer ? controllerContainer->soundController : nullptr) {
    sound->setBackSoundEnable(record_["isSound"].toBoolean());
    sound->setButtonClickSoundEnable(record_["isEffect"].toBoolean());
  }
}

}  // namespace tarvek
