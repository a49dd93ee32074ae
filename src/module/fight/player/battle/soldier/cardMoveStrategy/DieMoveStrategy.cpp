/*
 * Plays the death of a card on the field and moves it to the cemetery. Two effects are requested,
 * and a join of two starts the show once both requests have answered, with or without an
 * animation. The death effect plays over the card while it fades, and near the effect's end a
 * shrinking soul flies to the camp's diePoint. Only the soul's landing takes the card out of the
 * field array and hands over to modifyLocation.
 */
#include "module/fight/player/battle/soldier/cardMoveStrategy/DieMoveStrategy.h"

#include <cmath>

#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/constant/LocationType.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"

namespace tarvek {

void DieMoveStrategy::move(Callback callback) {
  if (card->location() != LocationType::FIGHT || !card->displayObject) refuse();
  auto own = card->displayObject;
  auto d2 = scaledDisplayer();
  auto d3 = scaledDisplayer();
  struct Got {
    std::shared_ptr<kadu::Animation> soul, die;
  };
  // Shared, because fetchInto writes into it later by reference; the join's callback keeps it
  // alive until then.
  auto got = std::make_shared<Got>();
  auto both = std::make_shared<MulitCallback>(safe([=, this] {
    const CampPoints& p = container()->data;
    const double w = own->width(), hc = own->height();
    battlefield()->addDisplayerObject(own.get(), {directionOffset(w, 1009), std::trunc((hc - 537 * sy) / 2)}, d3);
    auto holder = soulHolder(d2);
    battlefield()->addDisplayerObject(own.get(), {directionOffset(w, 552), std::trunc((hc - 539 * sy) / 2)}, holder);
    const rt::Point t{(p.diePoint.x - 256) * sx, (p.diePoint.y - 256) * sy};
    auto soul = got->soul, die = got->die;
    if (soul) soul->loopPlay(0);
    auto arrive = [=, this] {
      takeOff(holder);
      if (soul) soul->stop();
      takeOff(d3);
      // Matched by id; the loop has to stop right after the erase, which invalidates the iterator.
      if (auto a = container()->fightList->array.asArray()) {
        for (auto it = a->dense.begin(); it != a->dense.end(); ++it) {
          auto c = it->as<Card>();
          if (c && c->id == card->id) {
            a->dense.erase(it);
            break;
          }
        }
      }
      if (soul) soul->imageOutput().clearDisplayers();
      if (die) die->imageOutput().clearDisplayers();
      if (auto cemetery = battlefield()->cemetery) cemetery->loopPlay(1);
      modifyLocation(callback);
    };
    // The soul leaves 10 frames before the death effect ends: 40 frames give 30, while 6 frames or
    // no effect give 0.
    const int at = die ? std::max(0, die->totalFrames() - 10) : 0;
    EffectSteps::play(die,
                      {{at, safe([=, this] {
                          // The control point keeps the start x and takes the target y, so the
                          // soul sets off vertically and then bends sideways.
                          fly("soulTc_Bezier", holder, duration(_fightToDieMoveDuration), {{"x", t.x}, {"y", t.y}},
                              rt::Ease::QuadOut, arrive, rt::Point{holder->x(), t.y});
                          scaleSoul("soulTc_Scale_Min", d2, 0.1, duration(_fightToDieMoveDuration));
                        })}},
                      {});
    fly("cardTc", own, duration(_fightToDieMoveDuration), {{"alpha", 0}}, rt::Ease::Linear, {});
  }), 2);
  fetchInto(AnimationType::灵魂(), d2, got->soul, both);
  fetchInto(AnimationType::死亡(), d3, got->die, both);
}

}  // namespace tarvek
