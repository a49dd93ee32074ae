#pragma once
// Card countries, as the bits of the card configuration's cardType.
namespace tarvek {

struct CardType {
  static constexpr int 魏国 = 1;
  static constexpr int 蜀国 = 2;
  static constexpr int 吴国 = 4;
  static constexpr int 群雄 = 8;
  static constexpr int 魔神 = 16;
};

}  // namespace tarvek
