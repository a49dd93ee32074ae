#pragma once
#include <cstdint>

namespace tarvek {

/// Item kinds of strengthening; the same values key the strengthen and sell configuration.
namespace StrengthType {
inline constexpr int32_t CARD = 1;
inline constexpr int32_t RUNE = 2;
inline constexpr int32_t BEAUTY = 3;
}  // namespace StrengthType

}  // namespace tarvek
