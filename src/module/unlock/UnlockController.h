#pragma once
// Feature unlocks and button highlights, kept in the per-player "unlock" record.
#include <string>

#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ControllerContainer;

class UnlockController : public orvel::Controller {
public:
  static constexpr const char* kRecordType = "unlock";

  UnlockController(orvel::ICommand* command, orvel::IData* data, ControllerContainer* controllerContainer);

  /// Start-up: reads the record, or writes a new one when the read found none; done runs in every case.
  void init(const rt::Handler& done);
  /// Writes the whole record, without a callback. Nothing is written in a run whose read failed.
  void saveData();

  /// After a hero level-up: lists the features the new level opened and saves the record (comes with the
  /// unlock announcements).
  void updateLevelChangeList() {}

  // ---- Feature states (0 locked, 1 just unlocked, 2 unlocked) and button highlights (1, 2 glowing, 3 clicked)

  /// The refresh rule, then the feature's state (0 for a missing key).
  int getUnlockState(int type);
  /// The hero level that opens the feature; 0 when the level-open table has no row for it.
  int getUnlockLevel(int type) const;
  /// The refresh rule; true when the state is now 1.
  bool showCheckIsJustUnlock(int type);
  /// State 2; feature 40 raises "BTN_MAIN_SHOP" and feature 2 "BTN_BEAUTY" from 1 to 2.
  void setUnlock(int type, bool isSaveData = true);
  /// The gate of every gated button: false, with the level alert, below the unlock level.
  bool clickCheckUnlock(int type);
  int getClickState(const std::string& key) const;
  bool getClickStateEnableClick(const std::string& key) const { return getClickState(key) == 2; }
  /// Only a key present and non-zero takes the state.
  void setClickState(const std::string& key, int state, bool isSaveData = true);
  /// 2 becomes 3 and is saved; any other value stays.
  void setClickStateClicked(const std::string& key);

  /// The record in memory: the truth from start-up on.
  const rt::Value& record() const { return record_; }
  /// A new player's record: thirteen feature ids at 0, eleven button keys at 1.
  static rt::Value newRecord();

private:
  void unlockInfoHandler(const rt::Value& reply, const rt::Value& param);
  void newRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit();
  int heroLevel() const;
  int stateOf(const std::string& key) const;

  orvel::IData* data;
  ControllerContainer* controllerContainer;
  rt::Handler initDoneHandler;
  rt::Value record_;
  bool writesBlocked_ = false;
};

}  // namespace tarvek
