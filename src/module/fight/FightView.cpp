/*
 * Fills one row of the strategy page from its report, called by FightStrategy::renderRow.
 */
#include "module/fight/FightView.h"

#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/util/UrlManager.h"

namespace tarvek {

void FightView::renderStrategyRow(StrategyRow& row, const FightStrategyItemVo& vo) {
  row.label_level->setText("Lv." + std::to_string(vo.level));
  row.label_name->setText(vo.name);
  row.list_stars->setSelfRepeatNum(vo.stars);
  row.item_head->box_lock->setVisible(false);
  // An empty asset bypasses UrlManager and sets an empty url.
  row.item_head->image_head->setUrl(vo.asset.empty() ? std::string() : UrlManager::getUrl(vo.asset));
}

}  // namespace tarvek
