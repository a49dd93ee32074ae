/*
 * Drives the widgets of the deck overview and passes taps on. Each time a window is built the
 * constructor's hook wires the lists and tabs, then runs the controller's own hook. Data comes in
 * through fill(), which hands the rows to the lists, and the static render functions draw them
 * item by item. A tab tap goes the other way: it changes the selection first and then calls
 * tabHandler. Calls made without a window change no widget.
 */
#include "module/cardGroup/CardGroupView.h"

#include "extendComponents/UList.h"
#include "layouts/module/cardGroup/CardGroupUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/cardGroup/CardGroupConfig.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::publicComponents::CardItemRendererUI;
using module::publicComponents::HeadItemRendererUI;

namespace {

// One character per line: the name stands upright beside her picture.
std::string upright(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The first byte of a UTF-8 character tells its length, so a character is not cut in two. A
    // name of two three-byte characters is read at offsets 0 and 3 and gives them with one line
    // break between.
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (!out.empty()) out += '\n';
    out += name.substr(i, len);
    i += len;
  }
  return out;
}

}  // namespace

CardGroupView::CardGroupView() {
  window_.onBuilt([this](UI& ui) {
    ui.list_cards->renderHandler = rt::Handler(&CardGroupView::renderCard);
    ui.list_runes->renderHandler = rt::Handler(&CardGroupView::renderRune);
    // The lists take slotHandler as it stands when the window is built, so it has to be set before
    // that. tabHandler is looked up at each tap instead.
    ui.list_cards->clickHandler = slotHandler;
    ui.list_runes->clickHandler = slotHandler;
    for (int i = 0; i < CardGroupConfig::kGroups; ++i)
      tab(i)->addEventListener(rt::MouseEvent::CLICK, window_.life(), [this, i](rt::Event&) { tabTapped(i); });
    if (built) built(ui);
  });
}

CardGroupView::~CardGroupView() = default;

ulvar::UMenuButton* CardGroupView::tab(int index) const {
  UI* ui = window_.ui();
  if (!ui) return nullptr;
  switch (index) {
    case 0: return ui->btn_group1;
    case 1: return ui->btn_group2;
    case 2: return ui->btn_group3;
    case 3: return ui->btn_group4;
    default: return nullptr;
  }
}

void CardGroupView::tabTapped(int index) {
  ulvar::UMenuButton* button = tab(index);
  // A hidden tab neither selects nor reports. The selection changes before tabHandler runs, so the
  // handler already sees the new selectedIndex().
  if (!button || !button->visible()) return;
  selectTab(index);
  tabHandler.executeWith({rt::Value(index)});
}

void CardGroupView::selectTab(int index) {
  // The index is kept even without a window; tab() then gives null and no skin is touched.
  selectedIndex_ = index >= 0 && index < CardGroupConfig::kGroups ? index : -1;
  for (int i = 0; i < CardGroupConfig::kGroups; ++i)
    if (auto* b = tab(i)) b->setSelected(i == selectedIndex_);
}

void CardGroupView::showTabs(int count) {
  // A count of 0 hides all the tabs, and one above the number of tabs shows them all.
  for (int i = 0; i < CardGroupConfig::kGroups; ++i)
    if (auto* b = tab(i)) b->setVisible(i < count);
}

void CardGroupView::fill(const CardItemVoList& cards, const CardItemVoList& runes, const BeautyItemVoPtr& beauty) {
  UI* ui = window_.ui();
  if (!ui) return;
  ui->list_cards->setArray(valuesOf(cards));
  ui->list_runes->setArray(valuesOf(runes));
  fillBeauty(beauty);
}

void CardGroupView::fillBeauty(const BeautyItemVoPtr& beauty) {
  UI* ui = window_.ui();
  if (!ui) return;
  // The box stays in the window from one group to the next, so its three parts are emptied or the
  // last beauty would remain.
  if (!beauty) {
    ui->image_beauty->setUrl("");
    ui->label_beauty_name->setText("");
    ui->label_beauty_unlock_skill->setText("");
    return;
  }
  const std::string picture = beauty->assetMiddle();
  ui->image_beauty->setUrl(picture.empty() ? std::string() : UrlManager::getUrl(picture));
  ui->label_beauty_name->setText(upright(beauty->name));
  // A beauty without an active skill still shows her name and picture; only the skill text is left
  // empty.
  const BeautySkillVoPtr skill = ModelManager::getSkillActive(*beauty);
  ui->label_beauty_unlock_skill->setText(skill ? skill->name : "");
}

void CardGroupView::renderCard(CardItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  item->data = value;
  // The shared renderer runs first, so that the lock background and advantage mark set after it
  // have the last word.
  RendererManager::cardItemWithLockRenderHandler(item, vo.get());
  // The lock box shows a priority slot by its background; a filled one by the advantage mark.
  item->clip_lock_back->setFrame(vo->backFrame == 1 ? 1 : 0);
  item->image_good->setVisible(vo->backFrame == 1);
}

void CardGroupView::renderRune(HeadItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<CardItemVo>();
  if (!item || !vo) return;
  item->data = value;
  RendererManager::headRenderHasLockHandler(item, vo.get());
  // Set after the shared renderer for the same reason: a rune slot shows no stars whatever was
  // drawn before.
  item->list_stars->setVisible(false);
}

}  // namespace tarvek
