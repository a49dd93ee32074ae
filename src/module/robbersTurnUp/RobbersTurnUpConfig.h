#pragma once
// The robber screen's texts: the two pieces of the offer to end the kill cool-down around its price.
namespace tarvek {

struct RobbersTurnUpConfig {
  static constexpr const char* CLEAR_CD_BEFORE = "冷却时间清零需要花费\n[晶钻";
  static constexpr const char* CLEAR_CD_AFTER = "枚]";
};

}  // namespace tarvek
