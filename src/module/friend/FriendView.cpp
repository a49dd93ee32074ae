/*
 * Draws the rows of the friend, search and request lists and the info page, and reports taps on a
 * friend row through callbacks the controller sets. wireRows connects a newly built list to its
 * handlers and has to run before the list receives rows. Rendering stores the row's value in the
 * row, where the tap handler later finds it. The search and request lists work by selection
 * instead, and their chosen names are read when the controller asks.
 */
#include "module/friend/FriendView.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/friend/CommunicationUI.h"
#include "layouts/module/friend/FriendApplyUI.h"
#include "layouts/module/friend/FriendFindUI.h"
#include "layouts/module/friend/FriendInfoUI.h"
#include "layouts/module/friend/FriendUI.h"
#include "layouts/module/publicComponents/FriendItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/friend/FriendItemVo.h"
#include "module/util/UrlManager.h"
#include "module/util/ScreenUtil.h"

namespace tarvek {

using module::friend_::FriendApplyUI;
using module::friend_::FriendFindUI;
using module::friend_::FriendUI;

namespace {

// Head, name, level, rank and win rate: what every friend row shows.
void drawCommon(FriendView::Row* row, const FriendItemVo& vo) {
  auto* head = row->item_head;
  // Without an icon, as for a name with no role row, the image is left as it is.
  if (!vo.icon.empty()) head->image_head->setUrl(UrlManager::getUrl(vo.icon));
  head->box_lock->setVisible(false);
  // The row has a name label of its own, so the one inside the head is hidden.
  head->label_name->setVisible(false);
  head->box_head->setVisible(true);
  row->label_level->setText("Lv." + std::to_string(vo.level));
  row->label_name->setText(vo.name);
  // A rank of 0 or less means unranked and shows 无; rank 7 shows "7".
  row->label_rank->setText(vo.rank > 0 ? std::to_string(vo.rank) : std::string("无"));
  row->label_win->setText(std::to_string(vo.win) + "%");
}

// Serves the search and request lists, whose players are not offered gifts, so both gift buttons
// are hidden.
void drawListRow(FriendView::Row* row, const rt::Value& data) {
  if (!row) return;
  row->data = data;
  auto vo = data.as<FriendItemVo>();
  if (!vo) return;
  drawCommon(row, *vo);
  row->btn_get->setVisible(false);
  row->btn_give->setVisible(false);
}

// A missing list gives no names, and selected values that are not a FriendItemVo are skipped.
std::vector<std::string> chosenNames(ulvar::URepeatTouchScrollList* list) {
  std::vector<std::string> names;
  if (!list) return names;
  for (const auto& v : list->getSelectionsData())
    if (auto vo = v.as<FriendItemVo>()) names.push_back(vo->name);
  return names;
}

}  // namespace

FriendView::FriendView() = default;
FriendView::~FriendView() = default;

// The friend list listens for clicks because a row holds two buttons and opens a page; the other
// two lists listen for selection.
void FriendView::wireRows(FriendUI& ui) {
  ui.list_friends->renderHandler = rt::Handler(this, &FriendView::friendRowRendered);
  ui.list_friends->clickHandler = rt::Handler(this, &FriendView::friendRowTapped);
}

void FriendView::wireRows(FriendFindUI& ui) {
  ui.list_friends->renderHandler = rt::Handler(this, &FriendView::searchRowRendered);
  ui.list_friends->selectHandler = rt::Handler(this, &FriendView::rowSelected);
}

void FriendView::wireRows(FriendApplyUI& ui) {
  ui.list_friends->renderHandler = rt::Handler(this, &FriendView::applyRowRendered);
  ui.list_friends->selectHandler = rt::Handler(this, &FriendView::rowSelected);
}

// Also draws the info page's row, so it shows both buttons and leaves it to setInfoVo to hide them
// again.
void FriendView::drawFriendRow(Row* row, const FriendItemVo& vo) {
  drawCommon(row, vo);
  row->clip_back->setFrame(1);
  row->btn_get->setVisible(true);
  row->btn_give->setVisible(true);
  row->btn_give->setDisabled(!vo.isAbleGiveButton);
  row->btn_get->setDisabled(!vo.isAbleGetButton);
}

void FriendView::friendRowRendered(Row* row, const rt::Value& data) {
  if (!row) return;
  // Stored before drawing, because friendRowTapped takes the player from the row's data.
  row->data = data;
  if (auto vo = data.as<FriendItemVo>()) drawFriendRow(row, *vo);
}

// currentTarget is the row and target is what was hit inside it. The buttons are tested first; a
// tap anywhere else on the row opens the friend's page.
void FriendView::friendRowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<Row*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<FriendItemVo>();
  if (!row || !vo) return;
  const rt::DisplayObject* target = click->target.get();
  // A disabled button takes the tap and does nothing.
  if (isWithin(target, row->btn_give)) {
    if (!row->btn_give->disabled() && giveHandler_) giveHandler_(*vo);
  } else if (isWithin(target, row->btn_get)) {
    if (!row->btn_get->disabled() && getHandler_) getHandler_(*vo);
  } else if (itemClickHandler_) {
    itemClickHandler_(*vo);
  }
}

void FriendView::searchRowRendered(Row* row, const rt::Value& data) {
  drawListRow(row, data);
  if (!row) return;
  // The flag and the background frame are reset together, so a newly drawn row does not look
  // selected while its record says otherwise, or the reverse.
  if (auto rec = row->itemVo()) rec->selected = false;
  row->clip_back->setFrame(0);
}

void FriendView::applyRowRendered(Row* row, const rt::Value& data) { drawListRow(row, data); }

// Frame 2 marks a selected row and frame 0 an unselected one; rows of the friend list use frame 1.
void FriendView::rowSelected(Row* row, const rt::Value&) {
  if (row) row->clip_back->setFrame(row->selected() ? 2 : 0);
}

// Answers 0 both for the top of the list and for a window without a ui, so callers check that the
// window is shown first.
int FriendView::friendListLine() const {
  FriendUI* ui = window_.ui();
  return ui ? ui->list_friends->pageIndex() : 0;
}

std::vector<std::string> FriendView::getSearchSelectionNames() const {
  // Before the window has a ui the list is null and the result empty, which makes applyFriends
  // send nothing.
  return chosenNames(findWindow_.ui() ? findWindow_.ui()->list_friends : nullptr);
}

std::vector<std::string> FriendView::getApplySelectionNames() const {
  return chosenNames(applyWindow_.ui() ? applyWindow_.ui()->list_friends : nullptr);
}

void FriendView::setInfoVo(const FriendItemVo& vo) {
  // Shown first because the fields below are reached through the ui that show returns.
  auto& ui = infoWindow_.show();
  drawFriendRow(ui.item_friend, vo);
  // Has to come after drawFriendRow, which makes both buttons visible.
  ui.item_friend->btn_get->setVisible(false);
  ui.item_friend->btn_give->setVisible(false);
  ui.label_last_log_date->setText(vo.lastLogDate);
  ui.label_troop->setText(vo.troopName);
  ui.label_coin->setText(std::to_string(vo.coin));
  ui.label_friend->setText(vo.friendNumText);
}

}  // namespace tarvek
