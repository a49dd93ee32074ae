/*
 * Converts a raw battle record into the fields the records list shows, and those fields back into
 * a value object for the list. The text helpers work on plain numbers and share no state.
 */
#include "module/fightRecord/FightRecordVo.h"

#include <cstdio>

#include "util/DateUtils.h"
#include "util/NumUtils.h"

namespace tarvek {

FightRecordVo FightRecordVo::fromRecord(const rt::Value& row) {
  FightRecordVo vo;
  vo.id = row["id"].toInt32();
  vo.enemyRoleName = row["enemyRoleName"].toString();
  vo.enemyLevel = row["enemyLevel"].toInt32();
  vo.enemyWinFightCount = row["enemyWinFightCount"].toInt32();
  vo.enemyTotalFightCount = row["enemyTotalFightCount"].toInt32();
  // The one "time" field feeds two texts: the formatted date for display and, in realTime, the
  // unformatted value for sorting.
  const double seconds = row["time"].toNumber();
  vo.time = timeText(NumUtils::wholeNumber(seconds));
  vo.realTime = row["time"].toString();
  vo.contestType = row["contestType"].toInt32();
  vo.result = row["result"].toBoolean();
  return vo;
}

rt::Value FightRecordVo::toValue() const {
  return rt::Value::object({{"id", id},
                            {"enemyRoleName", enemyRoleName},
                            {"enemyLevel", enemyLevel},
                            {"enemyWinFightCount", enemyWinFightCount},
                            {"enemyTotalFightCount", enemyTotalFightCount},
                            {"time", time},
                            {"realTime", realTime},
                            {"contestType", contestType},
                            {"result", result},
                            {"headUrl", headUrl}});
}

std::string FightRecordVo::timeText(int64_t seconds) {
  const DateUtils::Fields f = DateUtils::utcFields(seconds);
  char out[32];
  std::snprintf(out, sizeof out, "%02d/%02d %02d:%02d", f.month, f.day, f.hour, f.minute);
  return out;
}

std::string FightRecordVo::rateText(int64_t wins, int64_t total) {
  // Catches a player without fights before the division below would divide by zero.
  if (total == 0) return "0%";
  // Multiplying first keeps the fraction: 2 wins of 3 give 200 / 3 = 66, while 2 / 3 first would
  // give 0.
  return std::to_string(100 * wins / total) + "%";
}

}  // namespace tarvek
