/*
 * Moves the border round the six cells by tweening one growing number, which step reduces to a
 * place at each update. When the tween completes, ended restarts the border's animation and runs
 * the stored handler.
 */
#include "module/luckyTable/LuckyTableView.h"

#include "layouts/module/luckyTable/LuckyTableUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/luckyTable/LuckyTableConfig.h"
#include "module/util/ScreenUtil.h"
#include "runtime/tween/Tween.h"
#include "ulvar/core/components/FrameClip.h"

namespace tarvek {

using module::luckyTable::LuckyTableUI;

// Without a window nothing starts and endFunction is not run.
void LuckyTableView::runTable(int lastIndex, const rt::Handler& endFunction) {
  LuckyTableUI* ui = window_.ui();
  if (!ui) return;
  isRunning_ = true;
  end_ = endFunction;
  index_ = 1;
  ui->frame_border->gotoAndStop(0);
  step();
  rt::TweenVars vars;
  vars.from = {{"value", 1}};
  // As 90 is a multiple of 6, the remainder is the landing place: lastIndex 4 ends at 94, and 94 %
  // 6 is 4.
  vars.to = {{"value", LuckyTableConfig::TURNS + lastIndex}};
  vars.ease = rt::Ease::QuadOut;
  vars.onUpdate = rt::Handler(this, &LuckyTableView::step);
  vars.onComplete = rt::Handler(this, &LuckyTableView::ended);
  vars.owner = window_.life();
  auto target = rt::tweenTarget([this] { return static_cast<double>(index_); },
                                [this](double v) { index_ = static_cast<int32_t>(v); }, this);
  rt::Tween::to(target, LuckyTableConfig::SPIN_SECONDS, vars);
}

void LuckyTableView::step() {
  LuckyTableUI* ui = window_.ui();
  if (!ui) return;
  ulvar::Component* cells[] = {ui->item_1, ui->item_2, ui->item_3, ui->item_4, ui->item_5, ui->item_6};
  // The second modulo keeps a negative number inside the array: -1 becomes 5.
  ulvar::Component* cell = cells[((index_ % LuckyTableConfig::PLACES) + LuckyTableConfig::PLACES) % LuckyTableConfig::PLACES];
  ui->box_border->setX(cell->x());
  ui->box_border->setY(cell->y());
}

void LuckyTableView::ended() {
  // Cleared before the handler runs, so the handler finds the wheel idle.
  isRunning_ = false;
  if (LuckyTableUI* ui = window_.ui()) ui->frame_border->gotoAndPlay(0);
  runOnce(end_);
}

}  // namespace tarvek
