/*
 * Shows a list of entries and sends each tap on to another module's page. Opening loads the
 * resources, then build fills the list from kEntries and pushes the page through the main
 * controller. The list position outlives the layout in savedPosition_: hidden stores it before the
 * layout is dropped, and reshow, handed over at the push, opens the page again at that row, while
 * showWindow starts at the top.
 */
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/strengthenLaboratory/StrengthenLaboratoryItemRendererUI.h"
#include "layouts/module/strengthenLaboratory/StrengthenLaboratoryUI.h"
#include "module/evolution/EvolutionController.h"
#include "module/guide/GuideController.h"
#include "module/magicDebris/MagicDebrisController.h"
#include "module/sell/SellController.h"
#include "module/strength/StrengthController.h"
#include "module/unlock/UnlockController.h"
#include "module/util/Screen.h"

namespace tarvek {

using UI = StrengthenLaboratoryView::UI;
using module::strengthenLaboratory::StrengthenLaboratoryItemRendererUI;

namespace {

/// The fragments entry opens once this feature is.
constexpr int kFragmentsFeature = 6;

// The entry's id doubles as its frame number, so id 5 shows frame 5; a new id needs a picture at
// that frame as well as a case in entryTapped.
void renderEntry(StrengthenLaboratoryItemRendererUI* item, const rt::Value& id) {
  if (item) item->clip_text->setFrame(id.toInt32());
}

}  // namespace

StrengthenLaboratoryController::StrengthenLaboratoryController(orvel::ICommand* cmd, orvel::IData* gameData,
                                                               WindowContainer* windows, ResourceContainer* resources,
                                                               ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers) {
  // The handlers belong to the layout, which is dropped at each hide, so they are set at each
  // build rather than once.
  view_.page().onBuilt([this](UI& ui) {
    ui.list_buttons->renderHandler = rt::Handler(&renderEntry);
    ui.list_buttons->clickHandler = rt::Handler(this, &StrengthenLaboratoryController::entryTapped);
  });
  // The top row is saved as the page leaves the screen, then the window goes.
  view_.page().setStackHide(rt::Handler(this, &StrengthenLaboratoryController::hidden));
}

void StrengthenLaboratoryController::showWindow() { open(false); }

// The page is built only after the load step, so restore has to travel with the callback.
void StrengthenLaboratoryController::open(bool restore) {
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .run([this, restore] { build(restore); });
}

void StrengthenLaboratoryController::build(bool restore) {
  controllerContainer->loaderController->hide();
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent("clickIntoStrength");
  UI& ui = view_.page().show();
  rt::Value ids = rt::Value::array();
  for (int id : kEntries) ids.push(id);
  ui.list_buttons->setArray(ids);
  view_.page().push(controllerContainer->mainController, "PANEL",
                    rt::Handler(this, &StrengthenLaboratoryController::reshow));
  // The position comes after setArray, since it refers to rows that must already be in the list.
  ui.list_buttons->setPageIndex(restore ? savedPosition_ : 0);
}

void StrengthenLaboratoryController::hidden(double showing) {
  // Read before the hide below, which drops the list; without a layout the last saved row stands.
  if (UI* ui = view_.page().ui()) savedPosition_ = ui->list_buttons->pageIndex();
  view_.page().hide(static_cast<PageLife::Showing>(showing));
}

void StrengthenLaboratoryController::setListDisDrag() {
  // This uses show() instead of ui(), so it has a layout to work on even if none was built yet.
  UI& ui = view_.page().show();
  ui.list_buttons->setEnableMove(false);
  ui.list_buttons->setRedundancyMove(false);
}

void StrengthenLaboratoryController::entryTapped(ulvar::ListClickEvent* click) {
  UI* ui = view_.page().ui();
  if (!ui || !click || !click->currentTarget || ui->list_buttons->moved()) return;
  ControllerContainer& k = *controllerContainer;
  // The cases are the ids in kEntries; other values do nothing.
  switch (click->currentTarget->data.toInt32()) {
    case 2: return k.strengthController->showWindow();
    case 3: return k.evolutionController->showCultivateWindow(nullptr);
    case 5: return k.strengthController->showRuneWindow();
    case 7:
      // The unlock check comes first, and its refusal leaves the player on this page.
      if (k.unlockController->clickCheckUnlock(kFragmentsFeature)) k.magicDebrisController->showWindow();
      return;
    case 8: return k.sellController->showWindow();
    default: return;
  }
}

}  // namespace tarvek
