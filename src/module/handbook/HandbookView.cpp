/*
 * Draws the handbook page and holds which of its four tabs are on. The constructor binds the
 * renderers first and then runs the controller's `built` hook. `runes` has to be set before
 * showTabs(), which picks the pictures by it and resets the selection to all four tabs. After that
 * toggleTab() flips one flag and redraws, and selectedTabs() reports the flags as positions for
 * the controller to translate.
 */
#include "module/handbook/HandbookView.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/handbook/HandBookTitleItemRendererUI.h"
#include "layouts/module/handbook/HandbookUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/publicComponents/RendererManager.h"

namespace tarvek {

using module::handbook::HandBookTitleItemRendererUI;
using module::publicComponents::HeadItemRendererUI;

namespace {

/// The tab picture frames in display order.
constexpr int kCardFrames[] = {0, 2, 1, 3};
// Runs parallel to the controller's rune type table: the third tab shows frame 5 and stands for
// type 1, so reordering one table means reordering the other.
constexpr int kRuneFrames[] = {4, 6, 5, 7};

}  // namespace

HandbookView::HandbookView() {
  page_.onBuilt([this](UI& ui) {
    ui.list_title->renderHandler = rt::Handler(&HandbookView::renderTab);
    ui.list_cards->renderHandler = rt::Handler(this, &HandbookView::renderEntry);
    ui.list_cards->initHandler = rt::Handler(&HandbookView::initEntry);
    if (built) built(ui);
  });
}

HandbookView::~HandbookView() = default;

void HandbookView::showTabs() {
  UI* ui = page_.ui();
  if (!ui) return;
  tabOn_.assign(4, true);
  rt::Value frames = rt::Value::array();
  for (int f : runes ? kRuneFrames : kCardFrames) frames.push(f);
  ui->list_title->setArray(frames);
  drawTabs();
}

void HandbookView::toggleTab(size_t position) {
  // A position past the flags is ignored; before the first showTabs() there are no flags, so
  // nothing toggles.
  if (position >= tabOn_.size()) return;
  tabOn_[position] = !tabOn_[position];
  drawTabs();
}

std::vector<size_t> HandbookView::selectedTabs() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < tabOn_.size(); ++i)
    if (tabOn_[i]) out.push_back(i);
  return out;
}

void HandbookView::drawTabs() {
  UI* ui = page_.ui();
  if (!ui) return;
  const auto& tabs = ui->list_title->items();
  // Stops at the shorter of the two lists, so a tab without a flag is left as it was rendered.
  for (size_t i = 0; i < tabs.size() && i < tabOn_.size(); ++i) {
    tabs[i]->setSelected(tabOn_[i]);
    if (auto* tab = dynamic_cast<HandBookTitleItemRendererUI*>(tabs[i].get())) tab->clip_dark->setVisible(!tabOn_[i]);
  }
}

void HandbookView::showEntries(const CardItemVoList& entries) {
  UI* ui = page_.ui();
  if (!ui) return;
  ui->list_cards->setArray(valuesOf(entries));
  ui->list_cards->setPageIndex(0);
}

// Static, so it cannot see the flags: it draws the tab as selected, and drawTabs() then applies
// the real state.
void HandbookView::renderTab(HandBookTitleItemRendererUI* item, const rt::Value& value) {
  if (!item) return;
  const int frame = value.toInt32();
  item->clip_back->setFrame(frame);
  item->clip_dark->setFrame(frame);
  item->clip_dark->setVisible(false);
  item->setSelected(true);
}

void HandbookView::renderEntry(HeadItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  RendererManager::headRenderHasLockHandler(item, vo.get());
  if (runes) item->list_stars->setVisible(false);
  item->label_unlock_level->setVisible(false);
}

void HandbookView::initEntry(HeadItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  RendererManager::headInitRenderHandler(item, vo.get());
}

}  // namespace tarvek
