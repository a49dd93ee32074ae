/*
 * Draws the picker's list and keeps two copies of each selection mark in step, one on the list
 * record and one on its CardItemVo. Building the window connects the static handlers to the list
 * and then runs the controller's wiring. Marks go from the records to the view objects in bulk,
 * while selectItem carries a single renderer's state into its item.
 */
#include "module/cardChoose/CardChooseView.h"

#include <unordered_set>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardChooseUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "module/cardChoose/CardChooseConfig.h"
#include "module/publicComponents/RendererManager.h"

namespace tarvek {

using module::publicComponents::CardItemRendererUI;

CardChooseView::CardChooseView() {
  page_.onBuilt([this](UI& ui) {
    ui.list_cards->renderHandler = rt::Handler(&CardChooseView::renderItem);
    ui.list_cards->selectHandler = rt::Handler(&CardChooseView::selectItem);
    ui.list_cards->initHandler = rt::Handler(&CardChooseView::initItem);
    // A tap on the info icon opens the detail and leaves the selection as it is.
    ui.list_cards->clickFilter = {"image_check_info"};
    // The controller's wiring comes last, so it finds the list with its handlers already set.
    if (built) built(ui);
  });
}

CardChooseView::~CardChooseView() = default;

CardChooseView::UI& CardChooseView::window() { return page_.show(); }

ulvar::URepeatTouchScrollList* CardChooseView::list() const {
  UI* ui = page_.ui();
  return ui ? ui->list_cards : nullptr;
}

// Does nothing while no window is built, so the window has to be opened before the items are
// handed over.
void CardChooseView::showItems(const CardItemVoList& items, const std::vector<int32_t>& marked) {
  auto* l = list();
  if (!l) return;
  l->setArray(valuesOf(items));
  l->setPageIndex(0);
  // The marks go on after the build: its first drawing copies each renderer's (cleared) state into its item.
  const std::unordered_set<int32_t> ids(marked.begin(), marked.end());
  for (const auto& record : l->simulateArray())
    if (auto vo = record->data.as<CardItemVo>()) {
      // Every item's mark is written, not just the marked ones, so no earlier selection survives;
      // a marked id without a record is passed over.
      record->selected = ids.count(vo->sId) != 0;
      vo->selected = record->selected;
    }
  l->update();
}

void CardChooseView::syncSelection() {
  auto* l = list();
  if (!l) return;
  for (const auto& record : l->simulateArray())
    if (auto vo = record->data.as<CardItemVo>()) vo->selected = record->selected;
  l->update();
}

void CardChooseView::showCount(size_t count) {
  if (UI* ui = page_.ui())
    ui->label_choose->setText(std::string(CardChooseConfig::CHOOSE) + std::to_string(count) + CardChooseConfig::UNIT);
}

void CardChooseView::renderItem(CardItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  item->image_loading->setVisible(false);
  RendererManager::cardItemNoLockRenderHandler(item, vo.get());
}

void CardChooseView::selectItem(CardItemRendererUI* item, const rt::Value& value) {
  if (!item) return;
  RendererManager::cardItemSelectedRenderHandler(item, value);
  // The item takes over the renderer's state, so the two agree after each call.
  if (auto vo = value.as<CardItemVo>()) vo->selected = item->selected();
  item->image_check_info->setVisible(item->selected());
}

void CardChooseView::initItem(CardItemRendererUI* item, const rt::Value& value) {
  RendererManager::cardItemInitRenderHandler(item, value);
}

}  // namespace tarvek
