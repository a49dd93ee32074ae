/*
 * Replaces the whole skill lookup on each SKILL_CONFIG_INFO reply and ignores other codes.
 */
#include "data/SkillData.h"

#include "core/GameCommand.h"

namespace tarvek {

void SkillData::_handleData(orvel::ResponseContent& rc) {
  if (rc.code == GameCommand::SKILL_CONFIG_INFO)
    configs_ = store::arrayToDictionary<int32_t>(rc.content, "configId");
}

}  // namespace tarvek
