#pragma once
#include "module/fight/player/battle/soldier/cardMoveStrategy/MoveStrategy.h"

namespace tarvek {

/// Named by the zones, but no card moves there: every move is refused.
class OuterMoveStrategy : public MoveStrategy {
public:
  explicit OuterMoveStrategy(Card* c) : MoveStrategy(c, "outer") {}
  void move(Callback callback) override;
};

}  // namespace tarvek
