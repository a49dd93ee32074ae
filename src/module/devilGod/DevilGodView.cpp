/*
 * Writes display objects into the widgets of the boss, rank and trophies windows. Filling the boss
 * or rank page shows its window first, since the widgets are reached through it, while partial
 * updates ask for the current window and do nothing when there is none. The boss page's values are
 * kept after the fill because the price of ending the cool-down is worked out later from them and
 * the running countdown. The row drawers are static and work only on the widget and data they are
 * handed.
 */
#include "module/devilGod/DevilGodView.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/devilGod/DevilGodUI.h"
#include "layouts/module/devilGod/DevilRankItemRendererUI.h"
#include "layouts/module/devilGod/DevilRankUI.h"
#include "layouts/module/devilGod/DevilWarTrophiesItemRendererUI.h"
#include "layouts/module/devilGod/DevilWarTrophiesUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/devilGod/DevilGodConfig.h"
#include "module/devilGod/DevilWarTrophiesItemVo.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/ScreenUtil.h"
#include "module/util/UrlManager.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::devilGod::DevilGodUI;
using module::devilGod::DevilRankItemRendererUI;
using module::devilGod::DevilWarTrophiesItemRendererUI;
using module::publicComponents::HeadItemRendererUI;

namespace {

// updateArrows needs this to tell when the end of the list is reached; it must match the number of
// rows the layout shows.
constexpr int kRowsInView = 3;

/// The strip image of a row's back: 0 to 2 for the first three ranks, 3 for any other.
int backFrameOf(int32_t rank) { return rank >= 1 && rank <= 3 ? rank - 1 : 3; }

// The cell's data is overwritten for a null card too, so a hidden cell does not keep the card it
// had before.
void drawCard(HeadItemRendererUI* cell, const CardItemVoPtr& card) {
  cell->data = card ? rt::Value(card) : rt::Value();
  cell->setVisible(card != nullptr);
  if (card) RendererManager::headRenderNoLockHandler(cell, card.get());
}

}  // namespace

DevilGodView::DevilGodView() = default;
DevilGodView::~DevilGodView() = default;

void DevilGodView::setGodVo(const std::shared_ptr<DevilGodVo>& vo) {
  // Kept before anything is drawn, because getReduceTimeCost reads its two cost fields long after
  // this call.
  vo_ = vo;
  DevilGodUI& ui = window_.show();
  ui.label_achievement->setText(std::to_string(vo->achievement));
  ui.label_devil_name->setText(vo->name);
  setGodUpdateVo(*vo);
  if (!vo->url.empty()) ui.image_devil->setUrl(UrlManager::getUrl(vo->url));
  // Either both cells are filled or both are hidden, even if just one card has a model.
  const bool twoCards = vo->card1 && vo->card2;
  drawCard(ui.item_card_1, twoCards ? vo->card1 : nullptr);
  drawCard(ui.item_card_2, twoCards ? vo->card2 : nullptr);
  endTime_.start(ui.label_end_time, vo->endTime, window_.life());
  leftTime_.start(ui.label_left_time, vo->cdLeftTime, window_.life());
}

// Leaves the countdowns and the kept values alone, so a hit-point update does not restart a
// counter.
void DevilGodView::setGodUpdateVo(const DevilGodVo& vo) {
  DevilGodUI* ui = window_.ui();
  if (!ui) return;
  ui->label_fight_value->setText(std::to_string(vo.fightValue) + "/" + std::to_string(vo.maxFightValue));
  // A maximum of 0 would divide by zero, so the bar is set empty. The cast keeps the fraction:
  // 1500 of 6000 gives 0.25, where integer division would give 0.
  ui->progress_fighe_value->setValue(vo.maxFightValue == 0 ? 0.0 : double(vo.fightValue) / vo.maxFightValue);
}

int32_t DevilGodView::getLeftTime() const { return leftTime_.left() - 1; }

int32_t DevilGodView::getReduceTimeCost() const {
  // Before the first fill there are no cost values to price with.
  if (!vo_) return 0;
  return static_cast<int32_t>(coolDownPrice(getLeftTime(), vo_->costTime, vo_->costValue));
}

void DevilGodView::clear() {
  endTime_.stop();
  leftTime_.stop();
}

void DevilGodView::clearWindow() { window_.hide(); }

void DevilGodView::setGodRankVo(const std::shared_ptr<DevilGodRankVo>& vo) {
  auto& ui = rankWindow_.show();
  // The window is already shown at this point, so the page opens even when there is no rank to
  // fill it with.
  if (!vo) return;
  rt::Value rows = rt::Value::array();
  for (const auto& row : vo->rankList) rows.push(rt::Value(row));
  ui.list_ranks->setArray(rows);
  drawRankRow(ui.item_me, vo->myRank ? rt::Value(vo->myRank) : rt::Value());
  // Must follow drawRankRow, which picks the back from the rank and would overwrite this frame
  // reserved for the player's own row.
  ui.item_me->clip_back->setFrame(4);
}

void DevilGodView::drawRankRow(DevilRankItemRendererUI* row, const rt::Value& data) {
  if (!row) return;
  row->data = data;
  auto vo = data.as<DevilRankItemVo>();
  if (!vo) return;
  row->label_achievement->setText(std::to_string(vo->achievement));
  row->label_level->setText("Lv" + std::to_string(vo->level));
  row->label_name->setText(vo->name);
  row->label_rank->setText(vo->rank > 0 ? std::to_string(vo->rank) : std::string(DevilGodConfig::NONE));
  row->clip_back->setFrame(backFrameOf(vo->rank));
  rt::Value cards = rt::Value::array();
  // A row with no picture still sets an empty array below, which clears cards left in the widget
  // by an earlier draw.
  if (!vo->asset.empty())
    for (const auto& card : vo->priorityCards) cards.push(rt::Value(card));
  row->list_cards->renderHandler = rt::Handler(&RendererManager::headRenderNoNameHandler);
  row->list_cards->setArray(cards);
}

void DevilGodView::drawTrophyRow(DevilWarTrophiesItemRendererUI* row, const rt::Value& data) {
  if (!row) return;
  row->data = data;
  auto vo = data.as<DevilWarTrophiesItemVo>();
  if (!vo) return;
  HeadItemRendererUI* head = row->item_head;
  // Both branches set the visibility of the picture, the stars and the coin, so a widget that last
  // showed the other kind of reward is switched over completely.
  if (vo->cardVo) {
    head->image_head->setVisible(true);
    head->list_stars->setVisible(true);
    RendererManager::headRenderNoNameHandler(head, vo->cardVo.get());
    row->clip_coin->setVisible(false);
  } else {
    head->box_lock->setVisible(false);
    head->label_name->setVisible(false);
    head->image_head->setVisible(false);
    head->list_stars->setVisible(false);
    head->clip_back->setFrame(0);
    row->clip_coin->setVisible(true);
    row->clip_coin->setFrame(ModelManager::getSmallCoinClipIndex(vo->rewardType));
  }
  row->label_describe->setText(vo->describe);
  row->label_reward->setText(vo->reward);
  // The last-hit and exploit rows have rank 0 and so get the common back, frame 3.
  row->clip_back->setFrame(backFrameOf(vo->rank));
}

void DevilGodView::updateArrows() {
  auto* ui = rankWindow_.ui();
  if (!ui) return;
  const int first = ui->list_ranks->pageIndex();
  const int rows = static_cast<int>(ui->list_ranks->simulateArray().size());
  ui->clip_up->setFrame(first == 0 ? 1 : 0);
  // With 10 rows the last three are in view from index 7 on. With three rows or fewer both arrows
  // get frame 1 at once.
  ui->clip_down->setFrame(first >= rows - kRowsInView ? 1 : 0);
}

}  // namespace tarvek
