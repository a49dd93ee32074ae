#pragma once
// The purchase kinds the VIP gate caps per day.

namespace tarvek {

struct VipType {
  static constexpr const char* TYPE_MAGIC_TOWER = "TYPE_MAGIC_TOWER";
  static constexpr const char* TYPE_LEARN_FIGHT = "TYPE_LEARN_FIGHT";
  static constexpr const char* TYPE_RANK_FIGHT = "TYPE_RANK_FIGHT";
  static constexpr const char* TYPE_MUSSLE = "TYPE_MUSSLE";
  static constexpr const char* TYPE_LUCKY_TABLE = "TYPE_LUCKY_TABLE";
};

}  // namespace tarvek
