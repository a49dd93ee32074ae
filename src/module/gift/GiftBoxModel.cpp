/*
 * Builds the gift page's texts from the capacity and duration in HeroData's giftConfig and from
 * each gift's kind and time.
 */
#include "module/gift/GiftBoxModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/HeroData.h"
#include "module/chat/ChatConfig.h"
#include "util/DateUtils.h"
#include "util/NumUtils.h"

namespace tarvek {


int GiftBoxModel::getGiftMax() const { return data->getSubData<HeroData>()->giftConfig["capacity"].toInt32(); }

std::string GiftBoxModel::getGiftDescribe() const {
  const rt::Value& config = data->getSubData<HeroData>()->giftConfig;
  // Seconds to days: 604800 gives 7, 129600 gives 1.5.
  const double days = config["validDuration"].toNumber() / 86400.0;
  return std::string(ChatConfig::REWARDS_1) + std::to_string(getGiftMax()) + ChatConfig::REWARDS_2 + shortest(days) +
         ChatConfig::REWARDS_3;
}

std::string GiftBoxModel::shortest(double v) {
  // Handled apart because printf spells these values differently.
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  char buf[40];
  // Stops at the first precision that reads back as the same value: 1.5 prints as "2" with one
  // digit, then matches with two. Seventeen digits are enough for every finite double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string GiftBoxModel::getRewardType(int giftType) {
  return giftType >= 1 && giftType <= 13 ? ChatConfig::REWARDS_TYPE[giftType - 1] : "";
}

std::string GiftBoxModel::getLoginDate(int64_t time) {
  const auto f = DateUtils::utcFields(time);
  return twoDigits(f.day) + "/" + twoDigits(f.month) + ChatConfig::LOGIN;
}

}  // namespace tarvek
