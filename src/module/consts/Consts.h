/*
 * Names the numbers and display texts that other code compares, sends and shows; it holds no
 * state. Some groups are powers of two, which can be combined in a mask, while others are plain
 * running numbers, which cannot. The same number recurs in many groups, so a code has a meaning
 * only within its own group.
 */
#pragma once
// The shared codes and texts of the client: elements, stars, rune types, item kinds, currencies, chat channels.
// The integer codes travel to and from the server as they stand.

namespace tarvek {

class Consts {
public:
  // One bit per type: fire and wind together are 1 | 4 = 5, and 5 & 2 is 0, so forest is not among
  // them. RuneConstant repeats the same six values, so both must change together.
  static constexpr int RUNE_TYPE_FIRE = 1;
  static constexpr int RUNE_TYPE_FOREST = 2;
  static constexpr int RUNE_TYPE_WIND = 4;
  static constexpr int RUNE_TYPE_MONTAIN = 8;
  static constexpr int RUNE_TYPE_CHIP = 16;
  static constexpr int RUNE_TYPE_GREY = 32;

  /// Star bits of the configuration rows: bit 1 is one star, 16 five.
  static constexpr int STAR_TYPE_1 = 1;
  // The value for n stars is 1 << (n - 1): three stars give 4, so the digit in the name is not the
  // code.
  static constexpr int STAR_TYPE_2 = 2;
  static constexpr int STAR_TYPE_3 = 4;
  static constexpr int STAR_TYPE_4 = 8;
  static constexpr int STAR_TYPE_5 = 16;

  // The five elements as bits.
  static constexpr int 金 = 1;
  static constexpr int 木 = 2;
  static constexpr int 水 = 4;
  // Not interchangeable with the rune types: fire is 8 here, but RUNE_TYPE_FIRE is 1.
  static constexpr int 火 = 8;
  static constexpr int 土 = 16;

  // Running numbers, not bits: 3 is a type of its own, not 1 and 2 together.
  static constexpr int CARD_TYPE_1 = 1;
  static constexpr int CARD_TYPE_2 = 2;
  static constexpr int CARD_TYPE_3 = 3;
  static constexpr int CARD_TYPE_4 = 4;

  // Condition kinds: consume, reach, add.
  static constexpr int 消耗 = 1;
  static constexpr int 达到 = 2;
  static constexpr int 添加 = 3;

  /// Values of spriteType in server records.
  static constexpr int SPRITE_TYPE_CARD = 1;
  static constexpr int SPRITE_TYPE_RUNE = 2;
  static constexpr int SPRITE_TYPE_BEAUTY = 3;

  static constexpr const char* NAME_CARD = "卡牌";
  static constexpr const char* NAME_CARD_UNIT = "张";
  static constexpr const char* NAME_RUNE = "锦囊";
  static constexpr const char* NAME_RUNE_UNIT = "张";
  static constexpr const char* NAME_BEAUTY = "美女";

  /// Currency terms of cost and reward entries.
  static constexpr int CURRENCY_RUNE = -2;
  // Negative codes keep cards and runes apart from the currencies, which count up from 1. They
  // also differ from the sprite types, where a card is 1 and a rune 2.
  static constexpr int CURRENCY_CARD = -1;
  static constexpr int CURRENCY_COIN = 1;
  static constexpr int CURRENCY_DIAMOND = 2;
  static constexpr int CURRENCY_MUSSLE = 3;
  static constexpr int CURRENCY_MAGIC_TICKETS = 4;
  static constexpr int CURRENCY_CULTIVATE_PILL = 5;
  static constexpr int CURRENCY_FLOWER = 6;
  static constexpr int CURRENCY_BATTLE_ACHIEVEMENT = 7;
  static constexpr int CURRENCY_INTEGRAL = 8;
  static constexpr int CURRENCY_CONTRIBUTION = 9;
  static constexpr int CURRENCY_HONOR = 10;
  static constexpr int CURRENCY_WIPE_OUT = 11;

  static constexpr const char* NAME_CURRENCY_COIN = "金币";
  static constexpr const char* NAME_CURRENCY_COIN_UNIT = "个";
  static constexpr const char* NAME_CURRENCY_DIAMOND = "晶钻";
  static constexpr const char* NAME_CURRENCY_DIAMOND_UNIT = "枚";
  static constexpr const char* NAME_CURRENCY_MUSSLE = "行动力";
  static constexpr const char* NAME_CURRENCY_MUSSLE_UNIT = "";
  static constexpr const char* NAME_CURRENCY_MAGIC_TICKETS = "玉符";
  static constexpr const char* NAME_CURRENCY_MAGIC_TICKETS_UNIT = "张";
  static constexpr const char* NAME_CURRENCY_CULTIVATE_PILL = "培养丹";
  static constexpr const char* NAME_CURRENCY_CULTIVATE_PILL_UNIT = "个";
  static constexpr const char* NAME_CURRENCY_FLOWER = "鲜花";
  static constexpr const char* NAME_CURRENCY_FLOWER_UNIT = "朵";
  static constexpr const char* NAME_CURRENCY_BATTLE_ACHIEVEMENT = "战功";
  static constexpr const char* NAME_CURRENCY_BATTLE_ACHIEVEMENT_UNIT = "";
  static constexpr const char* NAME_CURRENCY_INTEGRAL = "积分";
  static constexpr const char* NAME_CURRENCY_INTEGRAL_UNIT = "";
  // The last three currencies have no unit constant, so code that pairs names with units must
  // handle them separately.
  static constexpr const char* NAME_CURRENCY_CONTRIBUTION = "贡献";
  static constexpr const char* NAME_CURRENCY_HONOR = "荣誉";
  static constexpr const char* NAME_CURRENCY_WIPE_OUT = "扫荡券";

  // Chat channels of command 1400: corps, world, private.
  static constexpr int 军团 = 1;
  // Plain numbers again, so channels cannot be joined in a mask.
  static constexpr int 世界 = 2;
  static constexpr int 私聊 = 3;

  static constexpr int GIFT_TYPE_1 = 1;
  static constexpr int GIFT_TYPE_2 = 2;
  static constexpr int GIFT_TYPE_3 = 3;
  static constexpr int GIFT_TYPE_4 = 4;
  static constexpr int GIFT_TYPE_5 = 5;

  static constexpr const char* BUY = "购买";
  static constexpr const char* BUY_UNIT = "次";
  static constexpr const char* EXPERIENCE = "经验";
};

}  // namespace tarvek
