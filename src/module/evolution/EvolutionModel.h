#pragma once
// The cultivate, evolve and refresh pages' queries: the pill count, which cards may be cultivated, and the
// configuration ids that have an evolve or a refresh row.
#include <cstdint>
#include <optional>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class EvolutionModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The pills (currency term 5) of the last 500.
  int32_t getCultivatePill() const;
  /// Attack and hp both strictly under their level's base plus cap; false for none, or when the card's
  /// configuration row lacks an entry for its level.
  static bool getIsCardEnableCultivate(const CardItemVo* card);
  /// cap[level] + base[level] - current; nothing when either table lacks the level.
  static std::optional<int32_t> potentialOf(const rt::Value& caps, const rt::Value& bases, int32_t level,
                                            int32_t current);

  /// The cardConfigId of every evolve (210) or refresh (220) row in row order, built on first use.
  const std::vector<int32_t>& getEvolutionFilterArr();
  const std::vector<int32_t>& getRefreshFilterArr();

  static CardItemVoPtr getCardItemVo(int32_t sId);
  static bool getIsCardInGroup(int32_t sId);

private:
  std::optional<std::vector<int32_t>> evolution_, refresh_;
};

}  // namespace tarvek
