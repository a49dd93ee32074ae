#include "module/unlock/UnlockController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/HeroData.h"
#include "module/alert/AlertController.h"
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

// ---- Feature states and button highlights

namespace {
constexpr const char* kLevelText = "级此功能开放";
}

int UnlockController::heroLevel() const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return hero ? hero->level : 0;
}

int UnlockController::getUnlockLevel(int type) const {
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  if (!hero) return 0;
  return store::find(hero->levelOpenDic, type).get("level").toInt32();
}

int UnlockController::stateOf(const std::string& key) const {
  if (!record_.isObject()) return 0;
  return record_.get(key).toInt32();
}

bool UnlockController::showCheckIsJustUnlock(int type) {
  if (!record_.isObject()) return false;
  const std::string key = std::to_string(type);
  const rt::Value before = record_.get(key);
  if (heroLevel() < getUnlockLevel(type)) record_.set(key, 0);
  else if (record_.has(key) && before.toInt32() == 0) record_.set(key, 1);
  if (!(record_.get(key) == before)) saveData();
  return stateOf(key) == 1;
}

int UnlockController::getUnlockState(int type) {
  showCheckIsJustUnlock(type);
  return stateOf(std::to_string(type));
}

void UnlockController::setUnlock(int type, bool isSaveData) {
  if (!record_.isObject()) return;
  const std::string key = std::to_string(type);
  const bool changed = stateOf(key) != 2 || !record_.has(key);
  record_.set(key, 2);
  if (type == 40 && stateOf("BTN_MAIN_SHOP") == 1) record_.set("BTN_MAIN_SHOP", 2);
  if (type == 2 && stateOf("BTN_BEAUTY") == 1) record_.set("BTN_BEAUTY", 2);
  if (isSaveData && changed) saveData();
}

bool UnlockController::clickCheckUnlock(int type) {
  const int level = getUnlockLevel(type);
  if (heroLevel() >= level) {
    showCheckIsJustUnlock(type);
    setUnlock(type);
    return true;
  }
  if (record_.isObject()) record_.set(std::to_string(type), 0);
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr)
    alert->showAlert(std::to_string(level) + kLevelText);
  return false;
}

int UnlockController::getClickState(const std::string& key) const { return stateOf(key); }

void UnlockController::setClickState(const std::string& key, int state, bool isSaveData) {
  if (stateOf(key) == 0) return;
  record_.set(key, state);
  if (isSaveData) saveData();
}

void UnlockController::setClickStateClicked(const std::string& key) {
  if (stateOf(key) != 2) return;
  record_.set(key, 3);
  saveData();
}

}  // namespace tarvek
