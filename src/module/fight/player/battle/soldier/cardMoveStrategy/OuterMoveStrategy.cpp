/*
 * Refuses each move with the base's exception and never runs the callback.
 */
#include "module/fight/player/battle/soldier/cardMoveStrategy/OuterMoveStrategy.h"

namespace tarvek {

void OuterMoveStrategy::move(Callback) { refuse(); }

}  // namespace tarvek
