/*
 * Holds the edited slots and the carousel entries as shared view objects and draws them into the
 * window's lists. The state picks the slot list and the kind of cost that is summed, so it has to
 * be set before showSlots. Slots and entries are kept here even without a window, so costs and
 * lookups go on working while the drawing steps return early. A selection change takes two steps:
 * the entry's selected is set first, then syncSelection carries it to the carousel.
 */
#include "module/configCardGroup/ConfigCardGroupView.h"

#include "extendComponents/UList.h"
#include "extendComponents/UScaleScrollList.h"
#include "layouts/module/configCardGroup/ConfigCardGroupUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/configCardGroup/ConfigCardGroupConfig.h"
#include "module/publicComponents/RendererManager.h"
#include "runtime/tween/Tween.h"
#include "ulvar/MConfig.h"

namespace tarvek {

using module::publicComponents::CardItemRendererUI;
using module::publicComponents::HeadItemRendererUI;

namespace {

// A locked slot does not count, even when it holds content.
bool filledOpen(const CardItemVo& slot) { return slot.hasContent && !slot.isLocked; }

// Where the image rests: its place times the window scale, cut to a whole pixel.
double checkInfoX() { return rt::toInt32(ConfigCardGroupConfig::kCheckInfoX * ulvar::MConfig::scaleX); }

}  // namespace

// The renderers are static, so their handlers hold no pointer to the view. built is read when a
// window is built, so it may be set after construction.
ConfigCardGroupView::ConfigCardGroupView() {
  window_.onBuilt([this](UI& ui) {
    ui.list_card->renderHandler = rt::Handler(&ConfigCardGroupView::renderSlot);
    ui.list_rune_icons->renderHandler = rt::Handler(&ConfigCardGroupView::renderSlot);
    ui.list_scale->renderHandler = rt::Handler(&ConfigCardGroupView::renderEntry);
    ui.list_scale->selectHandler = rt::Handler(&ConfigCardGroupView::selectEntry);
    ui.list_scale->initHandler = rt::Handler(&ConfigCardGroupView::initEntry);
    if (built) built(ui);
  });
}

ConfigCardGroupView::~ConfigCardGroupView() = default;

ulvar::UList* ConfigCardGroupView::slotList() const {
  UI* ui = window_.ui();
  if (!ui) return nullptr;
  return isCardState() ? ui->list_card : ui->list_rune_icons;
}

ulvar::URepeatScaleScrollList* ConfigCardGroupView::carousel() const {
  UI* ui = window_.ui();
  return ui ? ui->list_scale : nullptr;
}

// A null list becomes an empty one, and it is stored before the window is looked up.
void ConfigCardGroupView::showSlots(const CardItemVoList& slots) {
  slots_ = slots ? slots : std::make_shared<CardItemVoArray>();
  if (auto* list = slotList()) list->setArray(valuesOf(slots_));
}

// Cells are matched by object identity, not by sId: an equal copy of a slot's view object redraws
// nothing.
void ConfigCardGroupView::drawSlot(const CardItemVoPtr& slot) {
  auto* list = slotList();
  if (!list || !slot) return;
  for (const auto& item : list->items())
    if (item && item->data.as<CardItemVo>() == slot) renderSlot(dynamic_cast<HeadItemRendererUI*>(item.get()), item->data);
}

void ConfigCardGroupView::showEntries(const CardItemVoList& entries) {
  entries_ = entries ? entries : std::make_shared<CardItemVoArray>();
  auto* list = carousel();
  if (!list) return;
  list->setArray(valuesOf(entries_));
  // Comes after setArray, because the marks are written into the records of the array the carousel
  // now holds.
  syncSelection();
}

CardItemVoPtr ConfigCardGroupView::entryOf(int32_t sId) const {
  if (!entries_) return nullptr;
  for (const auto& vo : *entries_)
    if (vo && vo->sId == sId) return vo;
  return nullptr;
}

// The carousel keeps its own selected flag in each record, apart from the entry's. The single
// update after the loop shows all changes at once.
void ConfigCardGroupView::syncSelection() {
  auto* list = carousel();
  if (!list) return;
  for (const auto& record : list->simulateArray())
    if (auto vo = record->data.as<CardItemVo>()) record->selected = vo->selected;
  list->update();
}

// In the card state, open filled slots of cost 3 and 4 beside a locked one of 5 give 7.
int32_t ConfigCardGroupView::slotCost() const {
  int32_t cost = 0;
  if (slots_)
    for (const auto& slot : *slots_)
      if (slot && filledOpen(*slot)) cost += isCardState() ? slot->cost : slot->addCost;
  return cost;
}

// With a hero limit of 20 and a rune bonus of 5, a cost of 26 is red, followed by /20 and a green
// +5. A cost of 25 just meets the limit and stays plain.
std::string ConfigCardGroupView::costText() const {
  std::string limit = std::to_string(heroCostLimit);
  if (storedRuneAddCost > 0) limit += "<font color='#46ff01'>+" + std::to_string(storedRuneAddCost) + "</font>";
  const int32_t cost = slotCost();
  if (cost > costLimit()) return "<font color='#ff0000'>" + std::to_string(cost) + "</font>/" + limit;
  return std::to_string(cost) + "/" + limit;
}

void ConfigCardGroupView::updateCostLabel() {
  if (UI* ui = window_.ui()) ui->label_cost->setText(costText());
}

// The image slides in from its left while it fades in, and back out as it fades.
void ConfigCardGroupView::showCheckInfo() {
  UI* ui = window_.ui();
  if (!ui || !entries_ || entries_->empty()) return;
  auto image = std::static_pointer_cast<rt::DisplayObject>(ui->image_check_info->shared_from_this());
  // A hide still running would keep moving the image and make it invisible at its end.
  rt::Tween::killTweensOf(image.get());
  const double x = checkInfoX();
  image->setVisible(true);
  image->setAlpha(0);
  // Starts one image width left of its resting place: resting at 100 with a width of 40, it starts
  // at 60.
  image->setX(x - image->width());
  rt::TweenVars vars;
  vars.to = {{"x", x}, {"alpha", 1}};
  vars.owner = window_.life();
  rt::Tween::to(rt::tweenTarget(image), ConfigCardGroupConfig::kCheckInfoSeconds, std::move(vars));
}

void ConfigCardGroupView::hideCheckInfo() {
  UI* ui = window_.ui();
  if (!ui) return;
  auto image = std::static_pointer_cast<rt::DisplayObject>(ui->image_check_info->shared_from_this());
  rt::Tween::killTweensOf(image.get());
  if (!image->visible()) return;
  const double x = checkInfoX();
  // A show cut off midway jumps to its end state first, so the slide out always starts from the
  // resting place.
  image->setX(x);
  image->setAlpha(1);
  rt::TweenVars vars;
  vars.to = {{"x", x - image->width()}, {"alpha", 0}};
  vars.owner = window_.life();
  // The image turns invisible only after the fade, and the handler's weak pointer does not keep it
  // alive.
  vars.onComplete = rt::Handler([weak = std::weak_ptr<rt::DisplayObject>(image)] {
    if (auto i = weak.lock()) i->setVisible(false);
  });
  rt::Tween::to(rt::tweenTarget(image), ConfigCardGroupConfig::kCheckInfoSeconds, std::move(vars));
}

void ConfigCardGroupView::renderSlot(HeadItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  item->data = value;
  // Empty slots, locked slots and all runes take the other renderer, which knows locks.
  if (vo->hasContent && !vo->isLocked && vo->isCard) {
    RendererManager::headRenderNoNameHandler(item, vo.get());
  } else {
    RendererManager::headRenderHasLockHandler(item, vo.get());
  }
  // These settings follow the shared renderers so that they have the last word on the cell.
  if (!vo->isCard || !vo->hasContent) item->list_stars->setVisible(false);
  if (!vo->hasContent) item->clip_back->setFrame(0);
  item->image_good->setVisible(vo->backFrame == 1);
  item->image_good_sign->setVisible(vo->hasContent && vo->backFrame == 1);
}

void ConfigCardGroupView::renderEntry(CardItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  item->image_loading->setVisible(false);
  RendererManager::cardItemNoLockRenderHandler(item, vo.get());
}

void ConfigCardGroupView::selectEntry(CardItemRendererUI* item, const rt::Value& value) {
  RendererManager::cardItemSelectedRenderHandler(item, value);
}

void ConfigCardGroupView::initEntry(CardItemRendererUI* item, const rt::Value& value) {
  RendererManager::cardItemInitRenderHandler(item, value);
}

}  // namespace tarvek
