/*
 * Holds the fixed text fragments and colours that ChatModel and ChatPanel splice around names,
 * numbers and links. A sentence is stored as numbered pieces, and its word order lives in the code
 * that joins them, so a changed piece has to be checked against that code. Nothing here has state.
 */
#pragma once
// The chat's and the gift box's fixed texts.
namespace tarvek {

struct ChatConfig {
  static constexpr const char* WORD = "【世界】";
  static constexpr const char* TROOP = "【军团】";
  static constexpr const char* PRIVATE = "【私聊】";
  static constexpr const char* SYSTEM = "【系统】";
  // Joined by getLoginText with a space around each value: gift hours 12 and 18 and amount 50 give
  // "【系统】欢迎 name 进入游戏！每天的 12:00 和 18:00 我们会各赠送您 50 点行动力!".
  static constexpr const char* LOGIN_1 = "欢迎";
  static constexpr const char* LOGIN_2 = "进入游戏！每天的";
  static constexpr const char* LOGIN_3 = "和";
  static constexpr const char* LOGIN_4 = "我们会各赠送您";
  static constexpr const char* LOGIN_5 = "点行动力!";
  // Wraps the addressee in front of the input, as "对[name]说:"; its measured width decides how much
  // room the input keeps.
  static constexpr const char* TALK_TO = "对[";
  static constexpr const char* TALK_TO_UNIT = "]说:";
  static constexpr const char* PRIVATE_SELF = "您";
  // A private line from another player reads "【私聊】name对您说:" and the reverse reads "【私聊】您对name说:".
  static constexpr const char* PRIVATE_TO = "对";
  static constexpr const char* PRIVATE_TO_UNIT = "说:";
  static constexpr const char* PRIVATE_OFF_LINE = "玩家[";
  static constexpr const char* PRIVATE_OFF_LINE_UNIT = "]不在线";
  static constexpr const char* GET_ACTIVE = "激活了";
  static constexpr const char* GET_1 = "获得";
  // Follows the star count in both the gain and the strengthening notices, as in "5星卡牌".
  static constexpr const char* GET_2 = "星";
  static constexpr const char* GET_CARD = "卡牌";
  static constexpr const char* GET_RUNE = "锦囊";
  static constexpr const char* GET_BEAUTY = "美女";
  static constexpr const char* STRENGTH_1 = "将";
  static constexpr const char* STRENGTH_2 = "强化到了顶级!";
  static constexpr const char* BEAUTY_1 = "容光焕发的宠幸了美女";
  static constexpr const char* DEVIL_1 = "魔神入侵结束，前五名：";
  // The rank number goes between this and DEVIL_3.
  static constexpr const char* DEVIL_2 = "第";
  static constexpr const char* DEVIL_3 = "名：";
  static constexpr const char* DEVIL_4 = "奖励";
  static constexpr const char* DEVIL_5 = "功勋值";
  static constexpr const char* DEVIL_6 = "最后一击：";
  static constexpr const char* GROUP_1 = "今天";
  static constexpr const char* GROUP_2 = "的军团战已结束：";
  static constexpr const char* GROUP_3 = "军团胜利，成功占领";
  static constexpr const char* RANK_1 = "竞技场排名上升到第";
  static constexpr const char* RANK_2 = "名";
  static constexpr const char* PUSH_STAMINA = "主公！行动力已全部恢复，快来继续征战吧！";
  static constexpr const char* PUSH_DEVIL = "魔神入侵已开始，赶紧准备一下吧！";

  static constexpr const char* REWARDS_DONE = "奖励领取成功!";
  /// Gift kinds 1 to 13.
  static constexpr const char* REWARDS_TYPE[13] = {"竞技场奖励", "盗贼奖励", "魔神奖励", "等级奖励", "关卡奖励",
                                                   "财神奖励", "军团战占领奖励", "魔幻券奖励", "签到奖励",
                                                   "VIP等级奖励", "好友邀请奖励", "月卡奖励", "激活码奖励"};
  static constexpr const char* LOGIN = "登录";
  static constexpr const char* REWARDS_1 = "最多保留";
  static constexpr const char* REWARDS_2 = "个奖励 奖励最多保留";
  static constexpr const char* REWARDS_3 = "天";

  // Colours are 0xRRGGBB, used for channel tags, names, private text and the input.
  static constexpr unsigned RED = 0xFF0000;
  static constexpr unsigned GREEN = 0x00FF00;
  static constexpr unsigned BLUE = 0x0000FF;
  static constexpr unsigned PURPLE = 0x9900B9;
  static constexpr unsigned WHITE = 0xFFFFFF;
};

}  // namespace tarvek
