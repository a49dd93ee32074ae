/*
 * Fills in the sparring screen: it switches between the opponents and the exchange, writes the
 * counters and draws rows, cards and packs from their value objects. The instance methods reach
 * the layout through page_.ui() and give up early while that is null, so of the values set without
 * a page only the tab index is kept. The three draw methods are static and work on the item and
 * value object passed in; drawPack also writes a flag back.
 */
#include "module/learnFight/LearnFightView.h"

#include <string>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/learnFight/LearnFightCardItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightConstructionUI.h"
#include "layouts/module/learnFight/LearnFightItemRendererUI.h"
#include "layouts/module/learnFight/LearnFightUI.h"
#include "layouts/module/learnFight/LearnFightUpItemRendererUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/learnFight/LearnFightConfig.h"
#include "module/publicComponents/RendererManager.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UMenuButton.h"

namespace tarvek {

using module::learnFight::LearnFightCardItemRendererUI;
using module::learnFight::LearnFightItemRendererUI;
using module::learnFight::LearnFightUI;
using module::learnFight::LearnFightUpItemRendererUI;
using module::publicComponents::HeadItemRendererUI;

// Defaulted here because the header only forward-declares the layout types its page windows hold,
// and the includes above complete them.
LearnFightView::LearnFightView() = default;
LearnFightView::~LearnFightView() = default;

void LearnFightView::setSelectedIndex(int32_t index) {
  // Stored before the page check, so selectedIndex() is right even when there is no page to
  // update.
  index_ = index;
  LearnFightUI* ui = page_.ui();
  if (!ui) return;
  const bool opponents = index == LearnFightConfig::OPPONENT_TAB;
  ui->btn_1->setSelected(opponents);
  ui->btn_2->setSelected(!opponents);
  ui->list_learn_fight->setVisible(opponents);
  ui->btn_refresh->setVisible(opponents);
  ui->box_left_time->setVisible(opponents);
  ui->box_exchange->setVisible(!opponents);
  // Runs last, with the exchange box already visible, and again on each call that selects the
  // exchange, even if it was already selected.
  if (!opponents) exchangeHandler.execute();
}

void LearnFightView::setLeftTime(int32_t seconds) {
  if (LearnFightUI* ui = page_.ui()) cd_.start(ui->label_left_time, seconds, page_.life());
}

void LearnFightView::setCounters(int32_t leftTimes, int32_t points) {
  LearnFightUI* ui = page_.ui();
  if (!ui) return;
  ui->label_left_fight_times->setText(std::to_string(leftTimes));
  ui->label_accumulation->setText(std::to_string(points));
}

int32_t LearnFightView::shownPoints() const {
  LearnFightUI* ui = page_.ui();
  if (!ui) return 0;
  // stoi throws on text without a leading number or out of range; such a label counts as 0 points.
  try {
    return std::stoi(ui->label_accumulation->text());
  } catch (...) {
    return 0;
  }
}

void LearnFightView::setRing(bool on) {
  LearnFightUI* ui = page_.ui();
  if (!ui) return;
  ulvar::FrameClip* ring = ui->frame_exchange_alert;
  ring->setVisible(on);
  if (on) {
    // Moved to the last child index so that the ring draws above its siblings. Turning it on again
    // restarts it from frame 0.
    ui->setChildIndex(ring, ui->numChildren() - 1);
    ring->gotoAndPlay(0);
  } else {
    ring->stop();
  }
}

void LearnFightView::updateArrows() {
  LearnFightUI* ui = page_.ui();
  if (!ui) return;
  const int32_t first = ui->list_cards->pageIndex();
  const int32_t count = static_cast<int32_t>(ui->list_cards->array().length());
  ui->clip_left->setFrame(first <= 0 ? 0 : 1);
  // If four of ten cards fit in view, frame 1 shows up to first = 5 and frame 0 from 6 on. With
  // fewer cards than fit, the limit is negative and the frame is 0.
  ui->clip_right->setFrame(first >= count - LearnFightConfig::CARDS_IN_VIEW ? 0 : 1);
}

void LearnFightView::drawRow(LearnFightItemRendererUI& row, const LearnFightItemVo& vo) {
  row.label_level->setText(LearnFightConfig::LEVEL + std::to_string(vo.level));
  row.label_name->setText(vo.name);
  row.label_rank->setText(vo.rank <= 0 ? std::string(LearnFightConfig::NO_RANK) : std::to_string(vo.rank));
  row.image_magic_ticket->setVisible(vo.hasChip && !vo.isWin);
  row.image_win->setVisible(vo.isWin);
  row.btn_challenge->setVisible(!vo.isWin);
  // Set before the array, so the handler is in place whenever the list starts rendering.
  row.list_cards->renderHandler = rt::Handler(&RendererManager::headRenderNoNameHandler);
  rt::Value cards = rt::Value::array();
  for (const auto& c : vo.cardList) cards.push(rt::Value(c));
  row.list_cards->setArray(cards);
}

void LearnFightView::drawCard(LearnFightCardItemRendererUI& item, const LearnFightIntegralItemVo& vo) {
  // Without a cardVo the card picture stays as it was; the lock, the reward mark and the text are
  // still set.
  if (vo.cardVo) {
    item.item_card->image_loading->setVisible(false);
    RendererManager::cardItemNoLockRenderHandler(item.item_card, vo.cardVo.get());
  }
  item.image_lock->setVisible(vo.isLocked);
  item.image_has_get->setVisible(vo.hasGetRewards);
  item.label_name->setText(vo.costDescribe);
}

void LearnFightView::drawPack(LearnFightUpItemRendererUI& item, LearnFightIntegralItemVo& vo, int32_t points) {
  item.label_text_1->setText(vo.costDescribe);
  item.clip_name->setFrame(vo.backFrame);
  item.clip_back->setFrame(vo.backFrame);
  item.image_lock->setVisible(vo.isLocked);
  // Points per ball, rounded down. With seven balls, an integral of 700 gives a step of 100, so
  // 350 points show the first three.
  const int32_t step = vo.integral / LearnFightConfig::BALLS;
  ulvar::Clip* balls[] = {item.clip_small_ball_1, item.clip_small_ball_2, item.clip_small_ball_3, item.clip_small_ball_4,
                          item.clip_small_ball_5, item.clip_small_ball_6, item.clip_small_ball_7};
  // BALLS must not exceed the seven entries of the array above.
  for (int i = 0; i < LearnFightConfig::BALLS; ++i) {
    balls[i]->setFrame(vo.backFrame);
    balls[i]->setVisible((i + 1) * step <= points);
  }
  // Tested against the whole integral, not the balls, because of the rounding: at 100 with seven
  // balls the step is 14, so the last ball shows at 98 points but enable waits for 100.
  vo.enable = vo.integral <= points;
}

}  // namespace tarvek
