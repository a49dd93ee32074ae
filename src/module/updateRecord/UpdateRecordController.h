#pragma once
// The change log: the list of entries and an entry's text; back from an entry the list starts at its top.
#include "container/ModuleController.h"
#include "module/updateRecord/UpdateRecordModel.h"
#include "module/updateRecord/UpdateRecordView.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::updateRecord {
class UpdateRecordItemRendererUI;
}

class UpdateRecordController : public ModuleController {
public:
  UpdateRecordController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                         ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the change-log list, built anew from the store; its pictures are all in the public package.
  void showWindow();
  UpdateRecordView& view() { return view_; }

private:
  void renderRow(module::updateRecord::UpdateRecordItemRendererUI* row, const rt::Value& data);
  void rowTapped(ulvar::ListClickEvent* click);

  UpdateRecordModel model_;
  UpdateRecordView view_;
};

}  // namespace tarvek
