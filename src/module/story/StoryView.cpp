/*
 * Shows a dialogue as a list whose page index is the line in the top of three rows. show fills the
 * list and starts two rows ahead of the first line, next moves on by one, and atEnd tells the
 * caller to close instead. page_ and lineCount_ have to match the list, so show sets both each
 * time.
 */
#include "module/story/StoryView.h"

#include "extendComponents/UTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/story/StoryItemRendererUI.h"
#include "layouts/module/story/StoryUI.h"
#include "module/util/UrlManager.h"

namespace tarvek {

using module::publicComponents::HeadItemRendererUI;
using module::story::StoryItemRendererUI;
using module::story::StoryUI;

namespace {
void showHead(HeadItemRendererUI* head, const std::string& path) {
  head->box_lock->setVisible(false);
  head->box_head->setVisible(true);
  if (!path.empty()) head->image_head->setUrl(UrlManager::getUrl(path));
}
}  // namespace

StoryView::StoryView() = default;

void StoryView::prepare(StoryUI& ui) {
  ui.list_contents->renderHandler = rt::Handler(&StoryView::renderRow);
  // Deaf to touches: every tap is the box's.
  ui.list_contents->setMouseEnabled(false);
  ui.list_contents->setMouseChildren(false);
}

StoryView::~StoryView() = default;

StoryUI& StoryView::show(const std::vector<StoryItemVoPtr>& lines) {
  StoryUI& ui = window_.show();
  rt::Value rows = rt::Value::array();
  for (const auto& line : lines) rows.push(rt::Value(line));
  lineCount_ = static_cast<int>(lines.size());
  ui.list_contents->setArray(rows);
  page_ = kFirstPage;
  ui.list_contents->setPageIndex(page_);
  return ui;
}

bool StoryView::atEnd() const { return page_ >= lineCount_ - 3; }

void StoryView::next() {
  ++page_;
  if (StoryUI* ui = window_.ui()) ui->list_contents->moveToIndex(page_);
}

int StoryView::pageIndex() const { return page_; }

void StoryView::renderRow(StoryItemRendererUI* row, const rt::Value& data) {
  if (!row) return;
  auto vo = data.as<StoryItemVo>();
  // A cell without a line counts as position 0, which hides both sides.
  const int position = vo ? vo->position : 0;
  row->box_left->setVisible(position == 1);
  row->box_right->setVisible(position == 2);
  if (!vo) return;
  const bool left = position == 1;
  showHead(left ? row->item_head_left : row->item_head_right, vo->asset);
  (left ? row->label_name_left : row->label_name_right)->setText(vo->name);
  (left ? row->label_content_left : row->label_content_right)->setText(vo->content);
}

}  // namespace tarvek
