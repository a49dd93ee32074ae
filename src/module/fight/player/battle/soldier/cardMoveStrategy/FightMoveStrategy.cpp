/*
 * Brings a card onto the field, scrolling first so that the new last row is in view. From the
 * hand, an entry effect plays and shortly before its end a copy of the hand card rises while a
 * field renderer slides into the row. From the cemetery, a soul flies to the row and the renderer
 * appears when it lands. On both paths the landing sets displayObject, pushes the card value, adds
 * the child and then calls modifyLocation, so the row's array and children grow together.
 */
#include "module/fight/player/battle/soldier/cardMoveStrategy/FightMoveStrategy.h"

#include <cmath>

#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/constant/DirectionType.h"
#include "module/fight/player/battle/constant/LocationType.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"

namespace tarvek {

// Also the zero-based index of the row the arriving card will take, as it is no child of the list
// until it lands.
int FightMoveStrategy::rowCount() const { return container()->fightList->numChildren(); }

double FightMoveStrategy::itemHeight() const { return container()->getFightItemUI()->height(); }

double FightMoveStrategy::spacing() const { return container()->fightList->rowSpace * sy; }

void FightMoveStrategy::move(Callback callback) {
  const std::string from = card->location();
  if (from == LocationType::HAND) return handToFight(std::move(callback));
  if (from == LocationType::DIE) return dieToFight(std::move(callback));
  refuse();
}

// Makes sure there is a free row after the last one, then goes on, at once if there is room. With
// 7 children, 5 visible rows and offset 0, 0 + 5 > 7 fails, so both lists go to index 7 - 5 + 1 =
// 3, where 3 + 5 = 8 leaves one row free; the move waits for both to arrive. With 4 children
// nothing scrolls.
void FightMoveStrategy::locate(Callback then) {
  ScrollableList* f = container()->fightList;
  const int n = f->numChildren();
  if (f->offsetIndex + f->repeatY > n) return then();
  auto join = std::make_shared<MulitCallback>(then, 2);
  auto arrived = safe([join] { join->trigger(); });
  const double ratio = battlefield()->accelerateRatio;
  f->moveToIndex(n - f->repeatY + 1, arrived, ratio);
  container()->otherFightList->moveToIndex(n - f->repeatY + 1, arrived, ratio);
}

void FightMoveStrategy::handToFight(Callback callback) {
  const std::string& dir = container()->data.direction;
  if (dir != DirectionType::左 && dir != DirectionType::右) refuse();
  // moveHand reads the card's own display object, so one is required only where there is a hand
  // row.
  if (container()->handList && !card->displayObject) refuse();
  locate(safe([this, callback] {
    ui()->getAnimation(
        AnimationType::上场(),
        battlefield()->safe1<std::shared_ptr<kadu::Animation>>([this, callback](std::shared_ptr<kadu::Animation> a) {
          ScrollableList* f = container()->fightList;
          kadu::DisplayerPtr d;
          if (a) {
            recordAnimation(AnimationType::上场(), a);
            d = scaledDisplayer();
            const double h = itemHeight(), s = spacing();
            battlefield()->addDisplayerObject(f, {-130, rowCount() * (h + s) - s - 120}, d);
            a->imageOutput().addDisplayer(d);
          }
          // One count is for the field renderer's landing, one for the effect's end; the hand
          // copy's flight is not waited for.
          auto join = std::make_shared<MulitCallback>(callback, 2);
          // The cards start 5 frames before the effect ends: 30 frames give 25, while 3 frames or
          // no effect give 0.
          const int arrival = a ? std::max(0, a->totalFrames() - 5) : 0;
          EffectSteps::play(a,
                            {{arrival, safe([this, join] {
                                if (container()->handList) moveHand();
                                moveFight([join] { join->trigger(); });
                              })}},
                            safe([a, d, join] {
                              takeOff(d);
                              if (a) a->imageOutput().clearDisplayers();
                              join->trigger();
                            }));
        }),
        true);
  }));
}

// Flies a half-transparent copy up by its own height while the card itself is hidden, then drops
// the copy and takes the card out of the hand array. It needs a hand row and a display object,
// which handToFight has checked.
void FightMoveStrategy::moveHand() {
  List* hand = container()->handList;
  auto own = card->displayObject;
  auto r = container()->getHandItemUI();
  r->setAlpha(0.5);
  container()->render(*r, card->data);
  battlefield()->addDisplayerObject(hand, {own->x(), own->y()}, r);
  own->setVisible(false);
  fly("_moveHandRtc", r, duration(_handToFightMoveDuration), {{"y", r->y() - r->height()}}, rt::Ease::Linear,
      [this, r, hand] {
        takeOff(r);
        CardContainer::removeFromArray(hand->array, cardValue());
      });
}

void FightMoveStrategy::moveFight(Callback done) {
  ScrollableList* f = container()->fightList;
  auto r = container()->getFightItemUI();
  const double h = r->height(), s = spacing();
  container()->render(*r, card->data);
  const int n = rowCount();
  const bool left = container()->data.direction == DirectionType::左;
  // The left camp's card rises into the row from below, the right one's drops from above, each by
  // a quarter of the height plus the spacing. With n = 2, h = 100 and s = 10 the row is at 2 * 110
  // - 10 = 210; left starts at 330 - 10 - 75 = 245, right at 110 - 10 + 75 = 175.
  const rt::Point start{0, left ? (n + 1) * (h + s) - s - 0.75 * h : (n - 1) * (h + s) - s + 0.75 * h};
  battlefield()->addDisplayerObject(f, start, r);
  const rt::Point t = battlefield()->transformPoint(f, {0, n * (h + s) - s});
  fly("_moveFightRtc", r, duration(_handToFightMoveDuration), {{"x", t.x}, {"y", t.y}}, rt::Ease::Linear,
      [this, r, f, done] {
        card->displayObject = r;
        f->array.push(cardValue());
        f->addChild(r);
        modifyLocation(done);
      });
}

void FightMoveStrategy::dieToFight(Callback callback) {
  const std::string& dir = container()->data.direction;
  if (dir != DirectionType::左 && dir != DirectionType::右) refuse();
  locate(safe([this, callback] {
    const CampPoints& p = container()->data;
    auto d1 = scaledDisplayer();
    battlefield()->addDisplayerObject(nullptr, {(p.diePoint.x - 128) * sx, (p.diePoint.y - 105.5) * sy}, d1);
    auto d2 = scaledDisplayer();
    auto holder = soulHolder(d2);
    battlefield()->addDisplayerObject(nullptr, {(p.diePoint.x - 256) * sx, (p.diePoint.y - 256) * sy}, holder);
    // Shrunk at once, before any effect is requested, so that the soul can grow from a tenth to
    // full size on its way.
    scaleSoul("soulTc_Scale", d2, 0.1, 0);
    struct Got {
      std::shared_ptr<kadu::Animation> rebirth, soul;
    };
    auto got = std::make_shared<Got>();
    auto both = std::make_shared<MulitCallback>(safe([=, this] {
      ScrollableList* f = container()->fightList;
      // Needed now only for its size; it is rendered and added to the row when the soul lands.
      auto r = container()->getFightItemUI();
      const double h = r->height(), s = spacing();
      const double ox = directionOffset(r->width(), 552), oy = std::trunc((r->height() - 539 * sy) / 2);
      const rt::Point t = battlefield()->transformPoint(f, {ox, rowCount() * (h + s) + oy});
      auto rebirth = got->rebirth, soul = got->soul;
      auto arrive = [=, this] {
        takeOff(holder);
        if (soul) soul->stop();
        container()->render(*r, card->data);
        card->displayObject = r;
        f->array.push(cardValue());
        f->addChild(r);
        if (soul) soul->imageOutput().clearDisplayers();
        if (rebirth) rebirth->imageOutput().clearDisplayers();
        modifyLocation(callback);
      };
      EffectSteps::play(rebirth,
                        {{10, safe([soul] {
                            if (soul) soul->loopPlay(0);
                          })},
                         {15, safe([=, this] {
                            // The control point takes the target x and keeps the start y, the
                            // reverse of the death flight: sideways first, then along the column.
                            fly("soulTc_Bezier", holder, duration(_dieToFightMoveDuration), {{"x", t.x}, {"y", t.y}},
                                rt::Ease::QuadOut, arrive, rt::Point{t.x, holder->y()});
                            scaleSoul("soulTc_Scale_Max", d2, 1, duration(_dieToFightMoveDuration));
                          })}},
                        [d1] { takeOff(d1); });
    }), 2);
    fetchInto(AnimationType::复活(), d1, got->rebirth, both);
    fetchInto(AnimationType::灵魂(), d2, got->soul, both);
  }));
}

}  // namespace tarvek
