/*
 * Builds one side's hero, cards, runes and beauty, each handed this camp, and finds the opposite
 * side through the battlefield that holds both.
 */
#include "module/fight/player/battle/Camp.h"

#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/RuneContainer.h"
#include "module/fight/player/battle/soldier/Beauty.h"
#include "module/fight/player/battle/soldier/Hero.h"

namespace tarvek {

Camp::Camp(Battlefield* bf, int i) : battlefield(bf), index(i) {
  hero = std::make_unique<Hero>(this);
  cardContainer = std::make_unique<CardContainer>(this);
  runeContainer = std::make_unique<RuneContainer>(this);
  beauty = std::make_unique<Beauty>(this);
}

Camp::~Camp() = default;

// Index 1 gives camp2 and any other index gives camp1; the battlefield keeps ownership of the
// returned camp.
Camp* Camp::other() const { return index == 1 ? battlefield->camp2.get() : battlefield->camp1.get(); }

}  // namespace tarvek
