/*
 * Runs the chapter map: a chapter list, the stage list of the chapter tapped, and the ways from
 * there into battles, rewards and other screens. Opening either list fetches the progress, redraws
 * from the model and pushes the page with a re-show function that does the same again on the way
 * back. A tapped chapter passes through its story before its stages open, with target_ and
 * openChapterId_ carrying the choice between the steps. After a battle, checkOpen waits for both
 * the story's end and the refreshed list before it announces what has opened.
 */
#include "module/map/MapController.h"

#include <memory>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/map/MapItemRendererUI.h"
#include "layouts/module/map/MapStageItemRendererUI.h"
#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"
#include "module/alert/AlertController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/guide/GuideController.h"
#include "module/guide/GuideEvent.h"
#include "module/map/MapConfig.h"
#include "module/publicComponents/RendererManager.h"
#include "module/rewards/RewardsController.h"
#include "module/stageInfo/StageInfoController.h"
#include "module/store/StoreController.h"
#include "module/story/StoryController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/components/FrameClip.h"

namespace tarvek {

using module::map::MapItemRendererUI;
using module::map::MapStageItemRendererUI;
using module::map::MapStagesUI;
using module::map::MapUI;

namespace {
// The argument shared by all progress requests here; the key is sent with an explicit null.
rt::Value progressArgs() { return rt::Value::object({{"indexs", rt::Value::null()}}); }

void sendGuide(ControllerContainer* controllers, const char* name) {
  if (auto* guide = controllers->guideContriller) guide->dispatchGuideEvent(name);
}
}  // namespace

// Row and button handlers are attached in onBuilt, because the controls do not exist until a page
// builds its window. The stack-hide handlers belong to the page itself and are set at once.
MapController::MapController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  auto& chapters = view_.chapterPage();
  chapters.setStackHide(rt::Handler(this, &MapController::chapterPageHidden));
  chapters.onBuilt([this](MapUI& ui) {
    ui.list_chapter->renderHandler = rt::Handler(this, &MapController::renderChapter);
    ui.list_chapter->clickHandler = rt::Handler(this, &MapController::chapterTapped);
  });
  auto& stages = view_.stagePage();
  stages.setStackHide(rt::Handler(this, &MapController::stagePageHidden));
  stages.onBuilt([this](MapStagesUI& ui) {
    ui.list_stages->renderHandler = rt::Handler(this, &MapController::renderStage);
    ui.list_stages->clickHandler = rt::Handler(this, &MapController::stageTapped);
    ui.btn_hero->setClickHandler(rt::Handler(this, &MapController::heroTapped));
    ui.btn_store->setClickHandler(rt::Handler(this, &MapController::storeTapped));
    ui.btn_top_page->setClickHandler(rt::Handler(this, &MapController::homeTapped));
    ui.image_cross_reward->addEventListener("click", view_.stagePage().life(), this, &MapController::rewardTapped);
  });
}

// ---- The chapter list

void MapController::showWindow() {
  // A failed 701 draws from the progress held; the error hook has shown its text.
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .load("TYPE_MAP")
      .then(GameCommand::MAP_DUNGEON_GET_INFO, progressArgs(), {}, false)
      .run([this] {
        // The reply may come after the player has moved on, so the opening is asked again before
        // anything is drawn or pushed.
        if (opening_.holds(controllerContainer->mainController)) chapterListReplied();
      });
}

void MapController::chapterListReplied() {
  auto& page = view_.chapterPage();
  // A window the tutorial's lock built before the package was loaded has no art: built anew, lock and all.
  const bool carryLock = chapterPrebuilt_;
  if (chapterPrebuilt_) page.hide();
  chapterPrebuilt_ = false;
  MapUI& ui = page.show();
  if (carryLock) ui.list_chapter->setRedundancyMove(false);
  model_.shot();
  rt::Value rows = rt::Value::array();
  const auto chapters = model_.getChapterList();
  for (const auto& vo : chapters) rows.push(rt::Value(vo));
  ui.list_chapter->setArray(rows);
  // More rows than in view: the first open chapter among the rows above the last screenful comes to the top.
  int top = 0;
  // With 10 chapters this is 4, so rows 0 to 3 are searched and an open chapter at row 2 becomes
  // the top. With 6 or fewer the loop does not run and the list starts at row 0; the cast to int
  // keeps the difference from wrapping below zero.
  const int above = static_cast<int>(chapters.size()) - MapConfig::CHAPTER_ROWS_IN_VIEW;
  for (int i = 0; i < above; ++i)
    if (chapters[static_cast<size_t>(i)]->isActivate) {
      top = i;
      break;
    }
  ui.list_chapter->setPageIndex(top);
  sendGuide(controllerContainer, GuideEvent::GOTO_MAP);
  // Coming back to this page runs showWindow, so the progress is fetched again and the rows are
  // rebuilt.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &MapController::showWindow));
  // newChapter_ is set by checkOpen and cleared by openStageList, so the sword stays on this list
  // until a chapter is entered.
  showSword(ui.frame_sword, newChapter_);
}

void MapController::renderChapter(MapItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  // The tap handler reads the chapter back from the row's data, so it must be stored here.
  row->data = item;
  row->clip_mapselected->setFrame(0);
  if (auto vo = item.as<MapItemRendererVo>()) RendererManager::mapChapterRenderHandler(row, vo.get());
}

void MapController::chapterTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<MapItemRendererVo>();
  // A chapter not yet open ignores the tap and leaves target_ as it was.
  if (!vo || !vo->isActivate) return;
  // Set before the story starts, because chapterStoryDone takes no argument and openStageList
  // reads the chapter from here.
  target_ = vo;
  sendGuide(controllerContainer, GuideEvent::CLICK_CHARPTER2);
  controllerContainer->storyController->tryStory(target_->configId, rt::Handler(this, &MapController::chapterStoryDone),
                                                 StoryType::TYPE_CHAPTER_BEFORE);
}

void MapController::chapterStoryDone() {
  sendGuide(controllerContainer, GuideEvent::CLICK_CHARPTER);
  openStageList();
}

void MapController::chapterPageHidden(double showing) {
  removeGlow();
  // The stack hands the PageLife::Showing value over as a number; it is turned back and passed on
  // for the page to act on.
  view_.chapterPage().hide(static_cast<PageLife::Showing>(showing));
}

void MapController::setChapterListDisDrag() {
  // Asked before show(), which would make the answer true. The flag marks a window first shown by
  // this call, which chapterListReplied then replaces.
  if (!view_.chapterPage().isShown()) chapterPrebuilt_ = true;
  view_.chapterPage().show().list_chapter->setRedundancyMove(false);
}

void MapController::setStageListDisDrag() {
  // The same order as for the chapter list; openStageList drops a window marked here before it
  // shows its own.
  if (!view_.stagePage().isShown()) stagePrebuilt_ = true;
  view_.stagePage().show().list_stages->setRedundancyMove(false);
}

// ---- The stage list

void MapController::openStageList() {
  if (!target_) return;
  removeGlow();
  // The chapter is rebuilt from the model because the held object may predate the last refresh.
  // When the model has none, the page and the held chapter stay unchanged.
  auto rebuilt = model_.getChapterVo(target_->configId);
  if (!rebuilt) return;
  target_ = rebuilt;
  // drawStageList and stageTapped work from this id; 0 means that no chapter has been opened yet.
  openChapterId_ = target_->configId;
  newChapter_ = false;
  if (stagePrebuilt_) view_.stagePage().hide();
  stagePrebuilt_ = false;
  MapStagesUI& ui = view_.stagePage().show();
  ui.item_head->clip_mapselected->setFrame(0);
  showSword(ui.frame_sword, false);
  drawStageList();
  auto* unlock = controllerContainer->unlockController;
  // The ring shows while the unlock state of this button allows it; heroTapped marks the same key
  // as clicked and hides the ring at once.
  const bool ring = unlock && unlock->getClickStateEnableClick(MapConfig::BTN_MAIN_GENERAL);
  ui.frame_general->setVisible(ring);
  if (ring) ui.frame_general->gotoAndPlay(0);
  else ui.frame_general->stop();
}

// Redraws the head and the rows from the model without sending anything, for openStageList and for
// the return from an invaded stage.
void MapController::drawStageList() {
  auto& page = view_.stagePage();
  MapStagesUI& ui = page.show();
  // A chapter the model cannot give leaves the held one in use for the head and the reward image.
  if (auto fresh = model_.getChapterVo(openChapterId_)) target_ = fresh;
  RendererManager::mapChapterRenderHandler(ui.item_head, target_.get());
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getStageList(openChapterId_)) rows.push(rt::Value(vo));
  ui.list_stages->setArray(rows);
  ui.image_cross_reward->setVisible(target_ && target_->allPassCardVo != nullptr);
  // Pushed on redraws too: over itself with the same re-show function the stack adds no record, so
  // one step back still leaves the page.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &MapController::refreshStageList));
}

void MapController::refreshStageList() {
  // One refresh out at a time, without the overlay so the player may still leave: a second back while it is
  // out asks nothing more (given up after the overlay's limit, as any other wait).
  const double now = rt::Loop::current().now();
  // refreshOut_ holds the time the request was sent, or -1 with none out. Once the limit has
  // passed, a new call sends again even if no reply came.
  if (refreshOut_ >= 0 && now - refreshOut_ < LoaderController::kOverlayLimitMs) return;
  refreshOut_ = now;
  // Owned by the opening: a player who has left meanwhile gets no stage list pushed back.
  RequestChain(command, nullptr, opening_.begin(controllerContainer->mainController))
      .then(GameCommand::MAP_DUNGEON_GET_INFO, progressArgs(), {}, false)
      .run([this] {
        // Cleared before the opening is checked; otherwise a reply for a player who has left would
        // block the next refresh until the limit.
        refreshOut_ = -1;
        if (!opening_.holds(controllerContainer->mainController)) return;
        // Must come before checkOpen: it removes the glow, hides the sword and clears newChapter_,
        // which would undo what the check puts up.
        openStageList();
        listRefreshed_ = true;
        if (checkPending_) checkOpen();
      });
}

void MapController::renderStage(MapStageItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  // Kept for stageTapped and for placeGlow, which finds a stage's row through it.
  row->data = item;
  auto vo = item.as<MapStageItemRendererVo>();
  // A recycled row keeps no glow of the stage it showed before.
  if (glow_ && glow_->parent() == row && (!vo || vo->configId != glowStageId_)) removeGlow();
  if (vo) RendererManager::mapStageRenderHandler(row, vo.get());
}

void MapController::stageTapped(ulvar::ListClickEvent* click) {
  // Taps on a disabled stage, or before a chapter was opened, do nothing.
  if (openChapterId_ == 0 || !click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<MapStageItemRendererVo>();
  if (!vo || !vo->enable) return;
  if (glow_ && glow_->parent() == click->currentTarget.get()) removeGlow();
  // An invaded stage goes straight to battle with a fight id from the server; any other stage
  // opens the stage info window.
  if (vo->isInvade) {
    auto args = MapModel::stageAddress(*vo, GameCommand::MAP_DUNGEON_BATTLE_FIGHT);
    if (!args) return;
    // The reply step keeps the fight id in fightId_, since the closing step takes no argument.
    RequestChain(command, controllerContainer->loaderController, alive_)
        .then(GameCommand::MAP_DUNGEON_BATTLE_FIGHT, *args,
              [this](const rt::Value& content) { fightId_ = content["fightId"].toString(); })
        .run([this] { startInvadedBattle(); });
    return;
  }
  // Both halves of the open check are reset before the stage window opens, so a refresh or story
  // end from an earlier battle cannot complete the next check.
  checkPending_ = false;
  listRefreshed_ = false;
  model_.shot();
  if (auto* guide = controllerContainer->guideContriller) guide->endGuide();
  controllerContainer->stageInfoController->showWindow(openChapterId_, vo);
}

void MapController::startInvadedBattle() {
  // The last argument runs after the battle and brings the stage list up to date.
  controllerContainer->fightController->showView(FightType::INVADE, fightId_, {},
                                                 rt::Handler(this, &MapController::invadedStageRefresh));
}

void MapController::invadedStageRefresh() {
  // No open check: an invaded stage has no stories and opens nothing.
  RequestChain(command, nullptr, opening_.begin(controllerContainer->mainController))
      .then(GameCommand::MAP_DUNGEON_GET_INFO, progressArgs(), {}, false)
      .run([this] {
        // drawStageList rather than openStageList, so the sword, the ring and newChapter_ stay as
        // they are.
        if (opening_.holds(controllerContainer->mainController)) drawStageList();
      });
}

void MapController::stagePageHidden(double showing) {
  // Taken off before the page hides, so that glow_ does not hold on to a row of a window that is
  // going away.
  removeGlow();
  view_.stagePage().hide(static_cast<PageLife::Showing>(showing));
}

// ---- The open check

void MapController::checkOpen() {
  // The two halves may come in either order. If the story ends first, this flag makes
  // refreshStageList call back here; if the list was refreshed first, the check goes straight on.
  checkPending_ = true;
  // Both halves of the return from a won battle: the story's end (here) and the refreshed list.
  if (!listRefreshed_) return;
  // Both ids are read before shot() runs at the end; -1 means that nothing new has opened.
  const int32_t chapterId = model_.getHasNewChapterOpenId();
  const int32_t stageId = model_.getHasNewStageOpenId();
  if (chapterId != -1) {
    if (auto chapter = model_.getChapterVo(chapterId)) {
      // Chapter 3 gets the sword and the alert, chapter 4 the alert alone. newChapter_ carries the
      // hint to the chapter list, while the stage page shows it now if its window exists.
      if (chapter->configId <= MapConfig::SWORD_CHAPTER_MAX) {
        newChapter_ = true;
        if (MapStagesUI* ui = view_.stagePage().ui()) showSword(ui->frame_sword, true);
      }
      controllerContainer->alertController->showAlert(RichText().text(MapConfig::NEW_CHAPTER_OPEN).text(chapter->name));
    }
  }
  if (stageId != -1) placeGlow(stageId);
  model_.shot();
}

void MapController::placeGlow(int32_t stageId) {
  MapStagesUI* ui = view_.stagePage().ui();
  if (!ui) return;
  // The search covers the rows the list holds now, so a stage without a visible row gets no glow.
  for (const auto& row : ui->list_stages->items()) {
    auto vo = row->data.as<MapStageItemRendererVo>();
    if (!vo || vo->configId != stageId || !row->parent() || !row->visible()) continue;
    if (!ulvar::App::asset().hasClass(MapConfig::GLOW)) {
      rt::trace("map: no stage glow, the animation is not among the loaded packages");
      return;
    }
    // One glow exists at a time; the old one goes before glow_ is overwritten, or it would stay on
    // its row with nothing left to remove it.
    removeGlow();
    glow_ = ulvar::make<ulvar::FrameClip>(MapConfig::GLOW);
    // The glow lies over the row, so it takes no pointer input and taps reach the stage beneath.
    glow_->setMouseEnabled(false);
    glow_->setMouseChildren(false);
    row->addChild(glow_);
    glow_->gotoAndPlay(0);
    // renderStage compares this id when a row is drawn again: the same stage keeps the glow,
    // another stage loses it.
    glowStageId_ = stageId;
    return;
  }
}

// May be called with no glow up. The clip is stopped and detached while glow_ still holds it, then
// released.
void MapController::removeGlow() {
  if (!glow_) return;
  glow_->stop();
  if (auto* parent = glow_->parent()) parent->removeChild(glow_.get());
  glow_.reset();
  glowStageId_ = -1;
}

void MapController::showSword(ulvar::FrameClip* sword, bool shown) {
  if (!sword) return;
  sword->setVisible(shown);
  // Played from its first frame when shown and stopped when hidden, so an unseen clip does not
  // keep running.
  if (shown) sword->gotoAndPlay(0);
  else sword->stop();
}

// ---- The stage list's buttons

void MapController::rewardTapped() {
  // The image is hidden for a chapter without such a card, and the tap checks it again.
  if (!target_ || !target_->allPassCardVo) return;
  controllerContainer->cardInfoController->showGetReward(target_->allPassCardVo, target_->allPass,
                                                         target_->allPassHasGet,
                                                         rt::Handler(this, &MapController::takeAllStarReward));
}

void MapController::takeAllStarReward() {
  if (!target_) return;
  auto args = MapModel::chapterAddress(*target_, GameCommand::MAP_DUNGEON_GET_ALLSTAR_PASS_REWARD);
  if (!args) return;
  // A mismatch is logged and the request still goes out: a tier at star level 2 is asked for with
  // 3.
  if (target_->allPassStarLevel != MapConfig::ALL_STAR_LEVEL)
    rt::trace("map: chapter " + std::to_string(target_->configId) + " has its all-star tier at star level " +
              std::to_string(target_->allPassStarLevel) + "; the reward is asked for at " +
              std::to_string(MapConfig::ALL_STAR_LEVEL));
  args->set("starLevel", MapConfig::ALL_STAR_LEVEL);
  // The reply is kept in rewardReply_ for the closing step. The rewards window gets
  // refreshStageList as its handler, which fetches the progress again and redraws the reward
  // image.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::MAP_DUNGEON_GET_ALLSTAR_PASS_REWARD, *args,
            [this](const rt::Value& content) { rewardReply_ = content; })
      .run([this] {
        controllerContainer->rewardsController->showWindowAll(rewardReply_,
                                                              rt::Handler(this, &MapController::refreshStageList));
      });
}

void MapController::heroTapped() {
  // The click is recorded first, so the next openStageList reads the new state when it decides on
  // the ring.
  if (auto* unlock = controllerContainer->unlockController) unlock->setClickStateClicked(MapConfig::BTN_MAIN_GENERAL);
  if (MapStagesUI* ui = view_.stagePage().ui()) {
    ui->frame_general->setVisible(false);
    ui->frame_general->stop();
  }
  controllerContainer->cardGroupController->showWindow();
}

void MapController::storeTapped() { controllerContainer->storeController->showWindow(); }

void MapController::homeTapped() { controllerContainer->mainController->goToTop(); }

// ---- The tutorial's count

void MapController::getCurrentStage(std::function<void(int)> callback) {
  // Held by a shared pointer, so copies of the reply handler share one callback; an empty callback
  // is skipped when the reply comes.
  auto done = std::make_shared<std::function<void(int)>>(std::move(callback));
  // Counted from the store: a failed reply leaves it as it was.
  command->call(GameCommand::MAP_DUNGEON_GET_INFO, rt::Handler([this, done](const rt::Args&) {
                  if (*done) (*done)(model_.getCurrentStage());
                }),
                progressArgs());
}

}  // namespace tarvek
