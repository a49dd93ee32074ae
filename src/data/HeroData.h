#pragma once
#include <string>

#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The player's hero: configuration, state, level tables, level rewards and unlock levels.
class HeroData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::HeroData")

  rt::Value heroConfig;     // 900
  rt::Value getInfo;        // 901
  rt::Value rewardsConfig;  // 910
  IntSet rewardsDic;        // 911: level rewards already taken
  IntTable levelOpenDic;    // 2200: unlock rows by type
  rt::Value giftConfig;     // 2803
  rt::Value updateData;     // the last -2600 record

  std::string name;
  int32_t experience = 0;
  /// Written by the main window when it shows a level-up.
  int32_t level = 0;
  int32_t sex = 0;
  int32_t heroHeadModelId = 0;
  int32_t boughtPhysicalStrengthCount = 0;
  int32_t physicalStrengthTopLimit = 0;

  int32_t getMaxBlood(int32_t atLevel) const { return store::intAt(maxBlood_, atLevel); }
  int32_t maxBlood() const { return getMaxBlood(level); }
  int32_t getMaxCost(int32_t atLevel) const { return store::intAt(maxCost_, atLevel); }
  int32_t maxCost() const { return getMaxCost(level); }
  /// The experience that ends the current level.
  int32_t maxExp() const { return store::intAt(maxExps_, level + 1); }
  /// Applies the last -2600 record to level and experience.
  void refreshUpdateData();

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  // Keyed by hero level, from 1.
  IntTable maxBlood_, maxCost_, maxExps_;
};

}  // namespace tarvek
