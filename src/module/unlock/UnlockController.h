#pragma once
#include <functional>
// Feature unlocks and button highlights, kept in the per-player "unlock" record; after a level-up it
// announces, one after the other, the features the new level opened.
#include <string>
#include <vector>

#include "module/unlock/UnlockConfig.h"
#include "module/unlock/UnlockItemVo.h"
#include "module/unlock/UnlockModel.h"
#include "module/unlock/UnlockType.h"
#include "module/util/PlayerRecord.h"
#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ControllerContainer;

class UnlockController : public orvel::Controller {
public:
  static constexpr const char* kRecordType = UnlockConfig::kRecordType;

  UnlockController(orvel::ICommand* command, orvel::IData* data, ControllerContainer* controllerContainer);

  /// Start-up: reads the record, or writes a new one when the read succeeded and found none. A read still
  /// failing after its retries leaves the stored record alone: the defaults serve this run, and nothing of
  /// the type is written. Done runs in every case.
  void init(const rt::Handler& initDoneHandler);
  /// Writes the whole record, without a callback. Nothing is written in a run whose read failed.
  void saveData();
  /// Writes asked for while one lives go out as one write when it ends: one tap, one write.
  class WriteBatch {
  public:
    explicit WriteBatch(UnlockController* unlock);
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

  private:
    UnlockController* unlock_;
  };

  // ---- Feature states (0 locked, 1 just unlocked, 2 unlocked) and button highlights (1, 2 glowing, 3 clicked)

  /// The refresh rule, then the feature's state (0 for a missing key).
  int getUnlockState(int type);
  /// The hero level that opens the feature; 0 when the level-open table has no row for it.
  int getUnlockLevel(int type) const { return model_.getUnLockLevel(type); }
  /// The refresh rule; true when the state is now 1.
  bool showCheckIsJustUnlock(int type);
  /// State 2; feature 40 raises "BTN_MAIN_SHOP" and feature 2 "BTN_BEAUTY" from 1 to 2.
  void setUnlock(int type, bool isSaveData = true);
  /// The gate of every gated button: false, with the level alert, below the unlock level.
  bool clickCheckUnlock(int type);
  /// The gate, and once it passes the click of the button's highlight key: one write of the record.
  bool clickCheckUnlock(int type, const std::string& clickedKey);
  int getClickState(const std::string& key) const;
  bool getClickStateEnableClick(const std::string& key) const { return getClickState(key) == UnlockState::ENABLE_CLICK; }
  /// Only a key present and non-zero takes the state.
  void setClickState(const std::string& key, int state, bool isSaveData = true);
  /// 2 becomes 3 and is saved; any other value stays.
  void setClickStateClicked(const std::string& key);

  // ---- Level-ups

  /// After a hero level-up: sets every feature the level opened to 2, lists them for the announcements
  /// (replacing any list not yet announced) and saves the record.
  void updateLevelChangeList();
  /// Last in a reward sequence: announces the listed features one after the other, from the end of the
  /// list; done runs when the last is closed, or at once when there was no level change.
  void checkLevelChange(const rt::Handler& doneHandler = {});
  /// The announcements not yet shown, in list order.
  const std::vector<UnlockItemVo>& pendingList() const { return levelChangeList_; }
  /// An announcement is on screen.
  bool announcing() const { return announcing_; }
  /// Runs the function once no announcement is on screen: at once, or after the last is closed. Trying a
  /// feature from an announcement drops the functions still waiting.
  void afterAnnouncements(std::function<void()> fn);

  /// The record in memory: the truth from start-up on.
  const rt::Value& record() const { return record_; }
  bool canSave() const { return !writesBlocked_; }
  UnlockModel& model() { return model_; }
  /// A new player's record: thirteen feature ids at 0, eleven button keys at 1.
  static rt::Value newRecord();

private:
  void recordRead(const PlayerRecordRead& read);
  void newRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit();
  int stateOf(const std::string& key) const;
  void showAlert();
  rt::Handler openerOf(int type) const;

  orvel::IData* data;
  ControllerContainer* controllerContainer;
  UnlockModel model_;
  PlayerRecordReader reader_;
  rt::Handler initDoneHandler_;
  rt::Handler levelDoneHandler_;
  rt::Value record_;
  bool writesBlocked_ = false;
  int batches_ = 0;
  bool batchedWrite_ = false;
  std::vector<UnlockItemVo> levelChangeList_;
  bool announcing_ = false;
  std::vector<std::function<void()>> afterAnnouncements_;
};

}  // namespace tarvek
