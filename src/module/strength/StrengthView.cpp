/*
 * Draws the card page and the rune page, which run side by side with their own window, main item
 * and material row. A page goes from its init, with nothing chosen, to its setShow method, which
 * stores the main item, and then to its setNew method, which draws a preview against that stored
 * item; clearAfter empties the row and the preview values. The layouts exist only while their
 * window is built, so the methods look them up at each call and skip the drawing when there is
 * none. Tapping a material removes it and tells the owner through a change handler.
 */
#include "module/strength/StrengthView.h"

#include <algorithm>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/strength/StrengthRuneUI.h"
#include "layouts/module/strength/StrengthUI.h"
#include "module/cardChoose/CardBaseInfo.h"
#include "module/publicComponents/RendererManager.h"
#include "module/strength/StrengthModel.h"
#include "module/util/RichText.h"
#include "util/RuneUtils.h"

namespace tarvek {

using module::publicComponents::HeadItemRendererUI;

namespace {

/// The plus animation stands on its sixteenth picture while no main item has been picked.
constexpr int kAddStillFrame = 15;
constexpr int kEmptySlots = 4;

std::string lv(int32_t level) { return "Lv" + std::to_string(level); }
std::string lvDot(int32_t level) { return "Lv." + std::to_string(level); }

// The values 0 to 3 only give the list its length; the handler set in wireRow ignores them.
rt::Value slots() {
  rt::Value out = rt::Value::array();
  for (int i = 0; i < kEmptySlots; ++i) out.push(i);
  return out;
}

/// The parts both pages share, under the same names.
template <class Page>
void resetCommon(Page& ui) {
  ui.list_added_back->setArray(slots());
  ui.progress_up->setValue(0);
  ui.progress_up->setVisible(false);
  ui.label_spend->setText("0");
}

/// The preview's bars and experience text (the same rule on both pages).
template <class Bar, class Label>
void showBars(const CardItemVo& main, const CardItemVo& after, Bar* newBar, Bar* oldBar, Label* text) {
  // Within one level both bars are filled: going from 50 to 150 of 200 puts the old bar at 0.25
  // and the new one at 0.75. Once a level is gained the old experience no longer belongs to the
  // bar's range, so the old bar is emptied and the new one stands alone.
  newBar->setValue(StrengthModel::barFraction(after.experience, after.maxExperience));
  oldBar->setValue(after.level > main.level ? 0 : StrengthModel::barFraction(main.experience, main.maxExperience));
  // At the highest level there is no next requirement to count towards, so a red "max" replaces
  // the numbers.
  text->setText(after.level < after.maxLevel ? StrengthView::expText(after)
                                             : RichText().colored(0xFF0000, RichText().text("max")).markup());
}

}  // namespace

// The hooks are read when a layout is built, not here, so the owner can assign them after
// construction as long as it does so before the first show. The view's own wiring comes first,
// which lets a hook replace a handler set by it.
StrengthView::StrengthView() {
  window_.onBuilt([this](UI& ui) {
    wireRow(ui, false);
    if (built) built(ui);
  });
  runeWindow_.onBuilt([this](RuneUI& ui) {
    wireRow(ui, true);
    if (runeBuilt) runeBuilt(ui);
  });
}

template <class Page>
void StrengthView::wireRow(Page& ui, bool runes) {
  // The empty slots behind the row only show their own picture.
  ui.list_added_back->renderHandler = rt::Handler([](ulvar::UItemRenderer*, rt::Value) {});
  ui.list_added_cards->renderHandler = rt::Handler(this, &StrengthView::renderMaterial);
  ui.list_added_cards->initHandler = rt::Handler(&RendererManager::headInitRenderHandler);
  // The page flag is bound here because the click event itself does not tell which of the two rows
  // was tapped.
  ui.list_added_cards->clickHandler = rt::Handler([this, runes](ulvar::ListClickEvent* e) { materialTapped(runes, e); });
}

StrengthView::~StrengthView() = default;

std::string StrengthView::expText(const CardItemVo& vo) {
  return std::to_string(vo.experience) + "/" + std::to_string(vo.maxExperience);
}

// The selection, and the materials unless kept, are reset even when no layout exists; only the
// drawing depends on it.
void StrengthView::init(bool clearMaterials) {
  selectedVo = nullptr;
  if (clearMaterials) materials.clear();
  UI* ui = window_.ui();
  if (!ui) return;
  resetCommon(*ui);
  cardBaseInfo::showChoose(*ui->item_info);
  ui->box_properties->setVisible(false);
  ui->progress_back->setValue(0);
  ui->progress_back->setVisible(false);
  ui->label_level_bar->setVisible(false);
  for (auto* l : {ui->label_level_item, ui->label_life_item, ui->label_attack_item, ui->label_level_next,
                  ui->label_life_next, ui->label_attack_next})
    l->setVisible(false);
  // Hiding is not enough: setShowItemVo makes these labels visible again before a preview exists,
  // and an old text would then reappear.
  for (auto* l : {ui->label_level_next, ui->label_life_next, ui->label_attack_next}) l->setText("");
  ui->label_percent->setText("");
  // Redrawn even when the materials are kept, because a newly built layout starts without them.
  showMaterials(false);
}

void StrengthView::initRune(bool clearMaterials) {
  selectedRuneVo = nullptr;
  if (clearMaterials) runeMaterials.clear();
  RuneUI* ui = runeWindow_.ui();
  if (!ui) return;
  resetCommon(*ui);
  // The chooser box stands in for the rune until setShowRuneItemVo hides it.
  ui->box_choose->setVisible(true);
  ui->box_properties->setVisible(false);
  // Most of these come back with setShowRuneItemVo; the level after strengthening stays hidden
  // until setNewRuneVo has something to put there.
  for (ulvar::Component* c : std::initializer_list<ulvar::Component*>{
           ui->label_level_up, ui->image_check_info, ui->item_rune, ui->item_rune->image_card, ui->label_item_level,
           ui->label_item_level_next, ui->label_level_2, ui->progress_down})
    c->setVisible(false);
  ui->list_stars->setSelfRepeatNum(0);
  ui->label_name->setText("");
  ui->label_level_2->setText("");
  ui->progress_down->setValue(0);
  ui->label_exp->setText("");
  showMaterials(true);
}

// Without a built layout the item is not stored either, so the window has to be shown before this
// is called.
void StrengthView::setShowItemVo(const CardItemVoPtr& vo) {
  UI* ui = window_.ui();
  if (!vo || !ui) return;
  selectedVo = vo;
  ui->box_properties->setVisible(true);
  for (auto* l : {ui->label_level_item, ui->label_life_item, ui->label_attack_item, ui->label_level_next,
                  ui->label_life_next, ui->label_attack_next})
    l->setVisible(true);
  for (auto* c : std::initializer_list<ulvar::Component*>{ui->progress_back, ui->progress_up, ui->label_level_bar})
    c->setVisible(true);
  ui->label_level_item->setText(lv(vo->level));
  ui->label_attack_item->setText(std::to_string(vo->attack));
  ui->label_life_item->setText(std::to_string(vo->hp));
  ui->label_level_bar->setText(lvDot(vo->level));
  // This bar holds the current experience and progress_back the previewed one, which stays at 0
  // until setNewVo fills it.
  ui->progress_up->setValue(StrengthModel::barFraction(vo->experience, vo->maxExperience));
  ui->progress_back->setValue(0);
  ui->label_percent->setText(expText(*vo));
  cardBaseInfo::showCard(*ui->item_info, *vo);
}

// Like setShowItemVo, this needs the layout to be built, or the selection stays what it was.
void StrengthView::setShowRuneItemVo(const CardItemVoPtr& vo) {
  RuneUI* ui = runeWindow_.ui();
  if (!vo || !ui) return;
  selectedRuneVo = vo;
  for (ulvar::Component* c : std::initializer_list<ulvar::Component*>{
           ui->progress_down, ui->progress_up, ui->label_level_2, ui->item_rune, ui->box_properties,
           ui->image_check_info, ui->label_item_level, ui->label_level_up})
    c->setVisible(true);
  ui->box_choose->setVisible(false);
  ui->label_level_up->setText(lv(vo->level));
  ui->label_item_level->setText(lv(vo->level));
  ui->label_level_2->setText(lvDot(vo->level));
  ui->list_stars->setSelfRepeatNum(vo->stars);
  ui->label_name->setText(vo->name());
  RendererManager::cardItemNoLockRenderHandler(ui->item_rune, vo.get());
  ui->clip_rune_type->setFrame(RuneUtils::getRuneImgByType(vo->cardType));
  ui->clip_contry_back->setFrame(RuneUtils::getRuneImgBackByType(vo->cardType));
  ui->progress_up->setValue(StrengthModel::barFraction(vo->experience, vo->maxExperience));
  ui->progress_down->setValue(0);
  ui->label_exp->setText(expText(*vo));
}

// The preview is measured against selectedVo, which is left alone: repeated previews with other
// materials all compare with the same main item.
void StrengthView::setNewVo(const CardItemVoPtr& vo) {
  UI* ui = window_.ui();
  if (!vo || !ui || !selectedVo) return;
  ui->label_level_next->setText(lv(vo->level));
  ui->label_attack_next->setText(std::to_string(vo->attack));
  ui->label_life_next->setText(std::to_string(vo->hp));
  ui->label_level_bar->setText(lvDot(vo->level));
  showBars(*selectedVo, *vo, ui->progress_back, ui->progress_up, ui->label_percent);
  ui->label_spend->setText(std::to_string(vo->price));
}

void StrengthView::setNewRuneVo(const CardItemVoPtr& vo) {
  RuneUI* ui = runeWindow_.ui();
  if (!vo || !ui || !selectedRuneVo) return;
  // The label was hidden by initRune and is not among those setShowRuneItemVo shows, so the first
  // preview has to reveal it.
  ui->label_item_level_next->setVisible(true);
  ui->label_item_level_next->setText(lv(vo->level));
  ui->label_level_2->setText(lvDot(vo->level));
  showBars(*selectedRuneVo, *vo, ui->progress_down, ui->progress_up, ui->label_exp);
  ui->label_spend->setText(std::to_string(vo->price));
}

// The main item, its bars and its experience text stay as they are, and the change handlers are
// not called, so the caller has to redraw the item and any new preview itself.
void StrengthView::clearAfter(bool runes) {
  (runes ? runeMaterials : materials).clear();
  showMaterials(runes);
  if (runes) {
    if (RuneUI* ui = runeWindow_.ui()) {
      ui->label_item_level_next->setText("");
      ui->label_spend->setText("0");
    }
  } else if (UI* ui = window_.ui()) {
    for (auto* l : {ui->label_level_next, ui->label_life_next, ui->label_attack_next}) l->setText("");
    ui->label_spend->setText("0");
  }
}

void StrengthView::showMaterials(bool runes) {
  rt::Value data = rt::Value::array();
  // The list gets the same objects the row holds, not copies; materialTapped relies on this to
  // find a tapped item again.
  for (const auto& vo : runes ? runeMaterials : materials) data.push(rt::Value(vo));
  ulvar::URepeatTouchScrollList* list = nullptr;
  if (runes && runeWindow_.ui()) list = runeWindow_.ui()->list_added_cards;
  if (!runes && window_.ui()) list = window_.ui()->list_added_cards;
  if (!list) return;
  list->setArray(data);
  list->setPageIndex(0);
}

// Does nothing before the page's layout is built, so the animation state has to be set again after
// a new build.
void StrengthView::playAdd(bool runes, bool playing) {
  ulvar::FrameClip* clip = nullptr;
  if (runes && runeWindow_.ui()) clip = runeWindow_.ui()->frame_add;
  if (!runes && window_.ui()) clip = window_.ui()->frame_add;
  if (!clip) return;
  if (playing) clip->play();
  else clip->gotoAndStop(kAddStillFrame);
}

void StrengthView::materialTapped(bool runes, ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* list = runes ? (runeWindow_.ui() ? runeWindow_.ui()->list_added_cards : nullptr)
                     : (window_.ui() ? window_.ui()->list_added_cards : nullptr);
  // A click that ends a scroll of the list must not remove a material.
  if (!list || list->moved()) return;
  auto vo = click->currentTarget->data.as<CardItemVo>();
  auto& row = runes ? runeMaterials : materials;
  // The search compares pointers, so of two materials with equal values exactly the tapped one
  // goes.
  auto it = std::find(row.begin(), row.end(), vo);
  // An item no longer in the row, as after a second click on an old cell, is ignored and does not
  // trigger the change handler.
  if (!vo || it == row.end()) return;
  row.erase(it);
  // The row is already shortened and redrawn when the handler runs, so a preview made there counts
  // only what is left.
  showMaterials(runes);
  const rt::Handler& changed = runes ? runeItemChangeHandler : itemChangeHandler;
  if (changed) changed.execute();
}

void StrengthView::renderMaterial(HeadItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  RendererManager::headRenderNoLockHandler(item, vo.get());
}

}  // namespace tarvek
