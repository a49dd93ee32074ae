/*
 * Compile-time strings with no state and no functions. Several are fragments that begin or end in
 * mid-sentence and are meant to be joined with a name, a time or a number, so their spaces,
 * punctuation and line breaks belong to the text shown.
 */
#pragma once
// The texts of the territory war: the map, the bidding, the battlefield and the duel replay.

namespace tarvek {

class ArmyBattleConfig {
public:
  static constexpr const char* UNABLE_APPLY = "该领地暂时无法报名!";
  static constexpr const char* NO_GROUP = "您还未加入军团!";
  static constexpr const char* NO_QUALIFICATION = "军团职位为大将军或骠骑大将军才可以代表军团报名参加军团战！";
  static constexpr const char* NO_ONE_APPLIED = "当前没有军团报名!";
  // Ends in the word for "at", so a time has to follow; the next string carries the sentence on
  // and breaks the line before the corps are listed.
  static constexpr const char* APPLIED_DONE = "该领地军团战场将于";
  static constexpr const char* APPLIED_DONE_1 = "开放,参加本次军团战战斗的军团为:\n";
  static constexpr const char* APPLIED_DONE_UNIT = ",竞价:";
  static constexpr const char* FIGHTING = "该领地军团战已经开战!";
  static constexpr const char* OCCUPY = "该领地已经被 ";
  static constexpr const char* OCCUPY_1 = " 军团占领\n";
  static constexpr const char* OCCUPY_2 = " 占领时间将于";
  static constexpr const char* OCCUPY_3 = " 后结束\n";
  static constexpr const char* OCCUPY_4 = "占领期结束后可报名下一场军团战！";
  static constexpr const char* JOIN_TEXT_1 = "开战的";
  static constexpr const char* JOIN_TEXT_2 = "争夺战只有";
  static constexpr const char* JOIN_TEXT_3 = "军团报名参加！该领地将在";
  static constexpr const char* JOIN_TEXT_4 = "被";
  static constexpr const char* JOIN_TEXT_5 = "军团占领";
  // The hour 12:00 is written out here and again in BID_SUCCESS, so a change of the hour has to
  // touch both.
  static constexpr const char* APPLY_END = "每天中午12:00";
  static constexpr const char* APPLY_TEXT_1 = "由";
  static constexpr const char* APPLY_TEXT_2 = "军团出价";
  static constexpr const char* BID_YET = "您的军团已经报名参加 ";
  static constexpr const char* BID_YET_1 = " 领地的军团战";
  static constexpr const char* BID_SUCCESS = "竞价成功,竞价结果将于今天12:00公布!";
  static constexpr const char* APPLY_ALERT_1 = "您的出价不得低于最低出价！";
  static constexpr const char* APPLY_ALERT_2 = "您的出价不得低于当前出价！";
  static constexpr const char* APPLY_ALERT_3 = "您的加价不符合最低加价！";
  static constexpr const char* APPLY_ALERT_4 = "金币不足！";
  static constexpr const char* PRICE_INPUT_TITLE = "请输入军团战竞价出价";
  // Follows the member count in a camp's label, as in "3人".
  static constexpr const char* UNIT = "人";
  // Follows the number of wins in a row, from 2 on.
  static constexpr const char* MULI_WIN = "连胜";
  static constexpr const char* WIN_BACK = "荣归故里";
  // Follows the winning corps's name in the alert that ends a replay.
  static constexpr const char* GET_WIN = "取得胜利！";
};

}  // namespace tarvek
