#pragma once
// Time units of the elapsed-time texts.

namespace tarvek {

class DateConstant {
public:
  static constexpr const char* YEAR = "年";
  static constexpr const char* MONTH = "个月";
  static constexpr const char* DAY = "天";
  static constexpr const char* HOUR = "小时";
  static constexpr const char* MINUTE = "分";
  static constexpr const char* SECOND = "秒";
};

}  // namespace tarvek
