/*
 * Fills the entry page from one change-log entry, building its window if none is up.
 */
#include "module/updateRecord/UpdateRecordView.h"

#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/updateRecord/UpdateRecordDetailUI.h"
#include "layouts/module/updateRecord/UpdateRecordItemRendererUI.h"
#include "layouts/module/updateRecord/UpdateRecordUI.h"
#include "module/updateRecord/UpdateRecordItemVo.h"

namespace tarvek {

UpdateRecordView::UpdateRecordView() = default;

UpdateRecordView::~UpdateRecordView() = default;

void UpdateRecordView::showDetail(const UpdateRecordItemVo& item) {
  auto& ui = detail_.show();
  ui.item_title->label_content->setText(item.title);
  // A window still shown comes back from show() with its old body, which would otherwise stay
  // above the appended text.
  ui.label_content->clear();
  ui.label_content->appendText(item.content, true);
}

}  // namespace tarvek
