#pragma once
// The stage detail between the stage list and a stage battle: the stage-before story, the star conditions,
// the battle for the next condition with the stage-after story and the map's open check after a win, and the
// explore window (fight again, sweep) that hands a robber found to the robber screen.
#include <cstdint>
#include <string>

#include "container/ModuleController.h"
#include "module/map/MapStageItemRendererVo.h"
#include "module/stageInfo/StageInfoModel.h"
#include "module/stageInfo/StageInfoView.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class StageInfoController : public ModuleController {
public:
  StageInfoController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                      ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the detail of the stage row of the chapter.
  virtual void showWindow(int32_t chapterId, const MapStageItemRendererVoPtr& stage);
  /// Fresh currencies and progress, then the page drawn; also the page's re-show function.
  void refresh();
  /// Opens the explore window over the page, or refreshes it when it is open.
  void showWipeOut();

  StageInfoModel& model() { return model_; }
  StageInfoView& view() { return view_; }
  /// The stage as last drawn; null before.
  const StageInfoVoPtr& stageVo() const { return vo_; }
  /// Set before handing over to the robber screen: the next drawing opens the explore window again.
  bool wipeOutReopen() const { return reopen_; }
  void setWipeOutReopen(bool reopen) { reopen_ = reopen; }

private:
  void storyDone();
  /// 500, then 701, whatever their errno, then the page drawn; the resource group first when asked.
  void requestAndDraw(bool load);
  void draw();
  void leaveUnbuilt();
  void renderCondition(module::stageInfo::StageInfoItemRendererUI* row, const rt::Value& item);

  void battleTapped();
  void startBattle();
  void battleEnded();
  void battleRewardsEnded();
  void searchTapped();
  void strategyTapped();
  void shopTapped();
  void heroTapped();

  void renderReward(module::stageInfo::StageInfoWipeOutItemRendererUI* row, const rt::Value& item);
  void closeWipeOut();
  void fightAgainTapped();
  void startFightAgain();
  void fightAgainRewardsEnded();
  void wipeOutTapped();
  void wipeOutRefreshed(SpendGuard::Spend spend);
  /// The robber found is shown; the explore window opens again when the player comes back.
  void toRobber();

  StageInfoModel model_;
  StageInfoView view_;
  int32_t chapterId_ = 0;
  int32_t stageId_ = 0;
  MapStageItemRendererVoPtr stage_;
  bool reopen_ = false;
  // A sweep is out: from its tap to its rewards the explore window's buttons take no tap.
  SpendGuard sweeping_;
  StageInfoVoPtr vo_;
  std::string fightId_;
  rt::Value exploreReply_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
