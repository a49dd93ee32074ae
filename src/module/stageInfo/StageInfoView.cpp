/*
 * Fills the stage page's condition rows and the explore window's reward rows, and manages that
 * window as a child of the page's window. The window counts as open only while its parent is the
 * page's current window, so showing it again reuses it there and builds a new one after the page
 * was rebuilt. The two row renderers keep no state and write straight into the row they are given.
 */
#include "module/stageInfo/StageInfoView.h"

#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoUI.h"
#include "layouts/module/stageInfo/StageInfoWipeOutItemRendererUI.h"
#include "layouts/module/stageInfo/StageInfoWipeOutUI.h"
#include "module/main/MainController.h"
#include "module/stageInfo/StageInfoWipeOutVo.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::stageInfo::StageInfoItemRendererUI;
using module::stageInfo::StageInfoUI;
using module::stageInfo::StageInfoWipeOutItemRendererUI;
using module::stageInfo::StageInfoWipeOutUI;

StageInfoView::StageInfoView() = default;
StageInfoView::~StageInfoView() = default;

StageInfoWipeOutUI* StageInfoView::showWipeOut() {
  StageInfoUI* page = page_.ui();
  if (!page) return nullptr;
  if (!wipeOut()) {
    wipeOut_ = ulvar::make<StageInfoWipeOutUI>();
    // Over the whole screen, header included, from inside the page area.
    wipeOut_->setY(-MainController::kPageTop);
  }
  page->addChild(wipeOut_);
  return wipeOut_.get();
}

StageInfoWipeOutUI* StageInfoView::wipeOut() const {
  StageInfoUI* page = page_.ui();
  // The parent check tells a live window from one still held here after its page window was
  // dropped; the latter reads as closed.
  return wipeOut_ && page && wipeOut_->parent() == page ? wipeOut_.get() : nullptr;
}

void StageInfoView::closeWipeOut() {
  if (wipeOut_)
    if (auto* parent = wipeOut_->parent()) parent->removeChild(wipeOut_.get());
  wipeOut_.reset();
}

void StageInfoView::renderCondition(StageInfoItemRendererUI& row, const StageInfoItemRendererVo& vo) {
  row.clip_flag->setFrame(vo.type);
  row.label_describe->setText(vo.describe);
  row.image_done->setVisible(vo.isDone);
  // The box is on offer only until the condition is done; from then on the done mark shows alone.
  row.image_box->setVisible(vo.hasBox && !vo.isDone);
}

void StageInfoView::renderReward(StageInfoWipeOutItemRendererUI& row, const rt::Value& item) {
  auto vo = item.as<StageInfoWipeOutVo>();
  // A row whose data is some other kind of value keeps whatever it showed before.
  if (!vo) return;
  auto& head = *row.item_head;
  head.image_head->setVisible(false);
  head.list_stars->setVisible(false);
  const bool random = vo->type == StageInfoWipeOutVo::RANDOM_CARD;
  head.clip_coins->setVisible(!random);
  // RANDOM_CARD is -1 and no currency, so it must not reach the coin frame lookup.
  if (!random) head.clip_coins->setFrame(ModelManager::getBigCoinClipIndex(vo->type));
  row.image_random->setVisible(random);
  row.label_name->setText(vo->name);
}

}  // namespace tarvek
