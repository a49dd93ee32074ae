#include "util/NumUtils.h"

namespace tarvek {

std::string NumUtils::getNumText(int n) {
  static const char* const numerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string out;
  for (char c : std::to_string(n)) out += numerals[c >= '0' && c <= '9' ? c - '0' : 0];
  return out;
}

std::string twoDigits(int64_t part) {
  std::string s = "0" + std::to_string(part);
  return s.substr(s.size() - 2);
}

}  // namespace tarvek
