#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Card evolution and refresh rules, by the configuration id of the card.
class CardEvolutionData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::CardEvolutionData")

  rt::Value evolveConfigData;   // 210
  IntTable evolveConfigDic;     // by cardConfigId
  rt::Value refreshConfigData;  // 220

  rt::Value getEvolveConfigData(int32_t configId) const { return store::find(evolveConfigDic, configId); }
  rt::Value getRefreshConfigData(int32_t configId) const { return store::find(refreshConfigDic_, configId); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable refreshConfigDic_;
};

}  // namespace tarvek
