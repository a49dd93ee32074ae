#include "module/systemSet/SystemSetController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/ConfigData.h"
#include "module/sound/SoundController.h"
#include "module/util/PlayerRecord.h"
#include "runtime/core/Trace.h"

namespace tarvek {

SystemSetController::SystemSetController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), reader_(cmd, gameData, kRecordType) {}

rt::Value SystemSetController::newRecord() {
  return rt::Value::object({{"isEffect", true}, {"isSound", true}, {"isAutoFight", false}});
}

void SystemSetController::init(const rt::Handler& initDoneHandler) {
  initDoneHandler_ = initDoneHandler;
  newRecordWritten_ = false;
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void SystemSetController::recordRead(const PlayerRecordRead& read) {
  switch (read.state) {
    case PlayerRecordRead::State::Stored:
      record_ = read.record;
      finishInit(true);
      return;
    case PlayerRecordRead::State::Unreadable:
      if (newRecordWritten_) {
        // Written but not read back: the new record serves this run; the switches stay as they are.
        record_ = newRecord();
        finishInit(false);
        return;
      }
      // Unknown is not missing: defaults for this run only, never written over what the server keeps.
      rt::trace("systemSet: the stored settings could not be read; defaults for this run, nothing is saved");
      record_ = newRecord();
      writesBlocked_ = true;
      finishInit(false);
      return;
    case PlayerRecordRead::State::Absent:
      if (newRecordWritten_) {
        record_ = newRecord();
        finishInit(false);
        return;
      }
      newRecordWritten_ = true;
      command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &SystemSetController::newRecordSaved),
                    rt::Value::object({{"type", kRecordType}, {"content", newRecord()}}));
      return;
  }
}

void SystemSetController::newRecordSaved(const rt::Value&, const rt::Value&) {
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void SystemSetController::finishInit(bool applySwitches) {
  rt::Handler done = initDoneHandler_;
  initDoneHandler_ = {};
  done.execute();
  auto* sound = controllerContainer ? controllerContainer->soundController : nullptr;
  if (!sound || !applySwitches) return;
  sound->setBackSoundEnable(record_["isSound"].toBoolean());
  sound->setButtonClickSoundEnable(record_["isEffect"].toBoolean());
}

bool SystemSetController::getIsEffect() const {
  rt::Value stored;
  if (auto* configs = data ? data->getSubData<ConfigData>() : nullptr) stored = configs->getConfigData(kRecordType);
  // Before any record is read, and in a run whose read failed, the record in memory answers.
  const rt::Value& r = stored.isObject() ? stored : record_;
  return r.isObject() ? r["isEffect"].toBoolean() : true;
}

}  // namespace tarvek
