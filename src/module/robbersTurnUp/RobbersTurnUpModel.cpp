/*
 * Forwards the request for the robber to ModelManager and keeps no copy.
 */
#include "module/robbersTurnUp/RobbersTurnUpModel.h"

#include "util/ModelManager.h"

namespace tarvek {

RobbersTurnUpVoPtr RobbersTurnUpModel::getRobbersTurnUpVo() const { return ModelManager::getRobbersTurnUpVo(); }

}  // namespace tarvek
