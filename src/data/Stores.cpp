/*
 * Lists the stores in registration order and hands them to the registry one by one.
 */
#include "data/Stores.h"

namespace tarvek {

// The entries must match COUNT: too many fail to compile, too few leave null pointers at the end,
// which registerInto would pass on.
std::array<SubData*, Stores::COUNT> Stores::all() {
  return {&playerData,       &cardData,        &cardGroupData,  &runeData,          &modelData,       &heroData,
          &shopData,         &friendData,      &baseValueData,  &cardEvolutionData, &templeData,      &mailData,
          &mapData,          &magicTowerData,  &skillData,      &handbookData,      &configData,      &alertData,
          &strengthSellData, &beautyData,      &fightData,      &rankFightData,     &roleData,        &newsData,
          &robberData,       &timeData,        &devilData,      &learnFightData,    &fightRecordData, &armyGroupData,
          &noticeData,       &achievementData, &armyBattleData, &magicDebrisData,   &luckyTableData,  &vipData,
          &acePackData};
}

void Stores::registerInto(orvel::IData& data) {
  // Passes pointers to members of this object, valid only while it lives.
  for (SubData* store : all()) data.addSubData(store);
}

}  // namespace tarvek
