/*
 * Keeps the deck replies and flattens the contents of all decks into two sets, so asking whether a
 * card or rune is placed needs no walk through the decks.
 */
#include "data/CardGroupData.h"

#include "core/GameCommand.h"

namespace tarvek {

namespace {
// Empty cells hold 0 or nothing.
void addPlaced(IntSet& into, const rt::Value& cells) {
  // Cells [12, 0, 15] add 12 and 15 only.
  for (int32_t id : store::arrayToDictionary<int32_t>(cells))
    if (id != 0) into.insert(id);
}
}  // namespace

void CardGroupData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::TROOP_CONFIG_INFO:
      troopConfigInfo = store::recordOf(c);
      priorityCardCount_ = store::positionTable(troopConfigInfo.get("maxPriorityCardCount"));
      break;
    case GameCommand::TROOP_GET_INFO: {
      troopGetInfo = store::recordOf(c);
      // Cleared first because addPlaced only inserts; a card removed from its last deck would
      // otherwise still count as placed.
      cardsInGroups_.clear();
      runesInGroups_.clear();
      rt::Value groups = troopGetInfo.get("groups");
      const size_t n = groups.length();
      for (size_t i = 0; i < n; ++i) {
        addPlaced(cardsInGroups_, groups.at(i).get("cards"));
        addPlaced(runesInGroups_, groups.at(i).get("runes"));
      }
      break;
    }
    default: break;
  }
}

}  // namespace tarvek
