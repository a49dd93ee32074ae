#pragma once
// What the beauty screen reads of the stores: the beauty to open on, the flower offers and the currencies.
#include <cstdint>
#include <vector>

#include "module/beauty/BeautyBuyItemVo.h"
#include "module/beauty/BeautyItemVo.h"
#include "orvel/game/Model.h"

namespace tarvek {

class BeautyModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// A fresh list of the listed beauties, those sitting in `group` marked, and the one to show: `lastId`
  /// when above 0 and listed, else the marked one, else the first; null for an empty list.
  BeautyItemVoPtr getConfigBeauty(int32_t group, int32_t lastId) const;
  /// The exchange rows of the flower offers (associateModuleType 2 with a price), in configuration order.
  std::vector<BeautyBuyItemVoPtr> buyItems() const;
  /// The instance ids in the filled cells of the group's field ("cards" or "runes"), in cell order, as the
  /// deck record keeps them: a save never drops an item whose store the screen has not fetched.
  std::vector<int32_t> groupIds(int32_t group, const char* field) const;
  int32_t flowers() const;
  int32_t crystals() const;
};

}  // namespace tarvek
