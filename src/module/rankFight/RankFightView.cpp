/*
 * Fills the arena page from a value object and draws single list rows. setVo stores the object,
 * writes the counters, hands both lists their arrays, scrolls to the player's row and starts the
 * cool-down on the page's life. The methods that touch the page look it up on each call and skip
 * the drawing when there is none, while the stored object and the tab number are kept even then.
 * drawRow and drawAward are static and use no state of the view.
 */
#include "module/rankFight/RankFightView.h"

#include <string>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/publicComponents/RankNumUI.h"
#include "layouts/module/rankFight/RankFightConstructionUI.h"
#include "layouts/module/rankFight/RankFightItemRendererUI.h"
#include "layouts/module/rankFight/RankFightReceiveAwardUI.h"
#include "layouts/module/rankFight/RankFightUI.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/RendererManager.h"
#include "module/rankFight/RankFightConfig.h"
#include "module/rankFight/RankFightModel.h"
#include "module/util/UrlManager.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::publicComponents::HeadItemRendererUI;
using module::rankFight::RankFightItemRendererUI;
using module::rankFight::RankFightReceiveAwardUI;
using module::rankFight::RankFightUI;

namespace {

std::string rankText(int32_t rank) { return rank <= 0 ? std::string(RankFightConfig::NO_RANK) : std::to_string(rank); }

/// A merit value with its sign: "+" before 0 and above, the value's own minus below.
std::string signedText(int32_t n) { return n >= 0 ? "+" + std::to_string(n) : std::to_string(n); }

}  // namespace

// The header only forward declares the layout types, so the windows' construction and destruction
// are compiled here, where those types are complete.
RankFightView::RankFightView() = default;
RankFightView::~RankFightView() = default;

void RankFightView::setVo(const RankFightVoPtr& vo) {
  vo_ = vo;
  RankFightUI* ui = page_.ui();
  // The object is stored before this test, so vo() returns it with no page shown. A null one
  // leaves the texts and lists as they were.
  if (!ui || !vo) return;
  setLeftTimes(vo->leftTimes);
  ui->label_rank->setText(rankText(vo->currentRank));
  setAccumulate(vo->accumulate);
  rt::Value awards = rt::Value::array();
  for (const auto& a : vo->awardList) awards.push(rt::Value(a));
  ui->list_awards->setArray(awards);
  rt::Value rows = rt::Value::array();
  for (const auto& r : vo->rankList) rows.push(rt::Value(r));
  ui->list_rank->setArray(rows);
  // Has to follow setArray, as the index refers to the rows just handed over. A negative one
  // leaves the scroll position alone.
  const int32_t line = RankFightModel::ownPageIndex(vo->rankList, RankFightConfig::ROWS_IN_VIEW);
  if (line >= 0) ui->list_rank->setPageIndex(line);
  ui->list_rank->update();
  cd_.start(ui->label_time_left, vo->cdTime, page_.life());
}

void RankFightView::selectTab(int32_t index) {
  // Kept before the page is looked up, so selectedTab() answers with no page shown. An index other
  // than RANK_TAB is drawn as the exchange tab.
  tab_ = index;
  RankFightUI* ui = page_.ui();
  if (!ui) return;
  const bool rank = index == RankFightConfig::RANK_TAB;
  ui->btn_1->setSelected(rank);
  ui->btn_2->setSelected(!rank);
  ui->list_rank->setVisible(rank);
  ui->list_awards->setVisible(!rank);
  ui->box_rank_fight->setVisible(rank);
  ui->btn_battle_report->setVisible(rank);
  ui->btn_cultive->setVisible(!rank);
  if (!rank) ui->list_awards->setPageIndex(0);
}

void RankFightView::setLeftTimes(int32_t n) {
  if (RankFightUI* ui = page_.ui()) ui->label_left_times->setText(std::to_string(n));
}

void RankFightView::setAccumulate(int32_t n) {
  if (RankFightUI* ui = page_.ui()) ui->label_accumulate->setText(std::to_string(n));
}

void RankFightView::clearCd() {
  // Starting from 0 writes the zero time into the label, and the stop below then ends that count.
  // With no page only the stop happens.
  if (RankFightUI* ui = page_.ui()) cd_.start(ui->label_time_left, 0, page_.life());
  cd_.stop();
}

void RankFightView::drawRow(RankFightItemRendererUI& row, const RankFightItemVo& vo) {
  // Hidden first because the divider branch returns before the line that decides it.
  row.image_has_attack_you->setVisible(false);
  // The parts hidden here are set again on the ordinary path below, so a row once drawn as a
  // divider can be drawn as a player later.
  if (vo.isSplitLine) {
    row.clip_back->setFrame(RankFightConfig::BACK_DIVIDER);
    row.box_all->setVisible(false);
    row.item_rank->setVisible(false);
    row.label_rank->setVisible(false);
    row.btn_battle_array->setVisible(false);
    row.btn_challenge->setVisible(false);
    row.btn_strike_back->setVisible(false);
    return;
  }
  const bool top = vo.isTop();
  row.box_all->setVisible(true);
  if (vo.isMySelf) row.item_head_self->image_head->setUrl(vo.icon.empty() ? std::string() : UrlManager::getUrl(vo.icon));
  // The rank picture is asked for only from 1 to PICTURE_RANKS, so the 0 of an unranked player
  // does not reach its renderer.
  const bool digits = vo.rank > 0 && vo.rank <= RankFightConfig::PICTURE_RANKS;
  if (digits) RendererManager::rankNumRenderer(row.item_rank, vo.rank);
  row.label_rank->setText(rankText(vo.rank));
  row.item_rank->setVisible(top && digits);
  row.label_rank->setVisible(!top);
  row.label_name1->setText(vo.name);
  row.label_name2->setText(vo.name);
  const std::string level = RankFightConfig::LEVEL + std::to_string(vo.level);
  row.label_level->setText(level);
  row.label_self_level->setText(level);
  row.label_level->setVisible(!vo.isMySelf);
  row.label_self_level->setVisible(vo.isMySelf);
  // The same number goes out twice: 5 reads "+5" here and "5" in the next label.
  row.label_rank_change->setText(signedText(vo.integralPerMinite));
  row.label_integral_per_minute->setText(std::to_string(vo.integralPerMinite));
  row.list_cards->renderHandler = rt::Handler(&RendererManager::headRenderNoNameHandler);
  rt::Value cards = rt::Value::array();
  for (const auto& c : vo.cardList) cards.push(rt::Value(c));
  row.list_cards->setArray(cards);

  // A top row offers the battle array, even when it is the player's own. Below the top the
  // player's own row has no button, and another player's has exactly one: strike back with its
  // marker if isBeatMe is set, otherwise challenge.
  row.btn_battle_array->setVisible(top);
  row.btn_strike_back->setVisible(!top && !vo.isMySelf && vo.isBeatMe);
  row.image_has_attack_you->setVisible(!top && !vo.isMySelf && vo.isBeatMe);
  row.btn_challenge->setVisible(!top && !vo.isMySelf && !vo.isBeatMe);

  row.box_self->setVisible(vo.isMySelf);
  row.box_others->setVisible(!vo.isMySelf);
  // The player's own background wins over the medal one, so at rank 1 the own row still gets
  // BACK_SELF. Another player at rank 0 falls through to BACK_OTHER.
  if (vo.isMySelf) row.clip_back->setFrame(RankFightConfig::BACK_SELF);
  else if (vo.rank >= 1 && vo.rank <= RankFightConfig::MEDAL_RANKS) row.clip_back->setFrame(RankFightConfig::BACK_MEDAL);
  else row.clip_back->setFrame(RankFightConfig::BACK_OTHER);
}

void RankFightView::drawAward(RankFightReceiveAwardUI& row, const RankFightAwardItemVo& vo) {
  row.label_name->setText(vo.name);
  row.label_num->setText(std::to_string(vo.itemNum));
  row.label_achievement->setText(std::to_string(vo.achievement));
  HeadItemRendererUI& head = *row.item_head;
  head.box_lock->setVisible(false);
  head.box_head->setVisible(true);
  head.clip_coins->setVisible(true);
  // The frame comes from the fixed PILL_TERM and not from the award, so award rows share one coin
  // picture.
  head.clip_coins->setFrame(ModelManager::getBigCoinClipIndex(RankFightConfig::PILL_TERM));
}

}  // namespace tarvek
