#pragma once
// The tower's windows (the list page, the layer page, the turntable), each built when it shows and dropped
// when it hides, and the two pages' cool-down countdowns.
#include <cstdint>

#include "module/magicTower/MagicTowerStageItemVo.h"
#include "module/util/CountdownText.h"
#include "module/util/PageLife.h"

namespace ulvar {
class Label;
}

namespace tarvek {

namespace module::magicTower {
class MagicTowerMainUI;
class MagicTowerUI;
class MagicTowerTurnplateUI;
class MagicTowerPageItemRendererUI;
}  // namespace module::magicTower

class MagicTowerView {
public:
  static constexpr uint32_t WHITE = 0xFFFFFF;
  static constexpr uint32_t RED = 0xFF0000;

  MagicTowerView();
  ~MagicTowerView();

  PageWindow<module::magicTower::MagicTowerMainUI>& listPage() { return listPage_; }
  PageWindow<module::magicTower::MagicTowerUI>& layerPage() { return layerPage_; }
  PageWindow<module::magicTower::MagicTowerTurnplateUI>& turnplate() { return turnplate_; }

  /// allowClimbTower at the last fill: a running cool-down then counts in white.
  bool isLimitCd = false;
  /// Starts the list page's countdown from seconds, coloured by isLimitCd.
  void updateMainWindowCDTime(int32_t seconds);
  void updateLayerWindowCDTime(int32_t seconds);
  const CountdownText& mainCountdown() const { return mainCd_; }
  const CountdownText& layerCountdown() const { return layerCd_; }

  /// Draws a stair cell: the stair image, the side its step stands on, the glow behind the current step,
  /// the guard's layer label and the guard or chest pictures.
  static void drawCell(module::magicTower::MagicTowerPageItemRendererUI& cell, const MagicTowerStageItemVo& vo);

private:
  static void fill(CountdownText& cd, ulvar::Label* title, ulvar::Label* time, int32_t seconds, bool limit,
                   const rt::Lifetime& life);

  PageWindow<module::magicTower::MagicTowerMainUI> listPage_;
  PageWindow<module::magicTower::MagicTowerUI> layerPage_;
  PageWindow<module::magicTower::MagicTowerTurnplateUI> turnplate_;
  CountdownText mainCd_, layerCd_;
};

}  // namespace tarvek
