/*
 * Resolves the target names used in tutorial steps to live controls, and tells whether a tap at a
 * given spot would reach one now. find goes through the controllers to the screen and control
 * behind a name; reach takes that result and weighs overlays, visibility, pop-ups and finally a
 * real hit test. Gone means the screen itself is not showing, while NotYet means waiting may help.
 * Nothing is cached here, so find has to be called again after a screen changes.
 */
#include "module/guide/GuideTargets.h"

#include <cstdlib>

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "layouts/module/main/MainWindowUI.h"
#include "layouts/module/map/MapStagesUI.h"
#include "layouts/module/map/MapUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/stageInfo/StageInfoUI.h"
#include "module/alert/AlertController.h"
#include "module/alert/AlertView.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fight/player/BattleUI.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/map/MapController.h"
#include "module/map/MapItemRendererVo.h"
#include "module/map/MapStageItemRendererVo.h"
#include "module/menu/MenuController.h"
#include "module/stageInfo/StageInfoController.h"
#include "module/story/StoryController.h"
#include "runtime/display/Stage.h"

namespace tarvek {

namespace {

constexpr const char* kChapter = "chapter:";
constexpr const char* kStage = "stage:";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Needs a name that startsWith has matched, since it skips the prefix's length without looking.
// "stage:12" gives 12; an id with no number at its start gives 0, which known rejects.
int idAfter(const std::string& s, const char* prefix) { return std::atoi(s.c_str() + std::char_traits<char>::length(prefix)); }

// On the stage, and neither it nor anything above it hidden.
bool shown(const rt::DisplayObject* d) {
  if (!d || !d->stage()) return false;
  for (const rt::DisplayObject* o = d; o; o = o->parent())
    if (!o->visible()) return false;
  return true;
}

// The row of a map list showing the chapter or stage of that id, if its item passes `usable`.
template <typename Vo, typename List>
rt::DisplayObject* rowOf(List* list, int id, bool (*usable)(const Vo&) = nullptr) {
  if (!list) return nullptr;
  // The first attached row with the id settles it: if usable refuses that row, the answer is null
  // and no further row is tried. Rows without a parent are passed over even when their data
  // matches.
  for (const auto& r : list->items())
    if (auto vo = r->data.template as<Vo>(); vo && vo->configId == id && r->parent())
      return !usable || usable(*vo) ? r.get() : nullptr;
  return nullptr;
}

// The deck overview on top, opened from the stage list: its back button leads where the next step points.
bool deckOverStages(MainController& main) {
  const auto& pages = main.windowList();
  // The size test comes first, so reading the second-last page stays in range. The last page must
  // also be the record now shown, not merely the newest in the list.
  return pages.size() >= 2 && pages.back() == main.shownRecord() && pages.back()->tag == "CardGroupUI" &&
         pages[pages.size() - 2]->tag == "MapStagesUI";
}

}  // namespace

bool GuideTargets::known(const std::string& name) {
  for (const char* n : {"homeFight", "battleButton", "battle", "backToStages", "stageHero", "configCards",
                        "carouselCard", "saveButton"})
    if (name == n) return true;
  // Tests only the form of the name: the id must be above 0, but whether such a chapter or stage
  // is on a list shows only in find.
  return (startsWith(name, kChapter) && idAfter(name, kChapter) > 0) ||
         (startsWith(name, kStage) && idAfter(name, kStage) > 0);
}

// Each branch needs its controller; a name whose controller is null matches no branch and comes
// back with nothing set. The screen is filled in even when the control is null, which lets reach
// tell a closed screen from a control that is not there yet.
GuideTargets::Found GuideTargets::find(const std::string& name) const {
  Found f;
  ControllerContainer* k = controllers_;
  if (!k) return f;
  if (name == "homeFight") {
    auto* home = k->menuController ? k->menuController->window() : nullptr;
    f.screen = home;
    f.control = home ? home->btn_fight : nullptr;
    f.fitHole = true;
  } else if (startsWith(name, kChapter) && k->mapController) {
    auto* ui = k->mapController->view().chapterPage().ui();
    f.screen = ui;
    f.control = ui ? rowOf<MapItemRendererVo>(ui->list_chapter, idAfter(name, kChapter)) : nullptr;
    f.fitHole = true;
  } else if (startsWith(name, kStage) && k->mapController) {
    auto* ui = k->mapController->view().stagePage().ui();
    f.screen = ui;
    // A closed stage takes no tap: pointed at, it would shade every way on. The step waits for it to open.
    f.control = ui ? rowOf<MapStageItemRendererVo>(ui->list_stages, idAfter(name, kStage),
                                                   [](const MapStageItemRendererVo& vo) { return vo.enable; })
                   : nullptr;
    f.fitHole = true;
  } else if (name == "stageHero" && k->mapController) {
    auto* ui = k->mapController->view().stagePage().ui();
    f.screen = ui;
    f.control = ui ? ui->btn_hero : nullptr;
    f.fitHole = true;
  } else if (name == "battleButton" && k->stageInfoController) {
    auto* ui = k->stageInfoController->view().page().ui();
    f.screen = ui;
    f.control = ui ? ui->btn_battle : nullptr;
    f.fitHole = true;
  } else if (name == "battle" && k->fightPlayerController) {
    // The playback owns the screen; a battle closed by it leaves nothing behind to point at.
    f.screen = k->fightPlayerController->battleUI.get();
    f.control = f.screen;
    f.byPosition = true;
  } else if (name == "backToStages" && k->mainController) {
    auto* ui = k->mainController->window();
    f.screen = ui;
    f.control = ui && deckOverStages(*k->mainController) ? ui->btn_back : nullptr;
    f.fitHole = true;
  } else if (name == "configCards" && k->cardGroupController) {
    auto* ui = k->cardGroupController->view().window().ui();
    f.screen = ui;
    f.control = ui ? ui->btn_config_cards : nullptr;
    f.fitHole = true;
  } else if ((name == "carouselCard" || name == "saveButton") && k->configCardGroupController) {
    auto* ui = k->configCardGroupController->view().window().ui();
    f.screen = ui;
    if (ui) f.control = name == "saveButton" ? static_cast<rt::DisplayObject*>(ui->btn_save) : ui->list_scale;
    // A card of the carousel: the spot lies on whichever card the carousel has turned there.
    f.fitHole = name == "saveButton";
  }
  return f;
}

bool GuideTargets::covered() const {
  ControllerContainer* k = controllers_;
  if (!k) return false;
  if (k->storyController && k->storyController->isShowing()) return true;
  if (auto* alerts = k->alertController)
    if (alerts->alertShowing() || alerts->view().newActiveAlert.showing()) return true;
  return false;
}

bool GuideTargets::busy() const {
  return (controllers_ && controllers_->loaderController && controllers_->loaderController->isShowing()) ||
         covered();
}

bool GuideTargets::underPopUp(const Found& found) const {
  if (!popUps_ || !found.screen || !shown(popUps_.get())) return false;
  // Where the screen sits on the layer itself (the battle), only what lies above it covers it.
  bool covered = false;
  // Later children lie higher, so each verdict can be overturned by the next. With the battle as
  // the screen and the children battle, hidden window, visible alert, covered goes false, false,
  // true. A screen outside the layer is covered by any visible child.
  for (const auto& k : popUps_->children()) {
    bool holdsScreen = false;
    for (const rt::DisplayObject* o = found.screen; o && !holdsScreen; o = o->parent()) holdsScreen = o == k.get();
    if (holdsScreen) covered = false;
    else if (k->visible()) covered = true;
  }
  return covered;
}

// ignore lists the objects the hit test should look through; entries may be null, and those past
// the eighth are not hidden.
GuideTargets::Reach GuideTargets::reach(const Found& found, rt::Point at, rt::DisplayObject* const* ignore,
                                        size_t ignoreCount) const {
  // The order matters: a busy moment answers NotYet even if the screen is missing, so a screen
  // absent during loading is not taken for one that closed.
  if (busy()) return Reach::NotYet;
  if (!shown(found.screen)) return Reach::Gone;
  if (underPopUp(found)) return Reach::NotYet;
  if (!shown(found.control)) return Reach::NotYet;
  rt::Stage* stage = found.control->stage();
  bool was[8] = {};
  for (size_t i = 0; i < ignoreCount && i < 8; ++i)
    if (ignore[i]) {
      was[i] = ignore[i]->visible();
      ignore[i]->setVisible(false);
    }
  // The hit is taken while those objects are hidden, and their visibility is put back before the
  // result is read, so no return leaves them hidden.
  const rt::DisplayObject* hit = stage->hitTarget(at.x, at.y);
  for (size_t i = 0; i < ignoreCount && i < 8; ++i)
    if (ignore[i]) ignore[i]->setVisible(was[i]);
  // A hit on a child counts as a hit on the control, so the walk climbs from the object struck. A
  // miss leaves hit null and falls through to NotYet.
  for (const rt::DisplayObject* o = hit; o; o = o->parent())
    if (o == found.control) return Reach::Yes;
  return Reach::NotYet;
}

}  // namespace tarvek
