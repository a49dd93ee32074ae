#pragma once
// The chapter map: the chapter list, a chapter's stage list, invaded stages fought from the list, the
// all-star reward, and the open check that tells what a won stage battle opened.
#include <cstdint>
#include <functional>
#include <string>

#include "container/ModuleController.h"
#include "module/map/MapModel.h"
#include "module/map/MapView.h"
#include "module/util/PageOpening.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
class FrameClip;
}  // namespace ulvar

namespace tarvek {

namespace module::map {
class MapItemRendererUI;
class MapStageItemRendererUI;
}  // namespace module::map

class MapController : public ModuleController {
public:
  MapController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                ControllerContainer* controllers);

  /// Opens the chapter list with fresh progress; also the chapter list's re-show function.
  virtual void showWindow();
  /// The open check after a won stage battle (the done function of the stage-after story).
  void checkOpen();
  /// The tutorial's progress: sends 701 {indexs: null} and, whatever its errno, calls back with the number of
  /// stages of chapter 1 whose first condition is passed.
  void getCurrentStage(std::function<void(int)> callback);
  /// Switches off over-drag of the chapter list (building its window when there is none).
  void setChapterListDisDrag();
  /// The same for the stage list.
  void setStageListDisDrag();

  MapModel& model() { return model_; }
  MapView& view() { return view_; }
  int32_t openChapterId() const { return openChapterId_; }
  const MapItemRendererVoPtr& targetChapter() const { return target_; }
  bool newChapterFlag() const { return newChapter_; }
  bool checkPending() const { return checkPending_; }
  /// The glow on a stage row, null when none is placed.
  ulvar::FrameClip* stageGlow() const { return glow_.get(); }

private:
  void chapterListReplied();
  void renderChapter(module::map::MapItemRendererUI* row, const rt::Value& item);
  void chapterTapped(ulvar::ListClickEvent* click);
  void chapterStoryDone();
  void chapterPageHidden(double showing);

  void openStageList();
  /// Fills the header and the grid from the store and pushes the stage list page.
  void drawStageList();
  void refreshStageList();
  void renderStage(module::map::MapStageItemRendererUI* row, const rt::Value& item);
  void stageTapped(ulvar::ListClickEvent* click);
  void startInvadedBattle();
  void invadedStageRefresh();
  void stagePageHidden(double showing);

  void placeGlow(int32_t stageId);
  void removeGlow();
  void showSword(ulvar::FrameClip* sword, bool shown);

  void rewardTapped();
  void takeAllStarReward();
  void heroTapped();
  void storeTapped();
  void homeTapped();

  MapModel model_;
  MapView view_;
  int32_t openChapterId_ = 0;
  MapItemRendererVoPtr target_;
  bool newChapter_ = false;
  bool checkPending_ = false;
  bool listRefreshed_ = false;
  // When the stage list's refresh went out; -1 while none is.
  double refreshOut_ = -1;
  // A page window built by a drag lock before the page was ever shown.
  bool chapterPrebuilt_ = false, stagePrebuilt_ = false;
  std::shared_ptr<ulvar::FrameClip> glow_;
  int32_t glowStageId_ = -1;
  std::string fightId_;
  rt::Value rewardReply_;
  // The chapter list's and the stage list's openings and refreshes.
  PageOpening opening_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
