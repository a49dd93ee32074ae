/*
 * Answers the VIP page's reads by forwarding to ModelManager, and builds the level list from its
 * configuration rows with running totals.
 */
#include "module/vip/VipModel.h"

#include "data/VipData.h"
#include "module/vip/VipConfig.h"
#include "util/ModelManager.h"

namespace tarvek {

int32_t VipModel::getVipLevel() { return ModelManager::getVipLevel(); }

VipItemVoPtr VipModel::getVipCurrentLevelVo() { return ModelManager::getVipCurrentLevelVo(); }

std::vector<VipItemVoPtr> VipModel::getVipList() {
  std::vector<VipItemVoPtr> out;
  const rt::Value rows = ModelManager::vipConfigRows();
  int32_t sum = 0;
  // Row 0 is skipped, so the index doubles as the level; the total runs on: nextLevelNeedCharged
  // of 100 then 200 gives maxCharged 100 and 300.
  for (size_t i = 1; i < rows.length(); ++i) {
    auto vo = ModelManager::getVipVo(rows[i], static_cast<int32_t>(i));
    sum += vo->nextLevelNeedCharged;
    vo->maxCharged = sum;
    vo->titleDes = std::string(VipConfig::DES_1) + "<font color='" + VipConfig::FIGURE_COLOR + "'>" +
                   std::to_string(sum) + "晶钻</font>" + VipConfig::DES_2 + std::to_string(i);
    out.push_back(vo);
  }
  out.push_back(std::make_shared<VipItemVo>());
  return out;
}

}  // namespace tarvek
