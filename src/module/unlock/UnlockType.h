/*
 * Holds the constants that serve as keys and values of the unlock record, plus a compile-time
 * lookup of known ids. Ids and button names are the keys, UnlockState gives the values, and the
 * arrays decide what a new record contains and which numeric keys count as features. A new gated
 * feature needs its id in kFeatures, or the refresh and the level-up list pass it over.
 */
#pragma once
// The gated features by id and the buttons that glow until first tapped, by key.
#include <array>

namespace tarvek {

struct UnlockType {
  // The ids are stored as text keys in players' records and looked up in the level-open table, so
  // changing a number would detach it from both.
  static constexpr int STRENGTH = 1;
  static constexpr int BEAUTY = 2;
  static constexpr int SIGN = 4;
  static constexpr int FRIEND = 5;
  static constexpr int LEARN_FIGHT = 6;
  static constexpr int RANK_FIGHT = 7;
  static constexpr int ARMY_SYSTEM = 9;
  static constexpr int ARMY_BATTLE = 10;
  static constexpr int EXPLORE = 11;
  static constexpr int AUTO_FIGHT = 12;
  static constexpr int TEMPLE = 20;
  static constexpr int MAGIC_TOWER = 30;
  static constexpr int SHOP = 40;
  static constexpr int DEVIL_GOD = 50;

  static constexpr const char* BTN_MAIN_NEWS = "BTN_MAIN_NEWS";
  static constexpr const char* BTN_MAIN_GENERAL = "BTN_MAIN_GENERAL";
  static constexpr const char* BTN_NEWS_WELFARE = "BTN_NEWS_WELFARE";
  static constexpr const char* BTN_BEAUTY = "BTN_BEAUTY";
  static constexpr const char* BTN_MAIN_SHOP = "BTN_MAIN_SHOP";
  static constexpr const char* BTN_SOCIAL_FRIEND = "BTN_SOCIAL_FRIEND";
  static constexpr const char* BTN_SOCIAL_ARMY_SYSTEM = "BTN_SOCIAL_ARMY_SYSTEM";
  static constexpr const char* BTN_GENERAL_GROUP_2 = "BTN_GENERAL_GROUP_2";
  static constexpr const char* BTN_GENERAL_GROUP_3 = "BTN_GENERAL_GROUP_3";
  static constexpr const char* BTN_GENERAL_GROUP_4 = "BTN_GENERAL_GROUP_4";
  static constexpr const char* BTN_FIRST_100 = "BTN_FIRST_100";

  /// Every feature id; automatic play is gated by level only and never enters a new record.
  static constexpr std::array<int, 14> kFeatures = {STRENGTH,    BEAUTY,      SIGN,    FRIEND,   LEARN_FIGHT,
                                                     RANK_FIGHT,  ARMY_SYSTEM, ARMY_BATTLE, EXPLORE, AUTO_FIGHT,
                                                     TEMPLE,      MAGIC_TOWER, SHOP,    DEVIL_GOD};
  /// The feature ids of a new record, in its order.
  static constexpr std::array<int, 13> kNewRecordFeatures = {SIGN,   FRIEND,      LEARN_FIGHT, RANK_FIGHT, ARMY_SYSTEM,
                                                              TEMPLE, ARMY_BATTLE, MAGIC_TOWER, DEVIL_GOD,  EXPLORE,
                                                              BEAUTY, SHOP,        STRENGTH};
  // Each key starts at NO_CLICK in a new record.
  static constexpr std::array<const char*, 11> kButtons = {
      BTN_MAIN_NEWS,     BTN_NEWS_WELFARE,       BTN_MAIN_GENERAL,    BTN_BEAUTY,
      BTN_MAIN_SHOP,     BTN_SOCIAL_FRIEND,      BTN_SOCIAL_ARMY_SYSTEM, BTN_GENERAL_GROUP_2,
      BTN_GENERAL_GROUP_3, BTN_GENERAL_GROUP_4, BTN_FIRST_100};

  // Walks the list, since the ids have gaps: 12 is found, 3 is not.
  static constexpr bool isFeature(int id) {
    for (int f : kFeatures)
      if (f == id) return true;
    return false;
  }
};

/// Feature states, and the highlight states of the buttons.
struct UnlockState {
  // Zero must stay the locked state, since a key missing from the record reads as 0.
  static constexpr int LOCK = 0;
  static constexpr int JUST_UNLOCK = 1;
  static constexpr int UNLOCK = 2;

  // Starts at 1 so that 0 can mean a missing key; 1 and 2 therefore mean something else here than
  // for a feature.
  static constexpr int NO_CLICK = 1;
  static constexpr int ENABLE_CLICK = 2;
  static constexpr int CLICKED = 3;
};

}  // namespace tarvek
