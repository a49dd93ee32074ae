#include "module/magicTower/MagicTowerView.h"

#include <memory>

#include "layouts/module/magicTower/MagicTowerMainUI.h"
#include "layouts/module/magicTower/MagicTowerTurnplateUI.h"
#include "layouts/module/magicTower/MagicTowerUI.h"
#include "ulvar/core/components/Label.h"

namespace tarvek {

using module::magicTower::MagicTowerMainUI;
using module::magicTower::MagicTowerUI;

MagicTowerView::MagicTowerView() = default;
MagicTowerView::~MagicTowerView() = default;

void MagicTowerView::fill(CountdownText& cd, ulvar::Label* title, ulvar::Label* time, int32_t seconds, bool limit,
                          const rt::Lifetime& life) {
  auto weakTitle = title->weak_from_this();
  auto weakTime = time->weak_from_this();
  auto paint = [weakTitle, weakTime](uint32_t colour) {
    for (const auto& w : {weakTitle, weakTime})
      if (auto l = std::static_pointer_cast<ulvar::Label>(w.lock())) l->setColor(rt::Value(static_cast<double>(colour)));
  };
  // Both labels turn white once 0 shows.
  cd.start(time, seconds, life, rt::Handler([paint] { paint(WHITE); }).ownedBy(life));
  paint(limit || seconds <= 0 ? WHITE : RED);
}

void MagicTowerView::updateMainWindowCDTime(int32_t seconds) {
  MagicTowerMainUI* ui = listPage_.ui();
  if (!ui) return;
  fill(mainCd_, ui->label_cd_title, ui->label_left_time, seconds, isLimitCd, listPage_.life());
}

void MagicTowerView::updateLayerWindowCDTime(int32_t seconds) {
  MagicTowerUI* ui = layerPage_.ui();
  if (!ui) return;
  fill(layerCd_, ui->label_cd_title, ui->label_left_time, seconds, isLimitCd, layerPage_.life());
}

}  // namespace tarvek
