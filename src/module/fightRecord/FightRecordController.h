#pragma once
#include <string>
#include <vector>

#include "module/util/TapGuard.h"
#include "container/ModuleController.h"
#include "module/fightRecord/FightRecordModel.h"
#include "module/fightRecord/FightRecordView.h"
#include "module/fightRecord/FightRecordVo.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

/// The fight records window: the player's totals and recent battles against other players, newest first; a row
/// replays its battle, a selected row's rival can be asked to be a friend.
class FightRecordController : public ModuleController {
public:
  static constexpr const char* kResourceType = "TYPE_FIGHT_RECORD";

  FightRecordController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                        ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the window with every record; also the page's re-show and the end of a replay.
  void showWindow();
  /// Opens the window with the arena records only.
  void showReportWindow();

  FightRecordView& view() { return view_; }
  /// The rows the list was given.
  const std::vector<FightRecordVo>& recordList() const { return _recordList; }

private:
  void open(bool isReport);
  void showOwnRow();
  void showHero(const rt::Value& reply, const rt::Value&);
  void collectRivals();
  void showRecords(const rt::Value& roles);
  void renderRow(FightRecordView::Row* row, const rt::Value& item);
  void renderSelection(FightRecordView::Row* row, const rt::Value& data);
  void rowTapped(ulvar::ListClickEvent* click);
  void replay(int32_t id);
  void startReplay();
  void addFriend();
  void friendAsked(const rt::Value& reply, const rt::Value&);
  void hidePage();

  FightRecordModel model_;
  FightRecordView view_;
  bool _isReport = false;
  std::vector<FightRecordVo> _recordList;
  std::vector<std::string> rivalNames_;
  // A replay's 1303 is out.
  TapGuard replaying_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
