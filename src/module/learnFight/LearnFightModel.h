#pragma once
// Sparring's queries over the stores: the opponent rows, the chances and their price, the refresh
// cool-down, the points, and the exchange's cards and packs with the snapshots of their locks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/learnFight/LearnFightIntegralItemVo.h"
#include "module/learnFight/LearnFightItemVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class LearnFightData;

class LearnFightModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The names of the last draw, for their role rows.
  rt::Value getNames() const;
  /// A row per drawn name that has a role row, in the draw's order.
  std::vector<LearnFightItemVoPtr> getList() const;
  int32_t getLeftTimes() const;
  int32_t getFreeTimes() const;
  int32_t getBuyCount() const;
  /// The next chance's price {term, amount}; undefined when the tiers give none.
  rt::Value getCost() const;
  /// Seconds until the next free refresh, 0 when it is due.
  int32_t getLeftTime() const;
  int32_t getIntegral() const;
  std::string getConstruction() const;
  /// The points the last battle result granted; -1 when it names none.
  int32_t getResultPoints() const;

  /// The card items and the pack items, in configuration order. A card entry without a card is left out.
  LearnFightIntegralList getIntegralList() const;
  LearnFightIntegralList getIntegralUpList() const;
  void shot(const LearnFightIntegralList& list) { cards_ = locks(list); }
  void shotUp(const LearnFightIntegralList& list) { packs_ = locks(list); }
  /// The first item unlocked now that was locked in the snapshot; -1 when none.
  int32_t getJustUnlock(const LearnFightIntegralList& list) const { return justUnlocked(list, cards_); }
  int32_t getUpJustUnlock(const LearnFightIntegralList& list) const { return justUnlocked(list, packs_); }

private:
  using Locks = std::map<int32_t, bool>;
  LearnFightData* store() const;
  LearnFightIntegralItemVoPtr itemOf(const rt::Value& entry) const;
  /// The exchange configuration's packs, or its cards, in order.
  std::vector<rt::Value> exchangeEntries(bool packages) const;
  static Locks locks(const LearnFightIntegralList& list);
  static int32_t justUnlocked(const LearnFightIntegralList& list, const Locks& snapshot);

  Locks cards_, packs_;
};

}  // namespace tarvek
