/*
 * Sends a card to the heap. A card with no zone yet is only marked, one from the field flies there
 * as a fading copy, and one from the cemetery goes through rebirthOpening; each accepted route
 * ends in modifyLocation.
 */
#include "module/fight/player/battle/soldier/cardMoveStrategy/HeapMoveStrategy.h"

#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/constant/LocationType.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"

namespace tarvek {

void HeapMoveStrategy::move(Callback callback) {
  const std::string from = card->location();
  if (from.empty()) return modifyLocation(callback);
  if (from == LocationType::FIGHT) return fightToHeap(std::move(callback));
  if (from == LocationType::DIE)
    return rebirthOpening("dieToHeapRtc", _dieToHeapMoveDuration, [this, callback] { modifyLocation(callback); });
  refuse();
}

void HeapMoveStrategy::fightToHeap(Callback callback) {
  auto own = card->displayObject;
  if (!own) refuse();
  const CampPoints& p = container()->data;
  auto r = container()->getFightItemUI();
  container()->render(*r, card->data);
  battlefield()->addDisplayerObject(own.get(), {0, 0}, r);
  // Centres the copy on heapPoint lowered by 30: an x of 100 at scale 1 with a width of 80 gives
  // 100 - 40 = 60.
  const rt::Point t{p.heapPoint.x * sx - r->width() / 2, (p.heapPoint.y + 30) * sy - r->height() / 2};
  own->setVisible(false);
  // Target x with the start y, so the copy leaves sideways and bends towards the heap.
  const rt::Point c{t.x, battlefield()->transformPoint(own.get(), {0, 0}).y};
  fly("fightToHeapRtc", r, duration(_fightToHeapMoveDuration), {{"x", t.x}, {"y", t.y}, {"alpha", 0.1}},
      rt::Ease::QuadOut,
      [this, r, callback] {
        takeOff(r);
        // The field array keeps the card until the copy has landed.
        CardContainer::removeFromArray(container()->fightList->array, cardValue());
        modifyLocation(callback);
      },
      c);
}

}  // namespace tarvek
