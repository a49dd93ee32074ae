/*
 * Stores the friend replies and keeps the friend limits as a table for lookup by level.
 */
#include "data/FriendData.h"

#include "core/GameCommand.h"

namespace tarvek {

void FriendData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::FRIEND_CONFIG_INFO:
      configInfo = store::recordOf(c);
      maxFriendCount_ = store::positionTable(configInfo.get("maxFriendCount"));
      break;
    case GameCommand::FRIEND_GET_INFO: friendsInfo = store::recordOf(c); break;
    case GameCommand::FRIEND_SEARCH: searchData = store::listOf(c); break;
    // Only the number 1 raises the mark; other content, even the text "1", lowers it.
    case GameCommand::FRIEND_NOTIFY: hasNewApply = c.isNumber() && c.toNumber() == 1; break;
    default: break;
  }
}

}  // namespace tarvek
