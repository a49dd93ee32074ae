/*
 * Fills the card and rune detail windows, which share their paging logic and differ in their
 * widgets. Showing a list turns the item and its neighbours into pages and picks the starting one;
 * the page list then calls back into the view. A page change updates the arrows and deck buttons,
 * the end of a move fills the information box, and static functions draw the pages themselves. The
 * controller has to set type and state beforehand, since type decides which window's page list is
 * used and state which deck buttons show.
 */
#include "module/cardInfo/CardInfoView.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/cardInfo/CardInfoItemRendererUI.h"
#include "layouts/module/cardInfo/RuneInfoItemRendererUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/NameIconItemRendererUI.h"
#include "layouts/module/publicComponents/TitleDescribeItemRendererUI.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/UrlManager.h"
#include "util/CardUtils.h"
#include "util/RuneUtils.h"

namespace tarvek {

namespace {

template <class T>
rt::Value valuesOf(const std::vector<std::shared_ptr<T>>& rows) {
  rt::Value out = rt::Value::array();
  for (const auto& r : rows) out.push(rt::Value(r));
  return out;
}

void showPicture(ulvar::Image* image, const std::string& path) {
  image->setUrl(path.empty() ? std::string() : UrlManager::getUrl(path));
}

// The information box parts both windows share.
template <class UI>
void showExperience(UI& ui, const CardItemVo& vo) {
  // No experience limit means there is no next level: the bar is full, and the division below is
  // never made by 0. Otherwise 30 of 120 shows "30/120" and sets the bar to 0.25.
  if (vo.maxExperience <= 0) {
    ui.label_experience->setText("max");
    ui.progress_experience->setValue(1);
  } else {
    ui.label_experience->setText(std::to_string(vo.experience) + "/" + std::to_string(vo.maxExperience));
    ui.progress_experience->setValue(static_cast<double>(vo.experience) / vo.maxExperience);
  }
}

template <class List>
void showDescriptions(List* list, const CardItemVo& vo) {
  list->setArray(valuesOf(vo.skillDescribeList()));
  // Back to the start, or the list would keep the position it had been scrolled to for the item
  // before.
  list->setPageIndex(0);
}

// The deck buttons of the page shown, in the two deck editor states; other states leave them alone.
template <class UI>
void showDeckButtons(UI& ui, const std::string& state, const CardItemVo* vo) {
  if (!vo) return;
  // An item marked selected is in the edited group. Here one of the two buttons shows for each
  // item; in the other state an item outside the group gets none.
  if (state == CardInfoState::CONFIG_UP_DOWN) {
    ui.btn_go_into->setVisible(!vo->selected);
    ui.btn_disboard->setVisible(vo->selected);
  } else if (state == CardInfoState::CONFIG_DOWN) {
    ui.btn_disboard->setVisible(vo->selected);
  }
}

template <class UI>
void showArrowsOf(UI& ui, int index) {
  // Frame 1 marks an arrow with nowhere to go. Of three pages, index 0 gives left 1 and right 0,
  // index 2 gives left 0 and right 1; a single page gives 1 on both.
  ui.clip_left->setFrame(index <= 0 ? 1 : 0);
  ui.clip_right->setFrame(index >= ui.list_page->length() - 1 ? 1 : 0);
}

CardItemVoPtr itemAt(const ulvar::URepeatScaleScrollList* list, int index) {
  // An empty list or an index outside it gives null, so callers need no range check of their own.
  if (!list || index < 0 || index >= list->length()) return nullptr;
  return list->array()[static_cast<size_t>(index)].as<CardItemVo>();
}

}  // namespace

CardInfoView::CardInfoView() {
  window_.onBuilt([this](CardUI& ui) {
    wire(ui.list_page, ui.list_skill_describe, rt::Handler(&CardInfoView::renderCardPage),
         rt::Handler(&CardInfoView::initCardPage));
    // The controller's hook runs after the lists are wired.
    if (cardBuilt) cardBuilt(ui);
  });
  runeWindow_.onBuilt([this](RuneUI& ui) {
    wire(ui.list_page, ui.list_skill_describes, rt::Handler(&CardInfoView::renderRunePage),
         rt::Handler(&CardInfoView::initRunePage));
    if (runeBuilt) runeBuilt(ui);
  });
}

void CardInfoView::wire(ulvar::URepeatScaleScrollList* pages, ulvar::URepeatTouchScrollList* describe,
                        const rt::Handler& render, const rt::Handler& init) {
  // The handlers are the same members for both windows apart from the two that draw a page, whose
  // item types differ.
  pages->renderHandler = render;
  pages->initHandler = init;
  pages->pageChangeHandler = rt::Handler(this, &CardInfoView::pageChanged);
  pages->setMoveEndHandler(rt::Handler(this, &CardInfoView::moveEnd));
  describe->renderHandler = rt::Handler(&RendererManager::skillDetailRenderHandler);
}

// Every value other than TYPE_RUNE counts as a card.
bool CardInfoView::isCardType() const { return type != CardInfoState::TYPE_RUNE; }

ulvar::URepeatScaleScrollList* CardInfoView::pageList() const {
  if (isCardType()) return window_.ui() ? window_.ui()->list_page : nullptr;
  return runeWindow_.ui() ? runeWindow_.ui()->list_page : nullptr;
}

void CardInfoView::showList(const CardItemVoPtr& vo, bool isList) {
  if (!vo) return;
  rt::Value pages = rt::Value::array();
  int start = 0;
  // Without paging, or when the item belongs to no list, it becomes the only page.
  const CardItemVoList parents = isList ? vo->parentArray() : nullptr;
  if (parents) {
    bool found = false;
    for (const auto& entry : *parents) {
      if (!entry) continue;  // a missing entry has no page
      // Matched by instance id, since the item may be another object than the entry in the list.
      // The first match wins, and with no match the first page opens.
      if (!found && entry->sId == vo->sId) {
        // The page count is used and not the position in the parent list, as missing entries get
        // no page: for A, null, B the item B starts at page 1, not 2.
        start = static_cast<int>(pages.length());
        found = true;
      }
      pages.push(rt::Value(entry));
    }
  } else {
    pages.push(rt::Value(vo));
  }
  ulvar::URepeatScaleScrollList* list = vo->isCard ? window_.show().list_page : runeWindow_.show().list_page;
  list->setArray(pages);
  // Set after the array, because the index refers to the new pages.
  list->setPageIndex(start);
}

CardItemVoPtr CardInfoView::getSelectedVo() const {
  const auto* list = pageList();
  return list ? itemAt(list, list->pageIndex()) : nullptr;
}

void CardInfoView::previousPage() {
  auto* list = pageList();
  // Paging stops at both ends and does not wrap round.
  if (list && list->pageIndex() > 0) list->moveToIndex(list->pageIndex() - 1);
}

void CardInfoView::nextPage() {
  auto* list = pageList();
  if (list && list->pageIndex() < list->length() - 1) list->moveToIndex(list->pageIndex() + 1);
}

void CardInfoView::showArrows(int index) {
  if (isCardType()) {
    if (auto* ui = window_.ui()) showArrowsOf(*ui, index);
  } else if (auto* ui = runeWindow_.ui()) {
    showArrowsOf(*ui, index);
  }
}

// Only the arrows and deck buttons follow here; the information box is filled in moveEnd(), from
// the page the list has come to rest on.
void CardInfoView::pageChanged(int index) {
  showArrows(index);
  const CardItemVoPtr vo = itemAt(pageList(), index);
  if (isCardType()) {
    if (auto* ui = window_.ui()) showDeckButtons(*ui, state, vo.get());
  } else if (auto* ui = runeWindow_.ui()) {
    showDeckButtons(*ui, state, vo.get());
  }
}

void CardInfoView::moveEnd() {
  if (CardItemVoPtr vo = getSelectedVo()) show(vo);
}

void CardInfoView::show(const CardItemVoPtr& vo) {
  if (!vo) return;
  const auto* list = pageList();
  showArrows(list ? list->pageIndex() : 0);
  // The box is written for the item's own kind, and nothing happens if that kind's window is not
  // built.
  if (vo->isCard) {
    CardUI* ui = window_.ui();
    if (!ui) return;
    ui->label_country->setText(CardUtils::getCountryNameByType(vo->cardType));
    ui->label_level->setText("Lv" + std::to_string(vo->level));
    showDescriptions(ui->list_skill_describe, *vo);
    showExperience(*ui, *vo);
  } else {
    RuneUI* ui = runeWindow_.ui();
    if (!ui) return;
    showDescriptions(ui->list_skill_describes, *vo);
    ui->label_property->setText(RuneUtils::getRuneTypeName(vo->cardType));
    ui->label_level->setText("Lv." + std::to_string(vo->level));
    showExperience(*ui, *vo);
  }
}

void CardInfoView::initCardPage(CardPage* page, const rt::Value&) {
  if (!page) return;
  // The shadow stands in until renderCardPage() has the item, so a page does not show a hero left
  // from an earlier one.
  page->image_hero->setVisible(false);
  page->image_shadow->setVisible(true);
}

void CardInfoView::renderCardPage(CardPage* page, const rt::Value& data) {
  auto vo = data.as<CardItemVo>();
  if (!page || !vo) return;
  showPicture(page->image_hero, vo->bigAsset());
  page->image_hero->setVisible(true);
  page->image_shadow->setVisible(false);
  // The country's name and background use the same frame number, so the two clips have to keep
  // their frames in the same order.
  const int frame = CardUtils::getCountryPicUrlByType(vo->cardType);
  page->clip_countryname->setFrame(frame);
  page->clip_country_back->setFrame(frame);
  page->label_attack->setText(std::to_string(vo->attack));
  page->label_cost->setText(std::to_string(vo->cost));
  page->label_hp->setText(std::to_string(vo->hp));
  page->label_name->setText(vo->name());
  page->label_wait->setText(std::to_string(vo->wait));
  page->list_stars->setSelfRepeatNum(vo->stars);
  // Set before the rows, so the renderer is in place when they arrive.
  page->list_skills->renderHandler = rt::Handler(&RendererManager::skillRenderHandler);
  page->list_skills->setArray(valuesOf(vo->skillList()));
}

void CardInfoView::initRunePage(RunePage* page, const rt::Value& data) {
  if (page) RendererManager::cardItemInitRenderHandler(page->item_rune, data);
}

void CardInfoView::renderRunePage(RunePage* page, const rt::Value& data) {
  auto vo = data.as<CardItemVo>();
  if (!page || !vo) return;
  RendererManager::cardItemNoLockRenderHandler(page->item_rune, vo.get());
  // Hidden after the shared renderer has run, so its setting cannot bring the mark back.
  page->item_rune->image_check_info->setVisible(false);
  const auto rows = vo->skillDescribeList();
  // The rune's skill is taken from the second description row. With fewer than two rows the label
  // and picture are emptied, as a page may still hold those of another rune.
  if (rows.size() >= 2) {
    page->label_skill->setText(rows[1]->title);
    showPicture(page->image_skill, rows[1]->icon);
  } else {
    page->label_skill->setText("");
    page->image_skill->setUrl("");
  }
}

}  // namespace tarvek
