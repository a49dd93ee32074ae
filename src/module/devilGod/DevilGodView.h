#pragma once
// The devil-god windows: the boss page with its two countdowns, the rank and the trophies. Each window is
// built when its page shows and dropped when it hides.
#include <cstdint>
#include <memory>

#include "module/devilGod/DevilGodRankVo.h"
#include "module/devilGod/DevilGodVo.h"
#include "module/util/CountdownText.h"
#include "module/util/PageLife.h"
#include "runtime/core/Value.h"

namespace tarvek {

namespace module::devilGod {
class DevilGodUI;
class DevilRankUI;
class DevilRankItemRendererUI;
class DevilWarTrophiesUI;
class DevilWarTrophiesItemRendererUI;
}  // namespace module::devilGod

class DevilGodView {
public:
  DevilGodView();
  ~DevilGodView();

  PageWindow<module::devilGod::DevilGodUI>& window() { return window_; }
  PageWindow<module::devilGod::DevilRankUI>& rankWindow() { return rankWindow_; }
  PageWindow<module::devilGod::DevilWarTrophiesUI>& trophiesWindow() { return trophiesWindow_; }

  /// Fills the boss page and starts both countdowns from the values' seconds.
  void setGodVo(const std::shared_ptr<DevilGodVo>& vo);
  /// The hit-point text and bar alone.
  void setGodUpdateVo(const DevilGodVo& vo);
  /// The cool-down counter: one below the seconds shown, -1 once 0 is shown.
  int32_t getLeftTime() const;
  /// The crystal that ends the cool-down now.
  int32_t getReduceTimeCost() const;
  /// Stops both countdowns.
  void clear();
  void clearWindow();

  /// Fills the rank page; null leaves it unfilled.
  void setGodRankVo(const std::shared_ptr<DevilGodRankVo>& vo);
  void clearRankWindow() { rankWindow_.hide(); }
  void clearTrophiesWindow() { trophiesWindow_.hide(); }

  static void drawRankRow(module::devilGod::DevilRankItemRendererUI* row, const rt::Value& data);
  static void drawTrophyRow(module::devilGod::DevilWarTrophiesItemRendererUI* row, const rt::Value& data);
  /// The rank list's arrows after a scroll: lit at the top and when the last rows are in view.
  void updateArrows();

private:
  PageWindow<module::devilGod::DevilGodUI> window_;
  PageWindow<module::devilGod::DevilRankUI> rankWindow_;
  PageWindow<module::devilGod::DevilWarTrophiesUI> trophiesWindow_;
  std::shared_ptr<DevilGodVo> vo_;
  CountdownText endTime_;
  CountdownText leftTime_;
};

}  // namespace tarvek
