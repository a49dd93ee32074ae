#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/Value.h"

namespace tarvek {

/// One recorded battle against another player, as the records window lists it.
struct FightRecordVo {
  int32_t id = 0;
  std::string enemyRoleName;
  int32_t enemyLevel = 0;
  int32_t enemyWinFightCount = 0;
  int32_t enemyTotalFightCount = 0;
  /// Month/day hours:minutes in UTC.
  std::string time;
  /// The raw seconds as text: the sort key, compared as a number.
  std::string realTime;
  /// 1 free sparring, 2 ranked arena.
  int32_t contestType = 0;
  bool result = false;
  std::string headUrl;

  static FightRecordVo fromRecord(const rt::Value& row);
  /// The row the list shows: these fields by name.
  rt::Value toValue() const;

  /// "MM/DD hh:mm" of a time in seconds, in UTC; 0 is "01/01 00:00".
  static std::string timeText(int64_t seconds);
  /// 100 × wins / total, cut toward zero, with "%"; "0%" without fights.
  static std::string rateText(int64_t wins, int64_t total);
};

}  // namespace tarvek
