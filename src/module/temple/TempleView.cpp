/*
 * Fills the temple's windows from plain data and paints their list rows. setItems, setRewards and
 * setExchangeList wrap each entry in an rt::Value and hand the array to a window opened with
 * show(); the static draw functions turn such a value back into its item and paint one row.
 * setChangeChipsTitle and showSelection go through ui() instead and return when it gives null, so
 * a refresh does not open a page. The only state held here is the page windows.
 */
#include "module/temple/TempleView.h"

#include <cstdio>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/temple/ChipBuyUI.h"
#include "layouts/module/temple/ChipLockUI.h"
#include "layouts/module/temple/ChipShopUI.h"
#include "layouts/module/temple/TempleChangeChipsItemRendererUI.h"
#include "layouts/module/temple/TempleChangeChipsUI.h"
#include "layouts/module/temple/TempleItemRendererUI.h"
#include "layouts/module/temple/TempleOneButtonUI.h"
#include "layouts/module/temple/TempleUI.h"
#include "module/publicComponents/RendererManager.h"
#include "module/temple/TempleConfig.h"
#include "module/util/RichText.h"

namespace tarvek {

using module::publicComponents::HeadItemRendererUI;
using module::temple::ChipBuyUI;
using module::temple::ChipLockUI;
using module::temple::TempleChangeChipsItemRendererUI;
using module::temple::TempleItemRendererUI;

namespace {

// The mask drops the top byte, so 0xFF00FF00 gives #00ff00, with the leading zeros kept by %06x.
// The tag is 22 characters long, which fits the 32-byte buffer.
std::string fontOf(uint32_t color) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "<font color=\"#%06x\">", static_cast<unsigned>(color & 0xFFFFFF));
  return buf;
}

/// A group of the pick-up result: the rune's name in its colour, "*" and the count in the count colour.
RichText groupText(const TempleOneButtonItemVo& group) {
  return RichText()
      .mark(fontOf(group.color))
      .text(group.name)
      .mark("</font>" + fontOf(group.numColor) + "*" + std::to_string(group.num) + "</font>  ");
}

// A star count missing from the map reads as x0, so an empty map still resets the labels.
std::string countOf(const std::map<int32_t, int32_t>& counts, int32_t stars) {
  auto it = counts.find(stars);
  return "x" + std::to_string(it == counts.end() ? 0 : it->second);
}

}  // namespace

// Defaulted here and not in the header, where the UI classes of the page windows are only forward
// declared; their full layouts are included above.
TempleView::TempleView() = default;
TempleView::~TempleView() = default;

void TempleView::setItems(const std::vector<TempleItemVoPtr>& items) {
  rt::Value data = rt::Value::array();
  for (const auto& item : items) data.push(rt::Value(item));
  window_.show().list_items->setArray(data);
}

void TempleView::setRewards(const CardItemVoArray& slots) {
  rt::Value data = rt::Value::array();
  for (const auto& slot : slots) data.push(rt::Value(slot));
  window_.show().list_chip->setArray(data);
}

void TempleView::drawItem(TempleItemRendererUI* item, const rt::Value& value) {
  if (!item) return;
  item->data = value;
  auto vo = value.as<TempleItemVo>();
  if (!vo) return;
  item->label_value->setText(std::to_string(vo->value));
  // Each index from 1 up owns two frames, disabled then enabled: index 3 gives frame 4 or 5. Index
  // 0 or below takes frame 0 whatever the enable flag says.
  item->clip_back->setFrame(vo->index > 0 ? 2 * (vo->index - 1) + (vo->enable ? 1 : 0) : 0);
  item->setDisabled(!vo->enable);
  item->image_selected->setVisible(vo->selected);
}

void TempleView::drawSlot(HeadItemRendererUI* cell, const rt::Value& value) {
  if (!cell) return;
  cell->data = value;
  auto vo = value.as<CardItemVo>();
  if (!vo) return;
  cell->image_head->setUrl("");
  // The visibility calls below must follow this shared renderer, so that hidden stars, a hidden
  // lock and a shown name win over whatever it set.
  RendererManager::headRenderHasLockHandler(cell, vo.get());
  cell->list_stars->setVisible(false);
  cell->box_lock->setVisible(false);
  cell->label_name->setVisible(true);
}

void TempleView::setOneButtonData(const std::vector<TempleOneButtonItemVo>& entries) {
  auto* text = oneButtonWindow_.show().label_content;
  text->clear();
  RichText pending;
  int groups = 0;
  // Writes the collected groups as one line and starts an empty one. With no groups it does
  // nothing, so two headers in a row leave no blank line between them.
  auto flush = [&] {
    if (groups == 0) return;
    text->appendText(pending.markup(), true);
    pending = RichText();
    groups = 0;
  };
  for (const auto& entry : entries) {
    // A full line goes out only when another entry follows: seven groups are written as three
    // before the fourth, three before the seventh, and the last one by the flush after the loop.
    if (groups == 3) flush();
    switch (entry.state) {
      case TempleOneButtonItemVo::ACHIEVED_TITLE:
        flush();
        text->appendText(TempleConfig::ACHIEVED_TITLE, true);
        break;
      case TempleOneButtonItemVo::SOLD_TITLE:
        flush();
        text->appendText(TempleConfig::SOLD_TITLE, true);
        break;
      case TempleOneButtonItemVo::GOLD:
        flush();
        text->appendText(TempleConfig::GOLD_TITLE + std::to_string(entry.num), true);
        break;
      default:
        pending.append(groupText(entry));
        ++groups;
    }
  }
  flush();
}

void TempleView::setChangeChipsTitle(const std::map<int32_t, int32_t>& counts, bool exchangePage) {
  ulvar::Label *blue = nullptr, *purple = nullptr, *orange = nullptr;
  if (exchangePage) {
    auto* ui = changeChipsWindow_.ui();
    if (!ui) return;
    blue = ui->label_blue, purple = ui->label_purple, orange = ui->label_yellow;
  } else {
    auto* ui = window_.ui();
    if (!ui) return;
    blue = ui->label_blue, purple = ui->label_purple, orange = ui->label_yellow;
  }
  blue->setText(countOf(counts, 3));
  purple->setText(countOf(counts, 4));
  orange->setText(countOf(counts, 5));
}

void TempleView::setExchangeList(const std::vector<TempleExchangeItemVoPtr>& rows) {
  rt::Value data = rt::Value::array();
  for (const auto& row : rows) data.push(rt::Value(row));
  changeChipsWindow_.show().list_changes->setArray(data);
}

void TempleView::drawExchangeRow(TempleChangeChipsItemRendererUI* row, const rt::Value& value) {
  if (!row) return;
  row->data = value;
  auto vo = value.as<TempleExchangeItemVo>();
  if (!vo) return;
  if (vo->targetVo) RendererManager::headRenderNoNameHandler(row->item_head, vo->targetVo.get());
  row->item_head->list_stars->setVisible(false);
  row->label_content->setText(vo->targetDescribe);
  row->label_name->setText(vo->targetVo ? vo->targetVo->name() : std::string());
  row->image_blue->setVisible(vo->sourceName == TempleConfig::BLUE_CHIP);
  row->image_purple->setVisible(vo->sourceName == TempleConfig::PURPLE_CHIP);
  row->image_yellow->setVisible(vo->sourceName == TempleConfig::ORANGE_CHIP);
  row->label_num->setText("x" + std::to_string(vo->sourceNum));
  row->image_selected->setVisible(row->selected());
  row->image_unselected->setVisible(!row->selected());
}

void TempleView::showSelection() {
  auto* ui = changeChipsWindow_.ui();
  if (!ui) return;
  // Only the two backs are switched on the existing rows, so the list is not filled again; an item
  // that is not an exchange row is passed over.
  for (const auto& item : ui->list_changes->items()) {
    auto* row = dynamic_cast<TempleChangeChipsItemRendererUI*>(item.get());
    if (!row) continue;
    row->image_selected->setVisible(row->selected());
    row->image_unselected->setVisible(!row->selected());
  }
}

void TempleView::setChipShop(const std::vector<ChipItemVo>& boxes) {
  auto& ui = chipShop_.show();
  // Both arrays hold three entries, so SHOP_BOXES must not exceed three.
  ChipLockUI* locks[] = {ui.box_lock_1, ui.box_lock_2, ui.box_lock_3};
  ChipBuyUI* buys[] = {ui.buy_1, ui.buy_2, ui.buy_3};
  for (size_t i = 0; i < size_t(TempleConfig::SHOP_BOXES); ++i) {
    const bool known = i < boxes.size();
    // A box past the end of the data falls back to a default entry: its lock is hidden and both
    // prices are blank, which clears what an earlier call left. Entries beyond SHOP_BOXES are
    // ignored.
    const ChipItemVo box = known ? boxes[i] : ChipItemVo();
    locks[i]->setVisible(known && box.isLock);
    locks[i]->label_level_open->setText(std::to_string(box.openLevel) + TempleConfig::LEVEL_OPEN);
    buys[i]->label_value_1->setText(known ? box.buy1DiamondText + ":" + std::to_string(box.buy1Diamond) : "");
    buys[i]->label_value_2->setText(known ? box.buy2DiamondText + ":" + std::to_string(box.buy2Diamond) : "");
  }
}

}  // namespace tarvek
