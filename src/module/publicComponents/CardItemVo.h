#pragma once
// One card or rune as a view object: configuration values, the owned item's state and its cell marks.
#include <vector>

#include "module/publicComponents/CardItemRendererVo.h"
#include "module/publicComponents/NameIconItemRendererVo.h"
#include "module/publicComponents/TitleDescribeItemRendererVo.h"

namespace tarvek {

class CardItemVo : public CardItemRendererVo {
public:
  /// Instance id of the owned item; 0 or below for an empty cell or an item known only from configuration.
  int32_t sId = 0;
  /// Five-elements attribute; the handbook list puts its sort rank here.
  int32_t fiveType = 0;
  int32_t price = 0;
  /// Experience gathered in the current level.
  int32_t experience = 0;
  /// Experience needed for the next level; 0 at the highest level.
  int32_t maxExperience = 0;
  bool selected = false;
  /// Rune cells: the VIP level that would open the cell.
  int32_t vipOpenLevel = 0;
  bool isEnableEvolute = false;
  bool isEnableRefresh = false;
  // Lists of the configuration row, shared with it; null when not set.
  rt::Value attackPotentials = rt::Value::null();
  rt::Value hpPotentials = rt::Value::null();
  int32_t attackPotential = 0;
  int32_t hpPotential = 0;
  rt::Value attacks = rt::Value::null();
  rt::Value hps = rt::Value::null();

  /// Icons and names of the skills open at the item's level, computed on every read.
  std::vector<NameIconItemRendererVoPtr> skillList() const;
  /// The skill detail rows, computed on every read.
  std::vector<TitleDescribeItemRendererVoPtr> skillDescribeList() const;
};

/// The items as a list's data: one value per view object, in order; none gives an empty array.
inline rt::Value valuesOf(const CardItemVoList& list) {
  rt::Value out = rt::Value::array();
  if (list)
    for (const auto& vo : *list) out.push(rt::Value(vo));
  return out;
}

}  // namespace tarvek
