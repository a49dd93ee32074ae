#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Beauty configuration rows with their experience tables, owned beauties and favor training.
class BeautyData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::BeautyData")

  rt::Value trainGetData;  // 1710: maxFavorCount, rewardPerDay
  rt::Value trainData;     // 1711: the last training result

  /// The 1700 list as it came.
  rt::Value getAllList() const { return allList_; }
  rt::Value getConfigData(int32_t configId) const { return store::find(configs_, configId); }
  /// The owned beauty, or undefined when the player does not own it.
  rt::Value getGetInfo(int32_t configId) const { return store::find(owned_, configId); }
  int32_t getMaxExp(int32_t configId, int32_t level) const { return store::intAt(exps_, configId, level + 1); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  rt::Value allList_;
  IntTable configs_;
  TableSet exps_;
  IntTable owned_;  // by configId
};

}  // namespace tarvek
