#pragma once
#include <memory>

namespace tarvek {

class Battlefield;
class Hero;
class CardContainer;
class RuneContainer;
class Beauty;

/// One side of the battle: its hero, cards, runes and beauty. Camp 1 is the own (left) side.
class Camp {
public:
  Camp(Battlefield* battlefield, int index);
  ~Camp();

  /// The other side.
  Camp* other() const;

  Battlefield* battlefield;
  int index;
  std::unique_ptr<Hero> hero;
  std::unique_ptr<CardContainer> cardContainer;
  std::unique_ptr<RuneContainer> runeContainer;
  std::unique_ptr<Beauty> beauty;
};

}  // namespace tarvek
