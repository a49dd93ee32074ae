/*
 * Draws the territory map, turns presses on its irregular pictures into slot numbers and holds the
 * pop-up windows. When the page is built, `build` numbers the pictures and starts the listeners;
 * `setFieldList` then files each record under its slot. A press finds a slot through `hitTest` and
 * makes it glow, and a release on the same slot passes the number to `itemClickHandler`. The
 * receiver can look the record up with `getFieldVo`. Slots run from 1 to 12, and 0 means that
 * nothing is hit or pressed.
 */
#include "module/armyBattle/ArmyBattleChooseView.h"

#include "extendComponents/UList.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "ulvar/core/components/Image.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextInput.h"

namespace tarvek {

namespace {

// A window already held is returned as it is, with its texts and listeners; a caller that wants a
// new one clears it first.
template <class T>
T& buildOnce(std::shared_ptr<T>& window) {
  if (!window) window = ulvar::make<T>();
  return *window;
}

// Takes the window off its display parent before releasing it, since a parent that still listed it
// would keep it on screen. A null window is fine.
template <class T>
void drop(std::shared_ptr<T>& window) {
  if (window && window->parent()) window->parent()->removeChild(window.get());
  window.reset();
}

// The press glow: a yellow inner glow.
rt::FilterPtr pressGlow() { return std::make_shared<rt::GlowFilter>(0xFFFF00, 1, 20, 20, 2, 1, true); }

}  // namespace

ArmyBattleChooseView::ArmyBattleChooseView() {
  page.onBuilt([this](UI& ui) { build(ui); });
}

// Slots count from 1, the array from 0. Out of range gives null, and callers here use the result
// unchecked, so they must pass 1 to 12.
ulvar::Image* ArmyBattleChooseView::picture(UI& ui, int slot) {
  ulvar::Image* pictures[] = {ui.image_1, ui.image_2, ui.image_3, ui.image_4,  ui.image_5,  ui.image_6,
                              ui.image_7, ui.image_8, ui.image_9, ui.image_10, ui.image_11, ui.image_12};
  return slot >= 1 && slot <= kSlots ? pictures[slot - 1] : nullptr;
}

ArmyBattleChooseView::Badge* ArmyBattleChooseView::badge(UI& ui, int slot) {
  Badge* badges[] = {ui.item_1, ui.item_2, ui.item_3, ui.item_4,  ui.item_5,  ui.item_6,
                     ui.item_7, ui.item_8, ui.item_9, ui.item_10, ui.item_11, ui.item_12};
  return slot >= 1 && slot <= kSlots ? badges[slot - 1] : nullptr;
}

// Runs for each newly built page, which has no records and no listeners yet.
void ArmyBattleChooseView::build(UI& ui) {
  // The slot number travels with the picture, and `hitTest` reads it back from there.
  for (int slot = 1; slot <= kSlots; ++slot) picture(ui, slot)->data = rt::Value(slot);
  ui.list_recently->renderHandler = rt::Handler(this, &ArmyBattleChooseView::renderTime);
  fields_.clear();
  pressed_ = 0;
  // `setMouseEnable` returns early when the state does not change, so a flag left over from an
  // earlier page would leave this one without listeners.
  mouse_ = false;
  setMouseEnable(true);
}

void ArmyBattleChooseView::renderTime(TimeRow* row, const rt::Value& item) {
  if (!row) return;
  row->label_name->setText(item["name"].toString());
  row->label_time->setText(item["openTime"].toString());
}

// Does nothing while the page is not built, so the records have to be set again after a build.
void ArmyBattleChooseView::setFieldList(const std::vector<ArmyBattleFieldVo>& list) {
  UI* ui = page.ui();
  if (!ui) return;
  // All pictures are hidden first, so a territory missing from the new list does not keep its old
  // picture.
  for (int slot = 1; slot <= kSlots; ++slot) picture(*ui, slot)->setVisible(false);
  fields_.clear();
  for (const auto& vo : list) {
    // This check comes before `badge` and `picture`, which would return null for such a slot.
    if (vo.matchCode < 1 || vo.matchCode > kSlots) {
      rt::trace("army battle: territory " + std::to_string(vo.configId) + " names slot " +
                std::to_string(vo.matchCode) + ", outside 1-12; not drawn");
      continue;
    }
    Badge* b = badge(*ui, vo.matchCode);
    // Only state 7 shows a badge, with the winning corps' name and icon.
    if (vo.state == 7) {
      b->label_name->setText(vo.winGroupName);
      b->image_icon->setUrl(vo.winIconUrl);
      b->setVisible(true);
    } else {
      b->setVisible(false);
    }
    // The record is kept even if its picture stays hidden. When two records name the same slot,
    // the later one replaces the earlier.
    fields_[vo.matchCode] = vo;
    picture(*ui, vo.matchCode)->setVisible(vo.enable);
  }
}

// The pointer leads into `fields_` and dies when the records are next set or cleared; copy the
// record to keep it longer.
const ArmyBattleFieldVo* ArmyBattleChooseView::getFieldVo(int slot) const {
  auto it = fields_.find(slot);
  return it == fields_.end() ? nullptr : &it->second;
}

// Tests by pixel because the pictures' rectangles can overlap. A point on an empty pixel of slot 3
// and a set pixel of slot 5 gives 5. If 5 is hidden the answer is 0, even with slot 6 under the
// same point.
int ArmyBattleChooseView::hitTest(rt::Point stagePoint) const {
  UI* ui = page.ui();
  if (!ui) return 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    ulvar::Image* image = picture(*ui, slot);
    rt::BitmapDataPtr bits = image->bitmapData();
    // A picture without a bitmap has no pixels to test and is passed over.
    if (!bits) continue;
    const rt::Point p = image->globalToLocal(stagePoint);
    // The bounds are checked before the pixel is read, so the coordinates are valid for the
    // bitmap.
    if (p.x < 0 || p.y < 0 || p.x >= bits->width() || p.y >= bits->height()) continue;
    if (bits->getPixel32(static_cast<int>(p.x), static_cast<int>(p.y)) == 0) continue;
    return image->visible() ? image->data.toInt32() : 0;
  }
  return 0;
}

void ArmyBattleChooseView::setMouseEnable(bool on) {
  UI* ui = page.ui();
  rt::Stage* stage = rt::Stage::current();
  // A repeated call with the same value changes nothing, so listeners are not added twice. Without
  // a page the state is off whatever was asked.
  if (!ui || on == mouse_) {
    mouse_ = ui && on;
    return;
  }
  mouse_ = on;
  if (on) {
    ui->addEventListener(rt::MouseEvent::MOUSE_DOWN, page.life(), this, &ArmyBattleChooseView::onPress);
    // Releases are watched on the stage, so letting go outside the map still ends the press and
    // clears the glow.
    if (stage) stage->addEventListener(rt::MouseEvent::MOUSE_UP, page.life(), this, &ArmyBattleChooseView::onRelease);
  } else {
    ui->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ArmyBattleChooseView::onPress);
    if (stage) stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ArmyBattleChooseView::onRelease);
  }
}

void ArmyBattleChooseView::onPress(rt::Event& e) {
  auto* m = dynamic_cast<rt::MouseEvent*>(&e);
  UI* ui = page.ui();
  if (!m || !ui) return;
  pressed_ = hitTest({m->stageX, m->stageY});
  // A press on no territory is reported at once, without waiting for the release.
  if (pressed_ == 0) return itemClickHandler.executeWith({rt::Value(-1)});
  picture(*ui, pressed_)->setFilters({pressGlow()});
}

// A tap counts only if press and release hit the same slot: pressing 4 and letting go over 5
// reports nothing.
void ArmyBattleChooseView::onRelease(rt::Event& e) {
  auto* m = dynamic_cast<rt::MouseEvent*>(&e);
  if (!m) return;
  const int pressed = pressed_;
  pressed_ = 0;
  const bool same = pressed != 0 && hitTest({m->stageX, m->stageY}) == pressed;
  // The glow and the pressed slot are cleared before the handler runs, because it may open a
  // window and switch the taps off.
  clearGlow();
  if (same) itemClickHandler.executeWith({rt::Value(pressed)});
}

// Clears every slot, so it does not need to know which one was pressed.
void ArmyBattleChooseView::clearGlow() {
  UI* ui = page.ui();
  if (!ui) return;
  for (int slot = 1; slot <= kSlots; ++slot) picture(*ui, slot)->setFilters({});
}

ArmyBattleChooseView::JoinUI& ArmyBattleChooseView::joinWindow() { return buildOnce(join_); }
void ArmyBattleChooseView::clearJoinWindow() { drop(join_); }
ArmyBattleChooseView::ApplyListUI& ArmyBattleChooseView::applyListWindow() { return buildOnce(applyList_); }
void ArmyBattleChooseView::clearApplyListWindow() { drop(applyList_); }
ArmyBattleChooseView::ApplyUI& ArmyBattleChooseView::applyWindow() { return buildOnce(apply_); }
void ArmyBattleChooseView::clearApplyWindow() { drop(apply_); }

// The limits are set once per built window. Digits only, nine at most, means 999999999 is the
// largest entry, which is below the 32-bit limit and which `confirmPriceInput` can parse without a
// range check.
ArmyBattleChooseView::PriceInputUI& ArmyBattleChooseView::priceInput() {
  const bool fresh = !priceInput_;
  PriceInputUI& input = buildOnce(priceInput_);
  if (fresh) {
    input.input_price->setRestrict("0-9");
    input.input_price->setMaxChars(9);
    input.input_price->textField().setNeedsSoftKeyboard(true);
  }
  return input;
}
void ArmyBattleChooseView::clearPirceInput() { drop(priceInput_); }

void ArmyBattleChooseView::clearWindow() {
  page.hide();
  // The records and the press state belong to the hidden page; once cleared, `getFieldVo` answers
  // null until a new page is filled.
  fields_.clear();
  pressed_ = 0;
  mouse_ = false;
}

}  // namespace tarvek
