/*
 * Puts a card in the hand from the heap or the cemetery. A cemetery card first flies to the heap
 * in rebirthOpening and then goes through heapToHand like a drawn card, so both routes end in the
 * same modifyLocation and the zone is not changed in between.
 */
#include "module/fight/player/battle/soldier/cardMoveStrategy/HandMoveStrategy.h"

#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/constant/LocationType.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"

namespace tarvek {

void HandMoveStrategy::move(Callback callback) {
  const std::string from = card->location();
  if (from == LocationType::HEAP) return heapToHand(std::move(callback));
  if (from == LocationType::DIE)
    return rebirthOpening("dieToHandRtc", _dieToHandMoveDuration,
                          [this, callback] { heapToHand(callback); });
  refuse();
}

void HandMoveStrategy::heapToHand(Callback callback) {
  List* hand = container()->handList;
  if (!hand) return modifyLocation(callback);
  auto r = container()->getHandItemUI();
  r->setAlpha(0);
  container()->render(*r, card->data);
  battlefield()->addDisplayerObject(hand, {-r->width(), 0}, r);
  const int m = hand->numChildren();
  // m is the slot after the present cards: with a width of 80, a scaled gap of 5 and 4 children,
  // the card flies to 85 * 4 = 340.
  const rt::Point t = battlefield()->transformPoint(hand, {(r->width() + hand->columnSpace * sx) * m, 0});
  fly("heapToHandRtc", r, duration(_heapToHandMoveDuration), {{"x", t.x}, {"y", t.y}, {"alpha", 1}}, rt::Ease::Linear,
      [this, r, hand, callback] {
        card->displayObject = r;
        hand->array.push(cardValue());
        hand->addChild(r);
        modifyLocation(callback);
      });
}

}  // namespace tarvek
