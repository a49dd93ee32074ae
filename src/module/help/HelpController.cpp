#include "module/help/HelpController.h"

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/help/HelpItemRendererUI.h"
#include "layouts/module/help/HelpUI.h"
#include "module/help/HelpItemVo.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"

namespace tarvek {

HelpController::HelpController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

void HelpController::showWindow() {
  detailOpen_ = false;
  auto* loader = controllerContainer->loaderController;
  loader->show();
  auto urls = LoadType::getResURlByType("TYPE_HELP");
  loader->loadUrlList(urls, rt::Handler(this, &HelpController::listLoaded).ownedBy(alive_));
}

void HelpController::listLoaded() {
  controllerContainer->loaderController->hide();
  auto& ui = view_.list().show();
  ui.list_items->renderHandler = rt::Handler(this, &HelpController::renderRow);
  ui.list_items->clickHandler = rt::Handler(this, &HelpController::rowTapped);
  // Under a topic the list is off the screen; it keeps its rows and scroll for the way back.
  ui.list_items->setIsAutoRemoveItems(false);
  ui.list_items->setArray(model_.getHelpItems());
  pushList();
}

void HelpController::pushList() {
  controllerContainer->mainController->addPageWindow(view_.list().window(), "PANEL",
                                                     rt::Handler(this, &HelpController::reShowList),
                                                     rt::Handler(this, &HelpController::hideList));
}

void HelpController::reShowList() {
  detailOpen_ = false;
  // Back from a topic the kept window shows again; a list dropped meanwhile is built anew.
  if (!view_.list().isShown()) {
    listLoaded();
    return;
  }
  pushList();
}

void HelpController::hideList() {
  if (!detailOpen_) view_.list().hide();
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
  detailOpen_ = true;
  controllerContainer->mainController->addPageWindow(view_.detail().window(), "PANEL", rt::Handler(),
                                                     view_.detail().hideFun());
}

}  // namespace tarvek
