/*
 * Keeps one record of feature states and button highlights in memory, moves its values as the hero
 * level and taps change, and sends it whole to the server. init comes first: it fills record_ from
 * the reader or from newRecord before its done handler runs. Taps go through clickCheckUnlock,
 * which refreshes, unlocks and saves under a WriteBatch. After a level-up, updateLevelChangeList
 * marks and queues the opened features; checkLevelChange then starts showAlert, which is entered
 * again from each closing alert until the queue is empty and the waiting callbacks can run.
 */
#include "module/unlock/UnlockController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/beauty/BeautyController.h"
#include "module/friend/FriendController.h"
#include "module/learnFight/LearnFightController.h"
#include "module/magicTower/MagicTowerController.h"
#include "module/main/MainController.h"
#include "module/rankFight/RankFightController.h"
#include "module/store/StoreController.h"
#include "module/strength/StrengthController.h"
#include "module/temple/TempleController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

UnlockController::UnlockController(orvel::ICommand* cmd, orvel::IData* gameData, ControllerContainer* controllers)
    : orvel::Controller(cmd),
      data(gameData),
      controllerContainer(controllers),
      model_(gameData),
      reader_(cmd, gameData, kRecordType) {}

rt::Value UnlockController::newRecord() {
  rt::Value r = rt::Value::object();
  for (int id : UnlockType::kNewRecordFeatures) r.set(std::to_string(id), UnlockState::LOCK);
  for (const char* key : UnlockType::kButtons) r.set(key, UnlockState::NO_CLICK);
  return r;
}

// ---- Start-up

void UnlockController::init(const rt::Handler& initDoneHandler) {
  initDoneHandler_ = initDoneHandler;
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void UnlockController::recordRead(const PlayerRecordRead& read) {
  switch (read.state) {
    case PlayerRecordRead::State::Stored:
      record_ = read.record;
      finishInit();
      return;
    case PlayerRecordRead::State::Unreadable:
      // Unknown is not missing: defaults for this run only, never written over what the server keeps.
      rt::trace("unlock: the stored record could not be read; defaults for this run, nothing is saved");
      record_ = newRecord();
      writesBlocked_ = true;
      finishInit();
      return;
    case PlayerRecordRead::State::Absent:
      record_ = newRecord();
      // Sent directly and not through saveData, because start-up goes on only when the reply
      // reaches newRecordSaved.
      command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &UnlockController::newRecordSaved),
                    rt::Value::object({{"type", kRecordType}, {"content", record_}}));
      return;
  }
}

void UnlockController::newRecordSaved(const rt::Value&, const rt::Value&) { finishInit(); }

void UnlockController::finishInit() {
  // The handler is copied and the member cleared before the call, so a callback that starts init
  // again does not lose its new handler.
  rt::Handler done = initDoneHandler_;
  initDoneHandler_ = {};
  done.execute();
}

void UnlockController::saveData() {
  if (writesBlocked_ || !record_.isObject()) return;
  // Inside a batch the request is only noted; the last WriteBatch to end sends it.
  if (batches_ > 0) {
    batchedWrite_ = true;
    return;
  }
  command->call(GameCommand::CLIENT_ADD, rt::Handler(), rt::Value::object({{"type", kRecordType}, {"content", record_}}));
}

UnlockController::WriteBatch::WriteBatch(UnlockController* unlock) : unlock_(unlock) {
  if (unlock_) ++unlock_->batches_;
}

UnlockController::WriteBatch::~WriteBatch() {
  // Batches nest by count: the inner one of a keyed tap takes batches_ from 2 to 1 and writes
  // nothing, the outer one reaches 0 and writes once if a save was asked for. The controller must
  // outlive the batch.
  if (!unlock_ || --unlock_->batches_ > 0 || !unlock_->batchedWrite_) return;
  unlock_->batchedWrite_ = false;
  unlock_->saveData();
}

// ---- Feature states and button highlights

int UnlockController::stateOf(const std::string& key) const { return record_.get(key).toInt32(); }

bool UnlockController::showCheckIsJustUnlock(int type) {
  const std::string key = std::to_string(type);
  // Ids the record does not hold stay missing; they read as 0.
  if (!UnlockType::isFeature(type) || !record_.has(key)) return false;
  const int before = stateOf(key);
  int now = before;
  // Below the unlock level the state falls back to locked, even from 2. Once the level is reached,
  // 0 becomes 1, while 1 and 2 stay, so the result remains true until setUnlock runs.
  if (!model_.getIsUnlock(type)) now = UnlockState::LOCK;
  else if (before == UnlockState::LOCK) now = UnlockState::JUST_UNLOCK;
  if (now != before) {
    record_.set(key, now);
    saveData();
  }
  return now == UnlockState::JUST_UNLOCK;
}

int UnlockController::getUnlockState(int type) {
  showCheckIsJustUnlock(type);
  return stateOf(std::to_string(type));
}

void UnlockController::setUnlock(int type, bool isSaveData) {
  if (!record_.isObject()) return;
  const std::string key = std::to_string(type);
  const rt::Value before = record_.get(key);
  record_.set(key, UnlockState::UNLOCK);
  // Only a highlight still at 1 is raised; one already tapped stays at 3, so unlocking again does
  // not make it glow again.
  auto raise = [this](const char* button) {
    if (stateOf(button) == UnlockState::NO_CLICK) record_.set(button, UnlockState::ENABLE_CLICK);
  };
  if (type == UnlockType::SHOP) raise(UnlockType::BTN_MAIN_SHOP);
  if (type == UnlockType::BEAUTY) raise(UnlockType::BTN_BEAUTY);
  if (isSaveData && !(before.isNumber() && before.toInt32() == UnlockState::UNLOCK)) saveData();
}

bool UnlockController::clickCheckUnlock(int type) {
  if (model_.getIsUnlock(type)) {
    WriteBatch oneWrite(this);
    showCheckIsJustUnlock(type);
    setUnlock(type);
    return true;
  }
  const std::string key = std::to_string(type);
  // Changed in memory only; the next write carries it. An id the record does not hold is not
  // added.
  if (record_.has(key)) record_.set(key, UnlockState::LOCK);
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr)
    alert->showAlert(std::to_string(model_.getUnLockLevel(type)) + UnlockConfig::kLevelText);
  return false;
}

bool UnlockController::clickCheckUnlock(int type, const std::string& clickedKey) {
  // Opened before the gate so that the tap's highlight joins its write. A first tap on feature 40
  // with BTN_MAIN_SHOP takes the state through 0, 1, 2 and the highlight through 1, 2, 3, and
  // sends one record.
  WriteBatch oneWrite(this);
  if (!clickCheckUnlock(type)) return false;
  setClickStateClicked(clickedKey);
  return true;
}

int UnlockController::getClickState(const std::string& key) const { return stateOf(key); }

void UnlockController::setClickState(const std::string& key, int state, bool isSaveData) {
  // Zero stands for a missing key too, so an unknown button is not added to the record.
  if (stateOf(key) == 0) return;
  record_.set(key, state);
  if (isSaveData) saveData();
}

void UnlockController::setClickStateClicked(const std::string& key) {
  if (stateOf(key) != UnlockState::ENABLE_CLICK) return;
  record_.set(key, UnlockState::CLICKED);
  saveData();
}

// ---- Level-ups

void UnlockController::updateLevelChangeList() {
  std::vector<UnlockItemVo> list;
  // Ids are gathered before any state changes, because setUnlock writes to the same record this
  // loop walks.
  std::vector<int> ids;
  if (auto o = record_.asObject())
    for (const auto& [key, value] : o->members.items()) {
      // Only the listed feature ids, written as decimal text, are features; button keys are not.
      const std::string& k = key.str();
      // At most three digits keeps stoi in range; the round trip below then rejects padded text,
      // as "040" becomes 40 and prints as "40".
      if (k.empty() || k.size() > 3 || k.find_first_not_of("0123456789") != std::string::npos) continue;
      int id = std::stoi(k);
      if (std::to_string(id) == k && UnlockType::isFeature(id)) ids.push_back(id);
    }
  for (int id : ids) {
    if (!model_.getIsUnlock(id) || stateOf(std::to_string(id)) == UnlockState::UNLOCK) continue;
    setUnlock(id, false);
    list.push_back({id, model_.getUnLockAlert(id)});
  }
  levelChangeList_ = std::move(list);
  saveData();
}

void UnlockController::checkLevelChange(const rt::Handler& doneHandler) {
  levelDoneHandler_ = doneHandler;
  auto* main = controllerContainer ? controllerContainer->mainController : nullptr;
  if (!main || !main->getIsLevelChange() || levelChangeList_.empty()) {
    rt::Handler done = levelDoneHandler_;
    levelDoneHandler_ = {};
    done.execute();
    return;
  }
  showAlert();
}

// Needs a container: showAlert is first entered from checkLevelChange, after that has found the
// main controller in it. An empty handler means there is no screen to open for the feature.
rt::Handler UnlockController::openerOf(int type) const {
  auto* k = controllerContainer;
  switch (type) {
    case UnlockType::STRENGTH: return rt::Handler(k->strengthController, &StrengthController::showWindow);
    case UnlockType::BEAUTY: return rt::Handler(k->beautyController, &BeautyController::showWindow);
    case UnlockType::FRIEND: return rt::Handler(k->friendController, &FriendController::showWindow);
    case UnlockType::LEARN_FIGHT: return rt::Handler(k->learnFightController, &LearnFightController::showWindow);
    case UnlockType::RANK_FIGHT: return rt::Handler(k->rankFightController, &RankFightController::showWindow);
    case UnlockType::ARMY_SYSTEM: return rt::Handler(k->armyGroupController, &ArmyGroupController::showWindow);
    case UnlockType::ARMY_BATTLE:
      return rt::Handler(k->armyBattleChooseController, &ArmyBattleChooseController::showWindow);
    case UnlockType::TEMPLE: return rt::Handler(k->templeController, &TempleController::showWindow);
    case UnlockType::MAGIC_TOWER: return rt::Handler(k->magicTowerController, &MagicTowerController::showWindow);
    case UnlockType::SHOP: return rt::Handler(k->storeController, &StoreController::showWindow);
    default: return {};
  }
}

void UnlockController::showAlert() {
  // Worked from the end of the list; each announcement's close comes back here.
  while (!levelChangeList_.empty()) {
    // Taken off the list before it is shown, so the close handler goes on with the next one. A
    // list of 5, 40, 11 is announced as 11, 40, 5.
    UnlockItemVo item = levelChangeList_.back();
    levelChangeList_.pop_back();
    // A feature open from level 1, or without a table row and so at level 0, is dropped without an
    // announcement.
    if (model_.getUnLockLevel(item.type) <= 1) continue;
    auto* alert = controllerContainer ? controllerContainer->alertController : nullptr;
    const rt::Handler next(this, &UnlockController::showAlert);
    // These two have no opener, so they get a plain alert with the table's text; other features
    // without one, such as 50, are skipped below.
    if (item.type == UnlockType::SIGN || item.type == UnlockType::EXPLORE) {
      if (!alert) continue;
      announcing_ = true;
      alert->showAlert(item.content, {}, {}, next);
      return;
    }
    rt::Handler open = openerOf(item.type);
    if (!open || !alert) continue;
    announcing_ = true;
    // Trying the feature leaves the map for its screen; a tutorial list waiting for the announcements would
    // shade that screen with a hole over nothing the player can reach, so it waits for a later rise instead.
    const rt::Handler tryIt([this, open] {
      afterAnnouncements_.clear();
      open.execute();
    });
    alert->showNewActiveAlert(item.type, tryIt, {}, next);
    return;
  }
  // Cleared before the callbacks, so that afterAnnouncements called from one of them runs its
  // function at once.
  announcing_ = false;
  rt::Handler done = levelDoneHandler_;
  levelDoneHandler_ = {};
  done.execute();
  std::vector<std::function<void()>> after = std::move(afterAnnouncements_);
  // A moved-from vector has no promised content, so it is emptied explicitly; looping over the
  // local one lets a function queue others without disturbing the walk.
  afterAnnouncements_.clear();
  for (auto& fn : after) fn();
}

void UnlockController::afterAnnouncements(std::function<void()> fn) {
  if (!announcing_) {
    fn();
    return;
  }
  afterAnnouncements_.push_back(std::move(fn));
}

}  // namespace tarvek
