/*
 * Supplies the text pieces for the devil-god pages, several of them split around a number.
 */
#pragma once
// The devil-god pages' texts.

namespace tarvek {

struct DevilGodConfig {
  // The price goes between this and its unit, which closes the bracket: 20 ends the text in
  // [晶钻20枚].
  static constexpr const char* ROCKY_CD_DOWN_DESCRIBE = "冷却时间清零需要花费\n[晶钻";
  static constexpr const char* ROCKY_CD_DOWN_DESCRIBE_UNIT = "枚]";
  static constexpr const char* ROCKY_RANK = "魔神战第";
  static constexpr const char* ROCKY_RANK_UNIT = "名奖励";
  static constexpr const char* ROCKY_LAST_FIGHT = "最后一击奖励";
  static constexpr const char* ROCKY_ACHIEVEMENT = "魔神战功勋奖励";
  static constexpr const char* ROCKY_ACHIEVEMENT_UNIT = "及以上";
  static constexpr const char* COIN_NAME = "金币";
  static constexpr const char* MAGIC_TICKET_NAME = "玉符";
  static constexpr const char* CARD_NAME = "卡牌";
  static constexpr const char* NONE = "无";
};

}  // namespace tarvek
