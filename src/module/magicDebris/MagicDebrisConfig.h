#pragma once
// The fragments page's texts.
namespace tarvek::MagicDebrisConfig {

inline constexpr const char* DEFAULT_TIP =
    "切磋，几率获得玉符碎片，集齐一套玉符碎片可以获得玉符，玉符可在商城中抽取卡牌。";
inline constexpr const char* GET_TIP = "玉符碎片$<1>，$<2>有几率获得（$<3>）";
inline constexpr const char* GET_TIP_FROM_1 = "自由切磋胜利后";
inline constexpr const char* GET_TIP_FROM_2 = "打开任意魔塔宝箱";
inline constexpr const char* GET_TIP_FROM_3 = "探索任意关卡";
inline constexpr const char* GET_TIP_STATE_GET = "已获得";
inline constexpr const char* GET_TIP_STATE_NOT_GET = "未获得";
/// The fragments of one jade token.
inline constexpr int kFragments = 9;

}  // namespace tarvek::MagicDebrisConfig
