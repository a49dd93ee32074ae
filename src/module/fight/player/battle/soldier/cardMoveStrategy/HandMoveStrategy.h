#pragma once
#include "module/fight/player/battle/soldier/cardMoveStrategy/MoveStrategy.h"

namespace tarvek {

/// To the hand: from the draw pile, from the cemetery; a camp without a hand row only changes zone.
class HandMoveStrategy : public MoveStrategy {
public:
  explicit HandMoveStrategy(Card* c) : MoveStrategy(c, "hand") {}
  void move(Callback callback) override;
  void heapToHand(Callback callback);
  double _heapToHandMoveDuration = 0.3;
  double _dieToHandMoveDuration = 0.5;
};

}  // namespace tarvek
