#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One territory as the map draws it.
struct ArmyBattleFieldVo {
  int32_t configId = 0;
  /// Drawn and tappable: it has a state row whose state is not closed.
  bool enable = false;
  /// The configured name with its scale mark.
  std::string name;
  int32_t state = 0;
  /// The map slot, 1 to 12.
  int32_t matchCode = 0;
  int32_t fieldSize = 0;
  int32_t minBid = 0;
  int32_t minBidInterval = 0;
  /// "h:m" of the open minute and of the battle's start, without leading zeros.
  std::string openTime;
  std::string endTime;
  /// The open minute of the day.
  int32_t time = 0;
  /// The bids in the server's order, each with its emblem's iconUrl; null without a bid list.
  rt::Value groupList = rt::Value::null();
  std::string winGroupName;
  std::string winIconUrl;
  int32_t occupyTime = 0;
  int32_t occupyEndTime = 0;
};

}  // namespace tarvek
