#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Achievements: configuration and the player's progress, by configId.
class AchievementData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::AchievementData")

  rt::Value configInfo;  // 3200
  IntTable configInfoDic;
  IntTable getInfoDic;  // 3201

protected:
  void _handleData(orvel::ResponseContent& rc) override;
};

}  // namespace tarvek
