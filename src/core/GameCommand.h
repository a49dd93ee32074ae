// Command codes of the game-server protocol. Codes travel as plain integers; these only name them.
#pragma once

namespace tarvek {

// Feature codes come in blocks of one hundred, so integer division finds the block:
// TOWER_FIGHT_WITH_GUARD is 1504, and 1504 / 100 is 15. The constants are plain int and not an
// enum, so the compiler accepts any integer in their place, even one from GameError. The two sets
// overlap: 500 is CURRENCY_GET_INFO here and ERROR_CURRENCY_GOLD_COIN_NOT_ENOUGH there, so a bare
// number means nothing until its set is known. Renaming a constant touches source code only, while
// changing its value changes what both ends of the protocol must agree on.
struct GameCommand {
  // Login and clock
  static constexpr int LOGIN = 11;
  static constexpr int OBTAIN_ROLE_LIST = 12;
  static constexpr int CREATE_ROLE = 13;
  static constexpr int CHOOSE_ROLE = 14;
  static constexpr int START_GAME = 15;
  // The clock codes share the range below 100 with the login codes, so division cannot tell them
  // apart: 15 / 100 and 30 / 100 both give 0.
  static constexpr int CLOCK_GET_TIME = 30;
  static constexpr int CLOCK_GET_SERVER_OPEN_TIME = 32;
  // Other players' roles (100s)
  static constexpr int ROLE_GET_INFO = 102;
  // This and the next two are codes of their own, not flags added to ROLE_GET_INFO. A comparison
  // with 102 does not match 103, 104 or 105, so each has to be handled by name.
  static constexpr int ROLE_GET_INFO_TENDTO_ARENA = 103;
  static constexpr int ROLE_GET_INFO_TENDTO_CORPS = 104;
  static constexpr int ROLE_GET_INFO_TENDTO_ROCKY = 105;
  // Cards (200s)
  static constexpr int CARD_CONFIG_INFO = 200;
  // Several groups put CONFIG_INFO on the round number and GET_INFO one above it, as 200 and 201
  // do here, but the offset must not be computed. The tower has GET_INFO at 1502, the robbers have
  // it at 2302, and the gift box has it on the round number itself, 2800, with its configuration
  // at 2803.
  static constexpr int CARD_GET_INFO = 201;
  static constexpr int CARD_STRENGTHEN_SELL_CONFIG_INFO = 202;
  static constexpr int CARD_SELL = 203;
  static constexpr int CARD_STRENGTHEN = 204;
  static constexpr int CARD_GET_STRENGTHEN_ADDN_EXPERIENCE = 205;
  // Sub-topics inside the block start at a new ten: 210 for evolving, 220 for refreshing, 240 for
  // training. The first two open with a configuration code, but 240 is the training action itself.
  // The beauties differ again, with configuration at 1710 and training at 1711, so the card
  // numbers cannot serve as a pattern for them.
  static constexpr int CARD_EVOLVE_CONFIG_INFO = 210;
  static constexpr int CARD_EVOLVE = 211;
  static constexpr int CARD_REFRESH_CONFIG_INFO = 220;
  static constexpr int CARD_REFRESH = 221;
  static constexpr int CARD_ALREADY_OWN_SET = 230;
  static constexpr int CARD_TRAIN = 240;
  static constexpr int CARD_TRAIN_ENABLE = 241;
  // Runes (300s)
  static constexpr int RUNE_CONFIG_INFO = 300;
  static constexpr int RUNE_GET_INFO = 301;
  static constexpr int RUNE_STRENGTHEN = 302;
  static constexpr int RUNE_SELL = 303;
  static constexpr int RUNE_ALREADY_OWN_SET = 310;
  // Decks (400s)
  static constexpr int TROOP_CONFIG_INFO = 400;
  static constexpr int TROOP_GET_INFO = 401;
  static constexpr int TROOP_GROUP_ENABLE = 402;
  static constexpr int TROOP_GROUP_SET = 403;
  // Currencies (500s)
  static constexpr int CURRENCY_GET_INFO = 500;
  static constexpr int CURRENCY_EXCHANGE_CONFIG_INFO = 501;
  static constexpr int CURRENCY_EXCHANGE = 502;
  // Temple (600s)
  static constexpr int FANE_CONFIG_INFO = 600;
  static constexpr int FANE_GET_INFO = 601;
  static constexpr int FANE_MUSE = 602;
  static constexpr int FANE_PICK_UP = 603;
  static constexpr int FANE_EXCHANGE_CONFIG_INFO = 610;
  static constexpr int FANE_CHIPS_GET_INFO = 611;
  static constexpr int FANE_CHIPS_EXCHANGE = 612;
  // Campaign map (700s)
  static constexpr int MAP_DUNGEON_CONFIG_INFO = 700;
  static constexpr int MAP_DUNGEON_GET_INFO = 701;
  static constexpr int MAP_DUNGEON_BATTLE_CONFIG_INFO = 710;
  static constexpr int MAP_DUNGEON_BATTLE_FIGHT = 711;
  // The run skips 712 and 715, which appear with a minus sign further down as
  // MAP_DUNGEON_BATTLE_FIGHT_UPDATE_DATA and MAP_DUNGEON_EXPLORE_FIGHT_UPDATE. A new code placed
  // on either number would differ from an existing one by its sign alone.
  static constexpr int MAP_DUNGEON_BATTLE_EXPLORE = 713;
  static constexpr int MAP_DUNGEON_EXPLORE_FIGHT = 714;
  static constexpr int MAP_DUNGEON_GLOBAL_CONFIG_INFO = 716;
  static constexpr int MAP_DUNGEON_BATTLE_EXAMPLE_GET_INFO = 720;
  static constexpr int MAP_DUNGEON_BATTLE_EXAMPLE_PLAYBACK = 721;
  static constexpr int MAP_DUNGEON_GET_ALLSTAR_PASS_REWARD = 722;
  // Client records (800s)
  static constexpr int CLIENT_CONFIG_INFO = 800;
  static constexpr int CLIENT_GET_INFO = 801;
  static constexpr int CLIENT_ADD = 802;
  // Hero (900s)
  static constexpr int HERO_CONFIG_INFO = 900;
  static constexpr int HERO_GET_INFO = 901;
  static constexpr int HERO_LEVEL_REWARD_CONFIG_INFO = 910;
  static constexpr int HERO_LEVEL_REWARD_GET_INFO = 911;
  static constexpr int HERO_LEVEL_REWARD_OBTAIN = 912;
  static constexpr int HERO_SET_MODEL_ID = 920;
  static constexpr int HERO_BUY_PHYSICALSTRENGH = 930;
  // Shop (1000s)
  static constexpr int SHOP_CONFIG_INFO = 1000;
  static constexpr int SHOP_GET_INFO = 1001;
  static constexpr int SHOP_BUY = 1002;
  // Friends (1100s)
  static constexpr int FRIEND_CONFIG_INFO = 1100;
  static constexpr int FRIEND_GET_INFO = 1101;
  static constexpr int FRIEND_SEND_REQUEST = 1102;
  static constexpr int FRIEND_REFUSE_REQUEST = 1103;
  static constexpr int FRIEND_ADD = 1104;
  static constexpr int FRIEND_REMOVE = 1105;
  static constexpr int FRIEND_SEARCH = 1106;
  static constexpr int FRIEND_DONATE_PHYSICAL_STRENGTH = 1107;
  static constexpr int FRIEND_RECEIVE_PHYSICAL_STRENGTH = 1108;
  static constexpr int FRIEND_FIGHT = 1109;
  // Mailbox (1200s)
  static constexpr int MAILBOX_CONFIG_INFO = 1200;
  static constexpr int MAILBOX_GET_INFO = 1201;
  static constexpr int MAILBOX_READ = 1202;
  static constexpr int MAILBOX_DELETE = 1203;
  static constexpr int MAILBOX_WRITE = 1204;
  // Fight records (1300s)
  static constexpr int FIGHTRECORD_CONFIG_INFO = 1300;
  static constexpr int FIGHTRECORD_GET_INFO = 1301;
  // Playback has a separate code in each feature that offers it: 1303 here, 721 for campaign
  // battles and 1807 for the arena. A change to how playback is requested has to be followed
  // through all three.
  static constexpr int FIGHTRECORD_PLAYBACK = 1303;
  // Chat (1400s)
  static constexpr int CHAT_CHAT = 1400;
  // Tower (1500s)
  static constexpr int TOWER_CONFIG_INFO = 1500;
  static constexpr int TOWER_LAYER_CONFIG_INFO = 1501;
  static constexpr int TOWER_GET_INFO = 1502;
  static constexpr int TOWER_TURN_TABLE = 1503;
  static constexpr int TOWER_FIGHT_WITH_GUARD = 1504;
  // The missing 1505 is taken in negative form by TOWER_CLIMB.
  static constexpr int TOWER_RESET = 1506;
  static constexpr int TOWER_GLOBAL_CONFIG_INFO = 1507;
  static constexpr int TOWER_GET_TOWERCONTAINER_INFO = 1508;
  // Skills (1600s)
  static constexpr int SKILL_CONFIG_INFO = 1600;
  // Beauties (1700s)
  static constexpr int BEAUTY_CONFIG_INFO = 1700;
  static constexpr int BEAUTY_GET_INFO = 1701;
  static constexpr int BEAUTY_BUY = 1702;
  static constexpr int BEAUTY_TRAIN_CONFIG_INFO = 1710;
  static constexpr int BEAUTY_TRAIN = 1711;
  static constexpr int BEAUTY_TRAIN_ENABLE = 1712;
  // Arena (1800s)
  static constexpr int ARENA_CONFIG_INFO = 1800;
  static constexpr int ARENA_GET_INFO = 1801;
  static constexpr int ARENA_CHALLENGE = 1802;
  static constexpr int ARENA_GET_RANK_LIST = 1804;
  static constexpr int ARENA_GET_CHALLENGE_AREA_LIST = 1805;
  static constexpr int ARENA_GET_FIGHT_RECORD = 1806;
  static constexpr int ARENA_PLAYBACK = 1807;
  static constexpr int ARENA_BUY_CHALLENGE_CHANCE = 1808;
  static constexpr int ARENA_GET_ROLE_BATTLE_ARRAY = 1809;
  // GameError has a constant with the same name and the same value, 1810. Only the struct name in
  // front separates command from error, and writing the wrong one compiles without complaint and
  // yields the same number.
  static constexpr int ARENA_CLEAR_FIGHT_FAIL_CD = 1810;
  // Interactive battles (1900s)
  static constexpr int FIGHT_FIGHT = 1900;
  static constexpr int FIGHT_AUTOMATE_ENTER_FIELD_SET = 1901;
  static constexpr int FIGHT_ENTER_FIELD = 1902;
  // Charges (2000s)
  static constexpr int RECHARGE_CONFIG_INFO = 2000;
  static constexpr int RECHARGE_REWARD_CONFIG_INFO = 2010;
  static constexpr int RECHARGE_REWARD_GET_INFO = 2011;
  // With both names equal to 2011, a switch cannot have a case for each: the compiler rejects
  // duplicate labels. For the same reason a reply cannot be traced back to one of the two names by
  // its code.
  static constexpr int RECHARGE_GET_INFO = 2011;  // same command as RECHARGE_REWARD_GET_INFO
  static constexpr int RECHARGE_REWARD_OBTAIN = 2012;
  // Sign-in calendar (2100s)
  static constexpr int SIGN_CONFIG_INFO = 2100;
  static constexpr int SIGN_GET_INFO = 2101;
  static constexpr int SIGN_SIGN = 2102;
  // Feature opening levels (2200s)
  static constexpr int LEVEL_OPEN_CONFIG_INFO = 2200;
  // Robbers (2300s)
  static constexpr int ROBBER_CONFIG_INFO = 2300;
  static constexpr int ROBBER_GLOBAL_CONFIG_INFO = 2301;
  static constexpr int ROBBER_GET_INFO = 2302;
  static constexpr int ROBBER_GET_LIST = 2303;
  static constexpr int ROBBER_FIGHT = 2304;
  static constexpr int ROBBER_CLEAR_CD = 2305;
  // Devil god (2400s)
  static constexpr int ROCKY_CONFIG_INFO = 2400;
  static constexpr int ROCKY_GLOBAL_CONFIG_INFO = 2401;
  static constexpr int ROCKY_GET_INFO = 2402;
  static constexpr int ROCKY_GET_LIST = 2403;
  static constexpr int ROCKY_GET_RANK_LIST = 2404;
  static constexpr int ROCKY_GET_EXPLOIT_RANK_REWARD_LIST = 2405;
  static constexpr int ROCKY_FIGHT = 2406;
  static constexpr int ROCKY_CLEAR_CD = 2407;
  // The numbers 2408 and 2411 on either side of this one are in use with a minus sign, as
  // ROCKY_NOTIFY and ROCKY_HP_CHANGE_NOTIFY.
  static constexpr int ROCKY_LEAVE_ROCK_INFO_PAGE = 2410;
  // Home-page state (2500s)
  static constexpr int INIT_GET_INFO = 2500;
  // Sparring (2700s)
  static constexpr int FREEDOM_LEARN_CONFIG_INFO = 2700;
  static constexpr int FREEDOM_LEARN_GET_INFO = 2701;
  static constexpr int FREEDOM_LEARN_GET_LIST = 2702;
  static constexpr int FREEDOM_LEARN_FIGHT = 2703;
  static constexpr int FREEDOM_LEARN_BUY_LEARN_CHANCE = 2705;
  static constexpr int FREEDOM_LEARN_INTEGRALEXCHANGE_CONFIG_INFO = 2710;
  static constexpr int FREEDOM_LEARN_INTEGRALEXCHANGE = 2711;
  static constexpr int FREEDOM_LEARN_REFURBISH = 2712;
  // Gift box (2800s)
  static constexpr int GIFT_GET_INFO = 2800;
  static constexpr int GIFT_GET_REWARD = 2801;
  static constexpr int GIFT_CONFIG_INFO = 2803;
  // Corps (2900s)
  static constexpr int CROPS_CONFIG_INFO = 2900;
  static constexpr int CROPS_GET_INFO = 2901;
  static constexpr int CROPS_MILITARYRANK_RISE = 2902;
  static constexpr int CROPS_MILITARYRANK_DEGRADE = 2903;
  static constexpr int CROPS_CREATE = 2910;
  static constexpr int CROPS_ADD_MEMBER = 2911;
  static constexpr int CROPS_REFUSE_REQUEST = 2912;
  static constexpr int CROPS_EXPEL_MEMBER = 2913;
  static constexpr int CROPS_TRANSFER_MILITARYRANK = 2914;
  static constexpr int CROPS_GET_LIST = 2915;
  static constexpr int CROPS_SEARCH = 2916;
  static constexpr int CROPS_SEND_REQUEST = 2917;
  static constexpr int CROPS_GET_DETAIL = 2918;
  static constexpr int CROPS_QUIT = 2919;
  // The member and request codes that begin at 2910 run on past 2919 into 2920 and 2921, so here a
  // new ten does not mark a new sub-topic. The later ones do start on a ten: tribute at 2930,
  // science at 2940 and the emblem at 2950.
  static constexpr int CROPS_GET_MEMBER_LIST = 2920;
  static constexpr int CROPS_GET_REQUEST_LIST = 2921;
  static constexpr int CROPS_TRIBUTE_CONFIG_INFO = 2930;
  static constexpr int CROPS_FUND_DONATE = 2931;
  static constexpr int CROPS_TRIBUTE_DONATE_CUSTOM = 2932;
  static constexpr int CROPS_TRIBUTE_DONATE_FIXED = 2933;
  static constexpr int CROPS_SCIENCE_CONFIG_INFO = 2940;
  static constexpr int CROPS_SCIENCE_SHOP_EXCHANGE = 2941;
  static constexpr int CROPS_SCIENCE_SHOP_CLEARCD = 2942;
  static constexpr int CROPS_UPGRADE_EMBLEM = 2950;
  // The prefix changes from CROPS_ to CORPS_ for this code and the next, though both stay in the
  // 2900 block. A search for one spelling misses part of the group, so look for both.
  static constexpr int CORPS_SET_EMBLEM = 2951;
  static constexpr int CORPS_SET_SLOGAN = 2952;
  // Territory war (3000s)
  static constexpr int TERRITORY_CONFIG_INFO = 3000;
  static constexpr int TERRITORY_GET_INFO = 3001;
  static constexpr int TERRITORY_ATTEND_BID = 3002;
  static constexpr int TERRITORY_JOIN_BATTLE = 3003;
  static constexpr int TERRITORY_WATCH_BATTLE = 3004;
  static constexpr int TERRITORY_QUIT_BATTLEFIELD = 3005;
  static constexpr int TERRITORY_GLOBAL_CONFIG_INFO = 3010;
  // System notices (3100s)
  static constexpr int SYSTEM_NOTICE_CONFIG_INFO = 3100;
  // Achievements (3200s)
  static constexpr int ACHIEVEMENT_CONFIG_INFO = 3200;
  static constexpr int ACHIEVEMENT_GET_INFO = 3201;
  // Fragments (3300s)
  static constexpr int FRAGMENT_GET_INFO = 3301;
  // Lucky wheel (3400s)
  static constexpr int TURNTABLE_CONFIG_INFO = 3400;
  static constexpr int TURNTABLE_GET_INFO = 3401;
  static constexpr int TURNTABLE_TURN = 3402;
  // Ace packs (3500s)
  static constexpr int BROCADEBOX_CONFIG_INFO = 3500;
  static constexpr int BROCADEBOX_OPEN_PAY = 3501;
  // VIP (3600s)
  static constexpr int VIP_CONFIG_INFO = 3600;
  static constexpr int VIP_GET_INFO = 3601;
  // Text length limits (3700s)
  static constexpr int CHARLENGTH_CONFIG_INFO = 3700;
  // Battle tips (3800s)
  static constexpr int FIGHTTIP_CONFIG_INFO = 3800;
  static constexpr int FIGHTTIP_GROUP_CONFIG_INFO = 3801;
  static constexpr int FIGHTTIP_RULE_CONFIG_INFO = 3802;
  // Invite codes (3900s)
  static constexpr int FRIENDINVITE_CONFIG_INFO = 3900;
  static constexpr int FRIENDINVITE_GET_INFO = 3901;
  // Month cards (4000s)
  static constexpr int MONTHCARD_CONFIG_INFO = 4000;
  static constexpr int MONTHCARD_GET_INFO = 4001;
  // Exchange codes (4100s)
  static constexpr int CDKEY_EXCHANGE = 4101;
  // Prologue battle (4200s)
  static constexpr int EVE_FIGHT = 4201;
  // Territory duels (5000s)
  static constexpr int TERRITORY_FIGHT = 5001;
  // The TERRITORY_ prefix covers two blocks. A range test from 3000 to 3099 catches the territory
  // war codes but misses 5001 and 5002.
  static constexpr int TERRITORY_TEST_FIGHT = 5002;
  // Server configuration
  static constexpr int RELOAD_CONFIG = 20000;
  // Negative codes
  static constexpr int INIT_SYSTEM = -1;
  // The codes from here down need a signed type wherever they are stored or compared. Read as an
  // unsigned 32-bit number, -2 becomes 4294967294 and matches nothing in this list.
  static constexpr int FINISH_SYSTEM = -2;
  // The null command is -3 and not 0. Zero has no name in this list, so a zero-initialised code
  // does not equal NULL_.
  static constexpr int NULL_ = -3;  // NULL is a C macro, hence the underscore
  static constexpr int SAVE_DATA = -4;
  static constexpr int CONNECT = -10;
  static constexpr int LOGOUT = -16;
  static constexpr int NOTIFY_ROLE = -20;
  static constexpr int NOTIFY_PLAYER = -21;
  static constexpr int BROADCAST = -22;
  static constexpr int ENTER_GAME = -100;
  static constexpr int LEAVE_GAME = -101;
  // From here to the end, the number without its sign lies in a feature's hundred: 712 in the
  // campaign map's, 1505 in the tower's, 3021 in the territory war's. C++ division rounds toward
  // zero, so -712 / 100 is -7, and negating that gives block 7.
  static constexpr int MAP_DUNGEON_BATTLE_FIGHT_UPDATE_DATA = -712;
  static constexpr int MAP_DUNGEON_EXPLORE_FIGHT_UPDATE = -715;
  static constexpr int FRIEND_FIGHT_UPDATE = -1110;
  static constexpr int FRIEND_NOTIFY = -1120;
  static constexpr int TOWER_CLIMB = -1505;
  static constexpr int ROBBER_NOTIFY = -2306;
  static constexpr int ROCKY_NOTIFY = -2408;
  static constexpr int ROCKY_HP_CHANGE_NOTIFY = -2411;
  // This one has no positive partners: the list holds no other code in the 2600s.
  static constexpr int UPDATE_NOTIFY = -2600;
  static constexpr int FREEDOM_LEARN_FIGHT_UPDATE_DATA = -2704;
  static constexpr int GIFT_NOTIFY = -2802;
  static constexpr int TERRITORY_NOTIFY = -3020;
  static constexpr int TERRITORY_CORPSWAR_FIGHTDATA_NOTIFY = -3021;
  static constexpr int SYSTEM_NOTICE_NOTIFY = -3101;
};

}  // namespace tarvek
