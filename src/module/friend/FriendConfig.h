/*
 * Supplies the alert texts in halves: the controller puts the daily cap between them, so 10 reads
 * 每天最多领取10点好友体力.
 */
#pragma once
// The friends module's texts.

namespace tarvek {

struct FriendConfig {
  static constexpr const char* REMOVE_ALERT = "确定要解除好友关系吗？";
  static constexpr const char* GET_MAX_ALERT_1 = "每天最多领取";
  static constexpr const char* GET_MAX_ALERT_2 = "点好友体力";
  static constexpr const char* DONATE_MAX_ALERT_1 = "每天最多赠送";
  static constexpr const char* DONATE_MAX_ALERT_2 = "点好友体力";
  static constexpr const char* FIGHT_TYPE = "friend_fight";
};

}  // namespace tarvek
