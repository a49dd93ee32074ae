// Error codes of replies, and the client-local codes shown through the same alert path.
#pragma once

namespace tarvek {

// The blocks of one hundred here do not line up with those of GameCommand. Friend errors start at
// 700 while friend commands start at 1100, and the strengthening errors sit in the 800s, where the
// commands have client records. Look up an error by its own section, not by the number of the
// command that led to it.
struct GameError {
  // General
  static constexpr int ERROR_SUCCESS = 0;
  static constexpr int ERROR_PLAYER_ROLE_ALREADY_EXIST = 10;
  static constexpr int ERROR_PLAYER_NOT_ON_LINE = 11;
  static constexpr int ERROR_STOP_CULTIVATE = 100;
  // Currencies (500s)
  static constexpr int ERROR_CURRENCY_GOLD_COIN_NOT_ENOUGH = 500;
  static constexpr int ERROR_CURRENCY_DIAMOND_NOT_ENOUGH = 501;
  static constexpr int ERROR_CURRENCY_MUSSEL_NOT_ENOUGH = 502;
  static constexpr int ERROR_CURRENCY_MAGIC_TICKET_NOT_ENOUGH = 503;
  static constexpr int ERROR_CURRENCY_CULTIVATE_PILL_NOT_ENOUGH = 504;
  static constexpr int ERROR_CURRENCY_FLOWER_NOT_ENOUGH = 505;
  static constexpr int ERROR_CURRENCY_ACHIEVEMENT_NOT_ENOUGH = 506;
  static constexpr int ERROR_CURRENCY_INTEGRAL_NOT_ENOUGH = 507;
  static constexpr int ERROR_CURRENCY_CONTRIBUTION_NOT_ENOUGH = 508;
  static constexpr int ERROR_CURRENCY_HONOR_NOT_ENOUGH = 509;
  // The ten currency codes before this one, 500 to 509, report a shortage, while this one reports
  // an upper limit. A test for the whole range 500 to 510 would treat the two cases alike.
  static constexpr int ERROR_CURRENCY_MUSSEL_REACH_TOPLIMIT = 510;
  // Temple (600s)
  static constexpr int FANE_CHIPS_EXCHANGE_DEBRIS_NOT_ENOUGH = 600;
  // Friends (700s)
  static constexpr int FRIEND_REACH_MAX_DEL_COUNT = 700;
  static constexpr int FRIEND_ALREADY_EXIST = 703;
  static constexpr int FRIEND_CAN_NOT_ADDSELF = 704;
  static constexpr int FRIEND_REACH_COUNT_TOPLIMIT = 705;
  // Strengthening (800s)
  static constexpr int CARD_STRENGTH_MAX = 800;
  static constexpr int RUNE_STRENGTH_MAX = 801;
  // Hero (900s)
  static constexpr int HERO_LEVEL_NOT_ENOUGH = 900;
  // Shop (1000s)
  static constexpr int SHOP_REACH_SELL_COUNT_TOPLIMIT = 1000;
  // Beauties (1700s)
  static constexpr int BEAUTY_TRAIN_REACH_MAX_FAVOR_COUNT = 1700;
  // Arena (1800s)
  static constexpr int RANK_FIGHT_TIME_OVER = 1800;
  static constexpr int ARENA_CLEAR_FIGHT_FAIL_CD = 1810;
  // Robbers and cool-downs (2300s)
  static constexpr int ROBBER_CD_NOT_END = 2300;
  static constexpr int ROBBER_IS_CAPTURE = 2301;
  static constexpr int ROBBER_IS_RUNAWAY = 2302;
  // It shares the robbers' block although its name is not tied to them, so a code in the 2300s is
  // not proof that robbers are concerned.
  static constexpr int COMMON_CD_IS_END = 2303;
  // Devil god (2400s)
  static constexpr int ROCKY_INVADE_END = 2400;
  // This and the next two mirror the robber codes but sit one place further on, because 2400 is
  // taken by ROCKY_INVADE_END. ROBBER_CD_NOT_END is 2300 and its counterpart is 2401, so adding
  // 100 to a robber code gives the wrong error.
  static constexpr int ROCKY_CD_NOT_END = 2401;
  static constexpr int ROCKY_IS_CAPTURE = 2402;
  static constexpr int ROCKY_IS_RUNAWAY = 2403;
  // Sparring (2700s)
  static constexpr int FREEDOM_LEARN_LEARN_COUNT_NOT_ENOUGH = 2701;
  // Corps (2900s)
  static constexpr int CORPS_REACH_MEMBER_COUNT_TOPLIMIT = 2900;
  static constexpr int CORPS_NOT_CROPS_MENBER = 2902;
  static constexpr int CORPS_FUND_NOT_ENOUGH = 2903;
  static constexpr int CORPS_LEADER_CAN_NOT_QUIT = 2904;
  static constexpr int CORPS_REACH_DONATE_TOPLIMIT = 2905;
  static constexpr int CORPS_CURRENT_ADDN_EXCEED_LEVEL_ADDN = 2906;
  static constexpr int CORPS_IS_EXISTED = 2907;
  static constexpr int CORPS_HAD_JOINED_CORPS = 2908;
  static constexpr int CORPS_HAD_JOINED_CORPS_SENDREQUEST = 2909;
  // Two names each: the guide codes and the territory-war codes share 3000 to 3003
  static constexpr int STRENGTH_HERO_NO_QUEUE = 3000;
  // The number alone cannot tell the two meanings apart, so the caller has to know which feature
  // raised it. One switch cannot list both names of a pair.
  static constexpr int TERRITORY_REACH_MAX_JOIN_BATTLE_ROLE_COUNT = 3000;
  static constexpr int QUEUE_NO_FULL = 3001;
  static constexpr int TERRITORY_REACH_MAX_WATCH_BATTLE_ROLE_COUNT = 3001;
  static constexpr int GUIDE_ALL = 3002;
  // The identifier contains non-ASCII characters, so this header and each file using the name must
  // be saved and compiled in an encoding that keeps them intact.
  static constexpr int TERRITORY_NOT_THE_竞价_STATE = 3002;
  static constexpr int CLICK_BACK_BUTTON = 3003;
  static constexpr int TERRITORY_ATTEND_BID_AUTHORITY_NOT_ENOUGH = 3003;
  // Territory war (3000s)
  static constexpr int TERRITORY_LESS_THAN_MIN_BID_AMOUNT = 3004;
  static constexpr int TERRITORY_CROPS_HAD_ATTEND_BID = 3005;
  static constexpr int TERRITORY_NOT_THE_争夺等待_STATE = 3006;
  // Lucky wheel (3400s)
  static constexpr int TURNTABLE_REACH_MAX_TURN_COUNT = 3400;
  // VIP (3600s)
  static constexpr int VIP_LEVEL_NOT_ENOUGH = 3600;
  // Invite codes (3900s)
  static constexpr int FRIENDINVITE_CODE_ERROR = 3900;
  // Exchange codes (4100s)
  static constexpr int CDKEY_ERROR = 4100;
  static constexpr int CDKEY_BE_USED = 4101;
  static constexpr int CDKEY_EXPIRE = 4102;
  static constexpr int CDKEY_TYPE_REPETITION = 4103;
  // Client-local
  static constexpr int TEMPLE_UNABLE_THINK = -1000001;
  // Some codes in this group report success with a nonzero value, as this one,
  // FRIEND_APPLY_SUCCESS and EXCHANGE_SUCCESS do. Comparing with ERROR_SUCCESS therefore does not
  // separate good news from failure here. Values below -1000000 stay far from the other codes,
  // which run from 0 to 4103.
  static constexpr int RUNE_EXHANGE_SUCCESS = -1000002;
  static constexpr int COST_OVER_SET = -1000003;
  static constexpr int CARD_CONFIG_LEAST_ONE = -1000004;
  static constexpr int FRIEND_APPLY_SUCCESS = -1000005;
  static constexpr int EXCHANGE_SUCCESS = -1000006;
  static constexpr int ERROR_PLAYER_NAME_SHORT = -1000008;
};

}  // namespace tarvek
