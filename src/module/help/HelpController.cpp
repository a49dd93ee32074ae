/*
 * Opens the help list and leads from it to a topic's text. showWindow() loads the pictures, then
 * pushList() shows the list, whose built hook binds the handlers and fills the rows from the
 * model. Each rendered row carries its topic in `data`, and rowTapped() reads it back to fill the
 * topic page before pushing that page.
 */
#include "module/help/HelpController.h"

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/help/HelpDetailUI.h"
#include "layouts/module/help/HelpItemRendererUI.h"
#include "layouts/module/help/HelpUI.h"
#include "module/help/HelpItemVo.h"
#include "module/util/Screen.h"

namespace tarvek {

HelpController::HelpController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.list().onBuilt([this](module::help::HelpUI& ui) {
    ui.list_items->renderHandler = rt::Handler(this, &HelpController::renderRow);
    ui.list_items->clickHandler = rt::Handler(this, &HelpController::rowTapped);
    // Under a topic the list is off the screen; it keeps its rows for the way back.
    ui.list_items->setIsAutoRemoveItems(false);
    // Read once per built window, so a kept list that is shown again still has the topics it was
    // built with.
    ui.list_items->setArray(model_.getHelpItems());
  });
}

void HelpController::showWindow() {
  RequestChain(command, controllerContainer->loaderController, alive_).load("TYPE_HELP").run([this] { pushList(); });
}

void HelpController::pushList() {
  view_.list().show();
  // Hands over reShowList rather than showWindow, so a list still kept under a topic skips the
  // load.
  view_.list().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &HelpController::reShowList));
}

void HelpController::reShowList() {
  // Back from a topic the kept window shows again; a list dropped meanwhile is built anew.
  if (view_.list().isCovered()) pushList();
  else showWindow();
}

void HelpController::renderRow(module::help::HelpItemRendererUI* row, const rt::Value& value) {
  if (!row) return;
  row->data = value;
  if (auto item = value.as<HelpItemVo>()) row->clip_charactor->setFrame(item->frame);
}

void HelpController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto item = click->currentTarget->data.as<HelpItemVo>();
  if (!item) return;
  view_.showDetail(*item);
  view_.detail().push(controllerContainer->mainController, "PANEL");
}

}  // namespace tarvek
