#pragma once
// The cultivate page and the evolve/refresh page: each window is built on first use and dropped by its page's
// hide. The view keeps the card each page shows and the evolve page's material.
#include <cstdint>

#include "module/publicComponents/CardItemVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::evolution {
class CultivateUI;
class EvolutionUI;
}  // namespace module::evolution

class EvolutionView {
public:
  using CultivateUI = module::evolution::CultivateUI;
  using UI = module::evolution::EvolutionUI;

  EvolutionView();
  ~EvolutionView();

  PageWindow<CultivateUI>& cultivatePage() { return cultivatePage_; }
  PageWindow<UI>& window() { return window_; }

  // ---- Cultivation

  /// No card: the header's choose button, the labels empty, the bar at 0, no roll. The pill count stays.
  void initCultivate();
  /// Shows the card (its values, potentials, level and bar) and drops any roll on screen.
  void setShowCultivateItemVo(const CardItemVoPtr& vo);
  /// The roll beside the current values; confirm and discard show in place of cultivate.
  void setDeltas(int32_t attackDelta, int32_t hpDelta);
  /// Drops the roll on screen: the new values emptied, cultivate back.
  void discardRoll();
  /// The page holds a roll exactly while the new attack label holds text.
  bool hasRoll() const;
  /// Writes the current values and both potentials (after a kept roll).
  void setCultivateValues(int32_t attack, int32_t hp, int32_t attackPotential, int32_t hpPotential);
  /// The pill count, with the plus button 5 pixels after its end.
  void setCultivatePill(int32_t count);
  /// The card the cultivate page shows, or none.
  CardItemVoPtr cultivateVo;

  // ---- Evolution and refresh

  /// No main card and no material; the mode's box hidden, the cost "0".
  void init();
  /// The main card, without a material; the box of the mode shows.
  void setShowEvolutionItemVo(const CardItemVoPtr& vo, bool refreshMode);
  void setMaterialCard(const CardItemVoPtr& vo);
  CardItemVoPtr mainVo;
  CardItemVoPtr materialVo;

  /// The roll's text for a current value c and a delta d.
  static std::string deltaText(int32_t current, int32_t delta);

private:
  PageWindow<CultivateUI> cultivatePage_;
  PageWindow<UI> window_;
};

}  // namespace tarvek
