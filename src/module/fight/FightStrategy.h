#pragma once
#include <cstdint>
#include <vector>

#include "module/util/TapGuard.h"
#include "module/fight/FightStrategyItemVo.h"
#include "module/fight/FightView.h"
#include "runtime/core/Value.h"

namespace orvel {
class ICommand;
class IData;
}  // namespace orvel
namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

class ControllerContainer;

/// The strategy page of a campaign stage: the latest players' reports of it, each row replaying its battle as
/// a "records" battle. The battle control owns one and passes `showStrategy` on to it.
class FightStrategy {
public:
  FightStrategy(orvel::ICommand* cmd, orvel::IData* data, ControllerContainer* controllers, FightView* view);

  /// Opens the page of the stage at these wire positions.
  void showStrategy(int32_t chapterIndex, int32_t stageIndex);
  /// The rows of a 720 list: one per report that is not empty, each keeping its position in the list.
  static std::vector<FightStrategyItemVo> getStrategyRecords(const rt::Value& list);

  /// The positions the page was opened with; a replay sends these, whatever battles ran in between.
  int32_t chapterIndex() const { return chapterIndex_; }
  int32_t stageIndex() const { return stageIndex_; }

private:
  void loaded();
  /// The busy overlay and 720; also the page's re-show.
  void request();
  void showRecords(const rt::Value& reply, const rt::Value&);
  void renderRow(FightView::StrategyRow* row, const rt::Value& item);
  void rowTapped(ulvar::ListClickEvent* click);
  void startReplay();

  orvel::ICommand* command;
  orvel::IData* data;
  ControllerContainer* controllerContainer;
  FightView* view;
  int32_t chapterIndex_ = 0;
  int32_t stageIndex_ = 0;
  // The showing of the page whose replay request is out; 0 for none.
  uint64_t replayingIn_ = 0;
  TapGuard replaying_;
};

}  // namespace tarvek
