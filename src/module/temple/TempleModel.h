#pragma once
// The temple as the stores hold it: the muse items, the held runes, the pick-up result, the chip counts,
// the exchange rows and the chip shop's boxes.
#include <map>
#include <vector>

#include "module/publicComponents/CardItemVo.h"
#include "module/temple/ChipItemVo.h"
#include "module/temple/TempleExchangeItemVo.h"
#include "module/temple/TempleItemVo.h"
#include "module/temple/TempleOneButtonItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class TempleModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The four muse items, the one to muse with selected once the state is known.
  std::vector<TempleItemVoPtr> getItemList() const;
  /// The ten slots, held runes first; sets the held count, which may pass ten (only ten are shown).
  CardItemVoArray getRewards();
  /// The held count of the last fill.
  int getMaxRewards() const { return maxRewards_; }
  /// The entries of the last pick-up: kept header and groups, sold header and groups, the gold line.
  std::vector<TempleOneButtonItemVo> getPickUpList() const;
  /// Chip counts by star count (3 blue, 4 purple, 5 orange) from the last chip reply.
  std::map<int32_t, int32_t> getChangeTitles() const;
  std::vector<TempleExchangeItemVoPtr> getExchangeList() const;
  std::vector<ChipItemVo> getChipShopList() const;

private:
  int maxRewards_ = 0;
};

}  // namespace tarvek
