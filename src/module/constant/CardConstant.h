#pragma once
// Card countries, the filter and order names of the card lists.

namespace tarvek {

/// Card codes and the texts of the card list filters; the texts are the values of the filter slots.
class CardConstant {
public:
  static constexpr int CARD_WEI = 1;
  static constexpr int CARD_SHU = 2;
  static constexpr int CARD_WU = 4;
  static constexpr int CARD_QUN = 8;

  static constexpr const char* CARD_WEI_NAME = "魏国";
  static constexpr const char* CARD_SHU_NAME = "蜀国";
  static constexpr const char* CARD_WU_NAME = "吴国";
  static constexpr const char* CARD_QUN_NAME = "群雄";
  static constexpr const char* CARD_TOTAL_NAME = "全国家";

  static constexpr const char* CARD_ALL_STAR = "全星级";
  static constexpr const char* CARD_ONE_STAR = "1星级";
  static constexpr const char* CARD_TWO_STAR = "2星级";
  static constexpr const char* CARD_THREE_STAR = "3星级";
  static constexpr const char* CARD_FOUR_STAR = "4星级";
  static constexpr const char* CARD_FIVE_STAR = "5星级";

  static constexpr const char* CARD_SORT_ATTACK = "攻击力";
  static constexpr const char* CARD_SORT_ATTACKUP = "攻击力+";
  static constexpr const char* CARD_SORT_ATTACKDOWN = "攻击力-";
  static constexpr const char* CARD_SORT_ACTION = "行动力";
  static constexpr const char* CARD_SORT_ACTIONUP = "行动力+";
  static constexpr const char* CARD_SORT_ACTIONDOWN = "行动力-";
  static constexpr const char* CARD_SORT_COST = "领导力";
  static constexpr const char* CARD_SORT_COSTUP = "领导力+";
  static constexpr const char* CARD_SORT_COSTDOWN = "领导力-";
  static constexpr const char* CARD_SORT_STRENGTH = "等级";
  static constexpr const char* CARD_SORT_STRENGTHUP = "等级+";
  static constexpr const char* CARD_SORT_STRENGTHDOWN = "等级-";
  /// The default order: highest instance id first.
  static constexpr const char* CARD_SORT_TIME = "排序";

  static constexpr const char* CARD_SHOW_NOQUEUE = "0";
  static constexpr const char* CARD_SHOW_INQUEUE = "1";
  static constexpr const char* CARD_SHOW_ALL = "0";
  static constexpr const char* CARD_SHOW_NOSTRENGTH = "1";
};

}  // namespace tarvek
