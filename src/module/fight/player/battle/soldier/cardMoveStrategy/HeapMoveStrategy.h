#pragma once
#include "module/fight/player/battle/soldier/cardMoveStrategy/MoveStrategy.h"

namespace tarvek {

/// To the draw pile: first placement, from the field, from the cemetery.
class HeapMoveStrategy : public MoveStrategy {
public:
  explicit HeapMoveStrategy(Card* c) : MoveStrategy(c, "heap") {}
  void move(Callback callback) override;
  double _fightToHeapMoveDuration = 1;
  double _dieToHeapMoveDuration = 0.5;

private:
  void fightToHeap(Callback callback);
};

}  // namespace tarvek
