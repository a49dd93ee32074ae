/*
 * Turns second counts from 1970 into UTC calendar fields and builds display texts from them. Both
 * text methods go through utcFields, so the device's time zone plays no part.
 */
#include "util/DateUtils.h"

#include "module/constant/DateConstant.h"

namespace tarvek {

namespace {
// Rounds down where plain division rounds towards zero: -1 over 86400 gives -1, so utcFields(-1)
// is 23:59:59 on 31 December 1969.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

DateUtils::Fields DateUtils::utcFields(int64_t seconds) {
  int64_t days = floorDiv(seconds, 86400);
  int64_t rest = seconds - days * 86400;
  // Civil date from a day count (proleptic Gregorian), valid before 1970 as well.
  int64_t z = days + 719468;
  // Years are counted from March within 400-year blocks of 146097 days, which puts the leap day
  // last.
  int64_t era = floorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  Fields f{};
  f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March year before, hence the added 1.
  f.year = yoe + era * 400 + (f.month <= 2 ? 1 : 0);
  f.hour = static_cast<int>(rest / 3600);
  f.minute = static_cast<int>(rest % 3600 / 60);
  f.second = static_cast<int>(rest % 60);
  return f;
}

std::string DateUtils::getFormatDate(int64_t time) {
  Fields f = utcFields(time);
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day);
}

std::string DateUtils::getArmyGroupLastLoginTime(int64_t time, int64_t nowTime) {
  Fields then = utcFields(time);
  Fields now = utcFields(nowTime);
  const struct {
    int64_t diff;
    const char* unit;
  } steps[] = {
      {now.year - then.year, DateConstant::YEAR},       {now.month - then.month, DateConstant::MONTH},
      {now.day - then.day, DateConstant::DAY},          {now.hour - then.hour, DateConstant::HOUR},
      {now.minute - then.minute, DateConstant::MINUTE}, {now.second - then.second, DateConstant::SECOND},
  };
  // The largest differing unit wins: 10:15 to 12:05 on one day gives 2 with HOUR.
  for (const auto& s : steps) {
    if (s.diff != 0) return std::to_string(s.diff) + s.unit;
  }
  return std::string("0") + DateConstant::SECOND;
}

}  // namespace tarvek
