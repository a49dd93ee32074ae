/*
 * Holds the game's stores as plain members and offers them in two ways: by their own type through
 * the public members, and uniformly as SubData pointers through all(). registerInto() walks the
 * array from all() and passes each pointer to the registry. The stores are built and destroyed
 * with this object, so a pointer taken from it must not be used after it is gone.
 */
#pragma once
// The 37 stores of the game and the order in which the game world registers them.
#include <array>

#include "data/AcePackData.h"
#include "data/AchievementData.h"
#include "data/AlertData.h"
#include "data/ArmyBattleData.h"
#include "data/ArmyGroupData.h"
#include "data/BaseValueData.h"
#include "data/BeautyData.h"
#include "data/CardData.h"
#include "data/CardEvolutionData.h"
#include "data/CardGroupData.h"
#include "data/ConfigData.h"
#include "data/DevilData.h"
#include "data/FightData.h"
#include "data/FightRecordData.h"
#include "data/FriendData.h"
#include "data/HandbookData.h"
#include "data/HeroData.h"
#include "data/LearnFightData.h"
#include "data/LuckyTableData.h"
#include "data/MagicDebrisData.h"
#include "data/MagicTowerData.h"
#include "data/MailData.h"
#include "data/MapData.h"
#include "data/ModelData.h"
#include "data/NewsData.h"
#include "data/NoticeData.h"
#include "data/PlayerData.h"
#include "data/RankFightData.h"
#include "data/RobberData.h"
#include "data/RoleData.h"
#include "data/RuneData.h"
#include "data/ShopData.h"
#include "data/SkillData.h"
#include "data/StrengthSellData.h"
#include "data/TempleData.h"
#include "data/TimeData.h"
#include "data/VipData.h"
#include "orvel/core/interfaces/IData.h"

namespace tarvek {

/// Owns one instance of every store; they live as long as this object.
class Stores {
public:
  // Size of the array that all() returns. Adding or removing a store means changing this number,
  // the members below and the list in all() together.
  static constexpr size_t COUNT = 37;

  Stores() = default;
  // A copy would be a second set of stores, while pointers already handed out still refer to the
  // first. Deleting the copy operations also suppresses the implicit moves, so the stores keep
  // their addresses.
  Stores(const Stores&) = delete;
  Stores& operator=(const Stores&) = delete;

  /// Every store, in registration order.
  std::array<SubData*, COUNT> all();
  /// Registers every store with the registry, in registration order.
  void registerInto(orvel::IData& data);

  // Members are constructed in the order declared here and destroyed in reverse. Registration
  // follows the list in all() instead; the two orders match now, but reordering the members alone
  // does not change the registration.
  PlayerData playerData;
  CardData cardData;
  CardGroupData cardGroupData;
  RuneData runeData;
  ModelData modelData;
  HeroData heroData;
  ShopData shopData;
  FriendData friendData;
  BaseValueData baseValueData;
  CardEvolutionData cardEvolutionData;
  TempleData templeData;
  MailData mailData;
  MapData mapData;
  MagicTowerData magicTowerData;
  SkillData skillData;
  HandbookData handbookData;
  ConfigData configData;
  AlertData alertData;
  StrengthSellData strengthSellData;
  BeautyData beautyData;
  FightData fightData;
  RankFightData rankFightData;
  RoleData roleData;
  NewsData newsData;
  RobberData robberData;
  TimeData timeData;
  DevilData devilData;
  LearnFightData learnFightData;
  FightRecordData fightRecordData;
  ArmyGroupData armyGroupData;
  NoticeData noticeData;
  AchievementData achievementData;
  ArmyBattleData armyBattleData;
  MagicDebrisData magicDebrisData;
  LuckyTableData luckyTableData;
  VipData vipData;
  AcePackData acePackData;
};

}  // namespace tarvek
