#pragma once
#include "module/fight/player/battle/soldier/cardMoveStrategy/MoveStrategy.h"

namespace tarvek {

/// From the field to the cemetery, as a soul.
class DieMoveStrategy : public MoveStrategy {
public:
  explicit DieMoveStrategy(Card* c) : MoveStrategy(c, "die") {}
  void move(Callback callback) override;
  double _fightToDieMoveDuration = 1.1;
};

}  // namespace tarvek
