#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The decks: opening rules, the player's decks and which cards and runes sit in any of them.
class CardGroupData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::CardGroupData")

  rt::Value troopConfigInfo;  // 400
  rt::Value troopGetInfo;     // 401: currentGroup, groups

  int32_t getCurrentGroupIndex() const { return troopGetInfo.get("currentGroup").toInt32(); }
  rt::Value getCurrentGroup() const { return troopGetInfo.get("groups")[getCurrentGroupIndex()]; }
  /// True when the card instance sits in any deck, not only the current one.
  bool getIsCardInGroup(int32_t sId) const { return cardsInGroups_.count(sId) != 0; }
  bool getIsRuneInGroup(int32_t sId) const { return runesInGroups_.count(sId) != 0; }
  int32_t getPriorityCardCount(int32_t heroLevel) const { return store::intAt(priorityCardCount_, heroLevel); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable priorityCardCount_;
  IntSet cardsInGroups_;
  IntSet runesInGroups_;
};

}  // namespace tarvek
