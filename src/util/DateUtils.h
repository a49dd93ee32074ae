#pragma once
// Date texts of server times (seconds since 1970-01-01 00:00 UTC).
#include <cstdint>
#include <string>

namespace tarvek {

class DateUtils {
public:
  /// UTC calendar fields of a time in seconds.
  struct Fields {
    int64_t year;
    int month;  // 1 to 12
    int day;    // 1 to 31
    int hour;
    int minute;
    int second;
  };
  static Fields utcFields(int64_t seconds);

  /// Year-month-day without leading zeros: 1970-1-1.
  static std::string getFormatDate(int64_t time);
  /// The first calendar field (year down to second) in which now differs from time, with its unit; "0秒" when none.
  static std::string getArmyGroupLastLoginTime(int64_t time, int64_t nowTime);
};

}  // namespace tarvek
