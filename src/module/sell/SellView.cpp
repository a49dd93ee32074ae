/*
 * Draws the two rows and treats a tap on a cell as its removal. The cards and runes vectors are
 * the source and the lists only mirror them, so code that changes a vector must call showRow
 * afterwards. A tap finds the cell's object in the vector, erases it, redraws the row and then
 * runs priceUpdateHandler. Without a built window, showRow and setTotal do nothing.
 */
#include "module/sell/SellView.h"

#include <string>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/sell/SellUI.h"
#include "module/publicComponents/RendererManager.h"

namespace tarvek {

using module::publicComponents::HeadItemRendererUI;

SellView::SellView() {
  window_.onBuilt([this](UI& ui) {
    for (bool runeRow : {false, true}) {
      auto* l = runeRow ? ui.list_runes : ui.list_cards;
      // Both lists share one renderer, while the click handler captures its row by value because
      // it runs long after this loop.
      l->renderHandler = rt::Handler(this, &SellView::renderCell);
      l->clickHandler = rt::Handler([this, runeRow](ulvar::ListClickEvent* e) { cellTapped(runeRow, e); });
    }
    if (built) built(ui);
  });
}

SellView::~SellView() = default;

std::vector<int32_t> SellView::idsOf(const CardItemVoArray& row) {
  std::vector<int32_t> out;
  for (const auto& vo : row)
    if (vo) out.push_back(vo->sId);
  return out;
}

ulvar::URepeatTouchScrollList* SellView::list(bool runeRow) const {
  UI* ui = window_.ui();
  if (!ui) return nullptr;
  return runeRow ? ui->list_runes : ui->list_cards;
}

void SellView::showRow(bool runeRow) {
  auto* l = list(runeRow);
  if (!l) return;
  rt::Value data = rt::Value::array();
  for (const auto& vo : runeRow ? runes : cards) data.push(rt::Value(vo));
  l->setArray(data);
  l->setPageIndex(0);
}

void SellView::setTotal(int32_t total) {
  if (UI* ui = window_.ui()) ui->label_value->setText(std::to_string(total));
}

void SellView::cellTapped(bool runeRow, ulvar::ListClickEvent* click) {
  auto* l = list(runeRow);
  // A list that reports moved() ignores the tap, so that scrolling across a cell does not remove
  // it.
  if (!l || !click || !click->currentTarget || l->moved()) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  auto& row = runeRow ? runes : cards;
  // The very object the cell shows: the same item listed twice loses only this entry.
  for (auto it = row.begin(); it != row.end(); ++it)
    if (vo && *it == vo) {
      // The erase invalidates the iterator, so the loop must be left through the return below.
      row.erase(it);
      showRow(runeRow);
      if (priceUpdateHandler) priceUpdateHandler.execute();
      return;
    }
}

void SellView::renderCell(HeadItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  // A value that holds no CardItemVo leaves its cell undrawn.
  if (item && vo) RendererManager::headRenderNoLockHandler(item, vo.get());
}

}  // namespace tarvek
