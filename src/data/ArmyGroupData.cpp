/*
 * Files each corps reply under its own field and turns the rank lists of the configuration into
 * sets, so a permission check is a plain membership test. Until the configuration arrives those
 * sets are empty and the four permission getters answer false.
 */
#include "data/ArmyGroupData.h"

#include "core/GameCommand.h"

namespace tarvek {

void ArmyGroupData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::CROPS_CONFIG_INFO: {
      configInfo = store::recordOf(c);
      rt::Value emblems = configInfo.get("corpsEmblemConfigList");
      // Keys start at 1 to match emblem levels, which lets the list length serve as the highest
      // level: three rows give levels 1 to 3.
      emblems_ = store::positionTable(emblems, 1);
      maxEmblemLevel_ = static_cast<int32_t>(emblems.length());
      // With no key name given, the elements themselves become the set: [1, 2] permits positions 1
      // and 2.
      setSlogan_ = store::arrayToDictionary<int32_t>(configInfo.get("allowSetSloganRankList"));
      dealRequest_ = store::arrayToDictionary<int32_t>(configInfo.get("allowDealQequestRankList"));
      attendBid_ = store::arrayToDictionary<int32_t>(configInfo.get("allowAttendBidRankList"));
      expelMember_ = store::arrayToDictionary<int32_t>(configInfo.get("allowExpelMemberRankList"));
      break;
    }
    case GameCommand::CROPS_GET_INFO: getInfo = store::recordOf(c); break;
    case GameCommand::CROPS_GET_LIST: getList = store::recordOf(c); break;
    case GameCommand::CROPS_SEARCH: search = store::recordOf(c); break;
    case GameCommand::CROPS_GET_DETAIL: getDetail = store::recordOf(c); break;
    case GameCommand::CROPS_GET_MEMBER_LIST: getMembersList = store::recordOf(c); break;
    case GameCommand::CROPS_GET_REQUEST_LIST: getApplies = store::recordOf(c); break;
    case GameCommand::CROPS_TRIBUTE_CONFIG_INFO: tributeConfigInfo = c; break;
    case GameCommand::CROPS_SCIENCE_CONFIG_INFO:
      scienceConfigInfo = store::listOf(c);
      techs_ = store::arrayToDictionary<int32_t>(scienceConfigInfo, "addnType");
      break;
    default: break;
  }
}

}  // namespace tarvek
