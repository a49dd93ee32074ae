#include "module/updateRecord/UpdateRecordController.h"

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/updateRecord/UpdateRecordItemRendererUI.h"
#include "layouts/module/updateRecord/UpdateRecordUI.h"
#include "module/main/MainController.h"
#include "module/updateRecord/UpdateRecordItemVo.h"

namespace tarvek {

UpdateRecordController::UpdateRecordController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

void UpdateRecordController::showWindow() {
  auto& ui = view_.list().show();
  ui.list_records->renderHandler = rt::Handler(this, &UpdateRecordController::renderRow);
  ui.list_records->clickHandler = rt::Handler(this, &UpdateRecordController::rowTapped);
  ui.list_records->setArray(model_.getRecords());
  controllerContainer->mainController->addPageWindow(view_.list().window(), "PANEL",
                                                     rt::Handler(this, &UpdateRecordController::showWindow),
                                                     view_.list().hideFun());
}

void UpdateRecordController::renderRow(module::updateRecord::UpdateRecordItemRendererUI* row, const rt::Value& value) {
  if (!row) return;
  row->data = value;
  auto item = value.as<UpdateRecordItemVo>();
  row->label_content->setText(item ? item->title : std::string());
}

void UpdateRecordController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto item = click->currentTarget->data.as<UpdateRecordItemVo>();
  if (!item) return;
  view_.showDetail(*item);
  controllerContainer->mainController->addPageWindow(view_.detail().window(), "PANEL", rt::Handler(),
                                                     view_.detail().hideFun());
}

}  // namespace tarvek
