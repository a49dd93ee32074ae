/*
 * Shows the list of update records and opens the detail of the one tapped. showWindow puts the
 * model's records into the list and wires renderRow and rowTapped to it; each row keeps its record
 * in data, and rowTapped reads it back from there to fill the detail window.
 */
#include "module/updateRecord/UpdateRecordController.h"

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/updateRecord/UpdateRecordItemRendererUI.h"
#include "layouts/module/updateRecord/UpdateRecordUI.h"
#include "module/util/Screen.h"
#include "module/updateRecord/UpdateRecordItemVo.h"

namespace tarvek {

UpdateRecordController::UpdateRecordController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                               ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {}

void UpdateRecordController::showWindow() {
  auto& ui = view_.list().show();
  // Both handlers are in place before setArray hands over the rows they serve.
  ui.list_records->renderHandler = rt::Handler(this, &UpdateRecordController::renderRow);
  ui.list_records->clickHandler = rt::Handler(this, &UpdateRecordController::rowTapped);
  ui.list_records->setArray(model_.getRecords());
  view_.list().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &UpdateRecordController::showWindow));
}

void UpdateRecordController::renderRow(module::updateRecord::UpdateRecordItemRendererUI* row, const rt::Value& value) {
  if (!row) return;
  row->data = value;
  auto item = value.as<UpdateRecordItemVo>();
  // A value of another type blanks the label, so a reused row does not keep an old title.
  row->label_content->setText(item ? item->title : std::string());
}

void UpdateRecordController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto item = click->currentTarget->data.as<UpdateRecordItemVo>();
  // A tap on a row without a record opens nothing.
  if (!item) return;
  view_.showDetail(*item);
  view_.detail().push(controllerContainer->mainController, "PANEL");
}

}  // namespace tarvek
