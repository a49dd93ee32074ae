#pragma once
#include "module/fight/player/battle/soldier/cardMoveStrategy/MoveStrategy.h"

namespace tarvek {

/// To the field: from the hand through the enter-field effect, from the cemetery as a soul.
class FightMoveStrategy : public MoveStrategy {
public:
  explicit FightMoveStrategy(Card* c) : MoveStrategy(c, "fight") {}
  void move(Callback callback) override;
  double _handToFightMoveDuration = 0.4;
  double _dieToFightMoveDuration = 1.1;

private:
  void locate(Callback then);
  void handToFight(Callback callback);
  void dieToFight(Callback callback);
  void moveHand();
  void moveFight(Callback done);
  /// Its field row's display children now, and the height and spacing of a fresh field renderer.
  int rowCount() const;
  double itemHeight() const;
  double spacing() const;
};

}  // namespace tarvek
