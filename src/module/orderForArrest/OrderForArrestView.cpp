/*
 * Writes robber rows and countdown texts into the page's controls and keeps no state of its own in
 * doing so. renderRow sets what stays fixed between fillings, while showEscape and showTimes
 * rewrite only the times, which come from the countdown passed in. The controller calls the first
 * two together for a row being filled and showTimes at each tick.
 */
#include "module/orderForArrest/OrderForArrestView.h"

#include <algorithm>
#include <string>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/orderForArrest/OrderForArrestItemRendererUI.h"
#include "layouts/module/orderForArrest/OrderForArrestUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/orderForArrest/OrderForArrestConfig.h"
#include "module/util/RichText.h"
#include "util/ModelManager.h"
#include "module/util/UrlManager.h"

namespace tarvek {

using module::orderForArrest::OrderForArrestItemRendererUI;
using module::orderForArrest::OrderForArrestUI;

OrderForArrestView::OrderForArrestView() = default;
OrderForArrestView::~OrderForArrestView() = default;

void OrderForArrestView::renderRow(OrderForArrestItemRendererUI& row, const OrderForArrestItemRendererVo& vo) {
  auto& head = *row.item_head;
  head.box_lock->setVisible(false);
  head.box_head->setVisible(true);
  // A recycled row without a picture shows the layout's own, not the robber it held before.
  head.image_head->setUrl(vo.icon.empty() ? head.image_head->comXml().attribute("url").value()
                                          : UrlManager::getUrl(vo.icon));
  row.label_name->setText(vo.name);
  row.label_level->setText("Lv." + std::to_string(vo.level));
  row.label_name2->setText(vo.finderName);
  // Strength left in yellow, then the full strength in white, as in 300/500. The numbers go in
  // through text() and the tags through mark().
  row.label_fight_value->setText(RichText()
                                     .mark("<font color='#FFFF00'>")
                                     .text(std::to_string(vo.fightValue))
                                     .mark("</font><font color='#ffffff'>/")
                                     .text(std::to_string(vo.fightMaxValue))
                                     .mark("</font>")
                                     .markup());
  row.label_round->setText(std::to_string(vo.round));
  row.label_name3->setText(vo.lastFightName.empty() ? OrderForArrestConfig::NO_LAST_BLOW : vo.lastFightName);
  // All three are set each time because the row may have held a robber in another state. States 1
  // to 3 show exactly one of them, and any other value shows none.
  row.box_escape->setVisible(vo.capturedState == OrderForArrestConfig::AT_LARGE);
  row.label_killed->setVisible(vo.capturedState == OrderForArrestConfig::CAUGHT_STATE);
  row.label_escaped->setVisible(vo.capturedState == OrderForArrestConfig::ESCAPED_STATE);
}

void OrderForArrestView::showEscape(OrderForArrestItemRendererUI& row, const OrderForArrestItemRendererVo& vo,
                                    const OrderForArrestCountdown& countdown, double now) {
  // For a caught or escaped robber the time's box is hidden, so its text is left as it is.
  if (vo.capturedState != OrderForArrestConfig::AT_LARGE) return;
  // The countdown falls below 0 once a robber has run out; the display stops at zero while the
  // reload is awaited.
  row.label_escape_time->setText(ModelManager::getFormatTime(std::max(0, countdown.escapeLeft(vo, now))));
}

void OrderForArrestView::showTimes(OrderForArrestUI& ui, const OrderForArrestCountdown& countdown, double now) {
  for (const auto& r : ui.list_thieves->items()) {
    auto* row = dynamic_cast<OrderForArrestItemRendererUI*>(r.get());
    auto vo = row ? row->data.as<OrderForArrestItemRendererVo>() : nullptr;
    // Skips renderers that hold no robber yet or are not attached to a parent.
    if (vo && row->parent()) showEscape(*row, *vo, countdown, now);
  }
  // Written even when the list has no rows, since the cool-down belongs to the page and not to a
  // robber.
  ui.label_left_time->setText(ModelManager::getFormatTime(countdown.coolDownShown(now)));
}

// Frame 1 of the background marks the selected row, frame 0 the others.
void OrderForArrestView::renderSelection(OrderForArrestItemRendererUI& row) { row.clip_back->setFrame(row.selected() ? 1 : 0); }

}  // namespace tarvek
