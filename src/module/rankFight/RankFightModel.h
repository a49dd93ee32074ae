#pragma once
// The arena's queries over the stores: the names to ask rows for, the rank rows with their merit, the
// exchange offers, the chances, the prices and the cool-down. Only the split between the two name lists is
// kept.
#include <cstdint>
#include <string>
#include <vector>

#include "module/rankFight/RankFightVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class RankFightData;

class RankFightModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The stored top names followed by the challenge names; keeps the top list's length as the split.
  rt::Value getNameList();
  int32_t splitIndex() const { return splitIndex_; }
  /// The page's rows: the top rows, the divider, the challenge rows. Each name gives the row the role store
  /// holds for it; a name without one is left out.
  std::vector<RankFightItemVoPtr> getRankList() const;
  /// The offers of the arena among the currency exchange rows, in their order.
  std::vector<RankFightAwardItemVoPtr> getAwardList() const;
  RankFightVoPtr getRankVo() const;

  /// Merit every ten minutes at the rank: the highest reward entry whose rank it reaches and that grants merit.
  int32_t getBattleAchievement(int32_t rank) const;
  /// Seconds of fail cool-down left by the server clock.
  int32_t getCdTime() const;
  /// The next purchase's price {term, amount}; undefined when the tiers give none.
  rt::Value getBuyCost() const;
  int32_t getClearCdCost() const;
  int32_t getLeftTimes() const;
  /// The player's battle merit.
  int32_t getAccumulate() const;
  int32_t getBoughtTimes() const;
  int32_t getFreeTimes() const;
  int32_t getChallengeUnit() const;
  std::string getConstruction() const;
  /// The merit the last battle result granted; -1 when it names none.
  int32_t getResultMerit() const;
  /// The first visible line that puts the row above the player's own on top; -1 without an own row.
  static int32_t ownPageIndex(const std::vector<RankFightItemVoPtr>& rows, int32_t rowsInView);

private:
  RankFightData* store() const;
  RankFightItemVoPtr rowOf(const std::string& name, int32_t index, bool top, const std::string& hero) const;

  int32_t splitIndex_ = 0;
};

}  // namespace tarvek
