#pragma once
// The gift box's texts: capacity, gift kinds and dates.
#include <cstdint>
#include <string>

#include "orvel/game/Model.h"

namespace tarvek {

class GiftBoxModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// "最多保留", the capacity, "个奖励 奖励最多保留", the days a gift stays, "天".
  std::string getGiftDescribe() const;
  int getGiftMax() const;
  /// The kind's text; "" outside 1 to 13.
  static std::string getRewardType(int giftType);
  /// dd/mm of the UTC date, then "登录".
  static std::string getLoginDate(int64_t time);
  /// A real number in its shortest decimal form: 7 as "7", 1.5 as "1.5".
  static std::string shortest(double v);
};

}  // namespace tarvek
