#pragma once
// The corps page's own texts and the names of the corps ranks.
#include <cstdint>
#include <string>

namespace tarvek {

class ArmyGroupConfig {
public:
  static constexpr const char* UNIT = "前";
  static constexpr const char* ERROR_1 = "等级不够";
  static constexpr const char* ERROR_2 = "不足";
  static constexpr const char* CREATE_TITLE = "创建军团需要满足以下条件";
  static constexpr const char* CREATE_CONTENT_1 = "角色等级达到";
  static constexpr const char* NEED_COST = "需要花费";
  static constexpr const char* CREATE_NO_NAME = "请输入军团名称";
  static constexpr const char* APPLY_SUCCESS = "入团申请发送成功";
  static constexpr const char* UPGRADE = "升为";
  static constexpr const char* QUIT_ALERT = "是否确定退出此军团？";
  static constexpr const char* INPUT_TITLE = "修改口号";
  static constexpr const char* KICK_ALERT_1 = "您是否确定将";
  static constexpr const char* KICK_ALERT_2 = "踢出军团?";
  static constexpr const char* ASSIGN_ALERT = "您是否确定将团长转让给";
  static constexpr const char* COST = "消耗";
  static constexpr const char* SHOP_EXCHANGE = "确定兑换卡牌?";
  static constexpr const char* ASSIGN_ALERT_2 = "?";

  /// The emblem upgrade panel.
  static constexpr const char* TITLE_1 = "当前军徽等级为";
  static constexpr const char* TITLE_2 = "级,最高为";
  static constexpr const char* TITLE_3 = "级";
  static constexpr const char* CONTENT_1 = "本次升级需要扣除";
  static constexpr const char* CONTENT_2 = "升级军团可增加";
  static constexpr const char* CONTENT_3 = "本次升级可增加";
  static constexpr const char* CONTENT_4 = "成员上限";
  static constexpr const char* CONTENT_5 = "贵军团的军徽已经升到最高级";

  /// The tech types with a role of their own.
  static constexpr int32_t kFundTech = 10;
  static constexpr int32_t kLevelTech = 11;
  static constexpr int32_t kShopTech = 30;
  /// The currency a typed tribute is paid in (gold).
  static constexpr int32_t kGoldTerm = 1;

  /// The notices of the player's corps state, by type.
  static constexpr const char* NOTICE_ACCEPTED_1 = "您提交加入";
  static constexpr const char* NOTICE_ACCEPTED_2 = "军团的申请已通过，快点开始你的军团之旅吧。";
  static constexpr const char* NOTICE_EXPELLED_1 = "您被";
  static constexpr const char* NOTICE_EXPELLED_2 = "军团给强制退出了，可选择其它军团加入。";
  static constexpr const char* NOTICE_LEADER_1 = "您被";
  static constexpr const char* NOTICE_LEADER_2 = "任命为新的团长。开始你的团长之旅吧！";

  /// The top rank, the leader's.
  static constexpr int32_t kLeaderRank = 4;
  /// A player raises their own rank only below this one.
  static constexpr int32_t kHighestRiseFrom = 3;

  /// "普通成员" to "大将军" for ranks 0 to 4; "" for any other.
  static std::string getPositionName(int32_t rank) {
    static constexpr const char* kNames[] = {"普通成员", "校尉", "中郎将", "骠骑将军", "大将军"};
    return rank >= 0 && rank <= kLeaderRank ? kNames[rank] : "";
  }
};

}  // namespace tarvek
