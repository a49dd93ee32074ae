/*
 * Holds the list window and the entry window as separate pages, so each is shown and hidden on its
 * own.
 */
#pragma once
// The change-log list page and the entry page.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::updateRecord {
class UpdateRecordUI;
class UpdateRecordDetailUI;
}  // namespace module::updateRecord

class UpdateRecordItemVo;

class UpdateRecordView {
public:
  UpdateRecordView();
  ~UpdateRecordView();
  PageWindow<module::updateRecord::UpdateRecordUI>& list() { return list_; }
  PageWindow<module::updateRecord::UpdateRecordDetailUI>& detail() { return detail_; }
  // Replaces the title and body but does not push the page; the caller puts it on the stack.
  void showDetail(const UpdateRecordItemVo& item);

private:
  PageWindow<module::updateRecord::UpdateRecordUI> list_;
  PageWindow<module::updateRecord::UpdateRecordDetailUI> detail_;
};

}  // namespace tarvek
