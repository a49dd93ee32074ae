#pragma once
#include "layouts/module/fight/FightResultUI.h"
#include "layouts/module/fight/FightStrategyItemRendererUI.h"
#include "layouts/module/fight/FightStrategyUI.h"
#include "module/fight/FightStrategyItemVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

/// The battle control's windows: the result window and the strategy page, each built on first use and dropped
/// again, so the next use builds a fresh one from its layout.
class FightView {
public:
  using StrategyRow = module::fight::FightStrategyItemRendererUI;

  PageWindow<module::fight::FightResultUI> result;
  PageWindow<module::fight::FightStrategyUI> strategy;

  /// Drops the result window.
  void clear() { result.hide(); }
  /// Drops the strategy page.
  void clearStrategy() { strategy.hide(); }

  /// A strategy row from its object: level, name, stars, the head without its lock.
  static void renderStrategyRow(StrategyRow& row, const FightStrategyItemVo& vo);
};

}  // namespace tarvek
