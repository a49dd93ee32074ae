#pragma once
// The wheel's texts, as its players know them.
namespace tarvek {

struct LuckyTableConfig {
  // "每月累计抽奖次数到达" + maxAccumulateCount + "次必得1张五星卡"
  static constexpr const char* MONTH_1 = "每月累计抽奖次数到达";
  static constexpr const char* MONTH_2 = "次必得1张五星卡";
  // "本月已累计次数:" + accumulateTurnCount + "/" + maxAccumulateCount
  static constexpr const char* COUNT = "本月已累计次数:";
  static constexpr const char* GET = "获得:";
  static constexpr const char* VIP_LOW = "VIP等级不够";

  /// The fixed price the VIP limit alert shows, and the places of the ring.
  static constexpr int COST = 50;
  static constexpr int PLACES = 6;
  /// The spin runs through this many places before the cell landed on (a multiple of the ring).
  static constexpr int TURNS = 90;
  static constexpr double SPIN_SECONDS = 3;
};

}  // namespace tarvek
