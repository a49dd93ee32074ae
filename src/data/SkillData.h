#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Skill configuration rows (their texts in lang).
class SkillData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::SkillData")

  rt::Value getSkillConfigInfo(int32_t configId) const { return store::find(configs_, configId); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable configs_;
};

}  // namespace tarvek
