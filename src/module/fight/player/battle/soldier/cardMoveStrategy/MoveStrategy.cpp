#include "module/fight/player/battle/soldier/cardMoveStrategy/MoveStrategy.h"

#include <cmath>

#include "GlobalData.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/constant/DirectionType.h"
#include "module/fight/player/battle/constant/LocationType.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "module/fight/player/battle/util/TweenCall.h"
#include "orvel/exception/IllegalStateException.h"
#include "orvel/exception/UnsupportedOperationException.h"
#include "runtime/tween/Tween.h"

namespace tarvek {

namespace {

constexpr double sx = GlobalData::winScaleX, sy = GlobalData::winScaleY;
const rt::Point kSoulPivot{256, 272};

void takeOff(const rt::DisplayObjectPtr& d) {
  if (d && d->parent()) d->parent()->removeChild(d.get());
}

kadu::DisplayerPtr scaledDisplayer() {
  auto d = std::make_shared<kadu::Displayer>();
  ScaleUtil::scale(*d);
  return d;
}

}  // namespace

MoveStrategy::MoveStrategy(Card* c, std::string zone) : card(c), location(std::move(zone)) {}

void MoveStrategy::move(Callback) { throw orvel::UnsupportedOperationException(); }

void MoveStrategy::refuse() { throw orvel::IllegalStateException(); }

Battlefield* MoveStrategy::battlefield() const { return card->battlefield(); }
CardContainer* MoveStrategy::container() const { return card->cardContainer; }
BattleUI* MoveStrategy::ui() const { return battlefield()->battleUI; }
double MoveStrategy::duration(double base) const { return battlefield()->duration(base); }
std::function<void()> MoveStrategy::safe(std::function<void()> step) const { return battlefield()->safe(std::move(step)); }
rt::Value MoveStrategy::cardValue() const { return rt::Value(container()->cardRef(card->id)); }

void MoveStrategy::modifyLocation(const Callback& callback) {
  card->data.set("location", location);
  card->reset();
  if (callback) callback();
}

void MoveStrategy::fly(const std::string& key, const rt::DisplayObjectPtr& object, double seconds,
                       std::vector<std::pair<std::string, double>> to, rt::Ease ease, Callback done,
                       std::optional<rt::Point> control) {
  rt::TweenVars vars;
  vars.to = std::move(to);
  vars.bezierControl = control;
  vars.ease = ease;
  vars.owner = alive_;
  vars.onComplete = tweenCall(safe(std::move(done)));
  recordTween(key, rt::Tween::to(rt::tweenTarget(object), seconds, std::move(vars)));
}

std::shared_ptr<rt::Sprite> MoveStrategy::soulHolder(const kadu::DisplayerPtr& soul) {
  auto holder = std::make_shared<rt::Sprite>();
  holder->graphics().beginFill(0x000000, 0);
  holder->graphics().drawRect(0, 0, 512, 512);
  holder->graphics().endFill();
  holder->addChild(soul);
  return holder;
}

void MoveStrategy::scaleSoul(const std::string& key, const kadu::DisplayerPtr& soul, double factor, double seconds,
                             Callback done) {
  if (seconds <= 0) {
    // About the pivot, at once: the point stays where it is while the node scales.
    const double from = soul->scaleX();
    const double f = factor * sx / (from != 0 ? from : 1);
    soul->setX(kSoulPivot.x + (soul->x() - kSoulPivot.x) * f);
    soul->setY(kSoulPivot.y + (soul->y() - kSoulPivot.y) * f);
    soul->setScaleX(factor * sx);
    soul->setScaleY(factor * sy);
    if (done) done();
    return;
  }
  rt::TweenVars vars;
  vars.to = {{"scaleX", factor * sx}, {"scaleY", factor * sy}};
  vars.pivot = kSoulPivot;
  vars.owner = alive_;
  vars.onComplete = tweenCall(safe(std::move(done)));
  recordTween(key, rt::Tween::to(rt::tweenTarget(soul), seconds, std::move(vars)));
}

double MoveStrategy::directionOffset(double width, double art) const {
  const std::string& dir = container()->data.direction;
  if (dir == DirectionType::左) return std::trunc((width - art * sx + 80) / 2);
  if (dir == DirectionType::右) return std::trunc((width - art * sx) / 2);
  refuse();
}

void MoveStrategy::rebirthOpening(const std::string& key, double baseSeconds, Callback done) {
  const CampPoints& p = container()->data;
  auto d = scaledDisplayer();
  battlefield()->addDisplayerObject(nullptr, {(p.diePoint.x - 128) * sx, (p.diePoint.y - 105.5) * sy}, d);
  ui()->getAnimation(
      AnimationType::复活(),
      battlefield()->safe1<std::shared_ptr<kadu::Animation>>([=, this](std::shared_ptr<kadu::Animation> rebirth) {
        if (rebirth) {
          rebirth->imageOutput().addDisplayer(d);
          recordAnimation(AnimationType::复活(), rebirth);
        }
        auto r = container()->getHandItemUI();
        container()->render(*r, card->data);
        r->setVisible(false);
        battlefield()->addDisplayerObject(
            nullptr, {p.diePoint.x * sx - r->width() / 2, (p.diePoint.y + 30) * sy - r->height() / 2}, r);
        const rt::Point t{p.heapPoint.x * sx - r->width() / 2, (p.heapPoint.y + 30) * sy - r->height() / 2};
        EffectSteps::play(rebirth,
                          {{10, safe([r] { r->setVisible(true); })},
                           {15, safe([=, this] {
                              fly(key, r, duration(baseSeconds), {{"x", t.x}, {"y", t.y}, {"alpha", 0}},
                                  rt::Ease::Linear, [r, done] {
                                    takeOff(r);
                                    done();
                                  });
                            })}},
                          [rebirth, d] {
                            takeOff(d);
                            if (rebirth) rebirth->imageOutput().clearDisplayers();
                          });
      }),
      true);
}

void MoveStrategy::fetchInto(const std::string& path, const kadu::DisplayerPtr& displayer,
                             std::shared_ptr<kadu::Animation>& slot, const std::shared_ptr<MulitCallback>& join) {
  ui()->getAnimation(path,
                     battlefield()->safe1<std::shared_ptr<kadu::Animation>>([=, this, &slot](auto a) {
                       slot = a;
                       if (a) {
                         a->imageOutput().addDisplayer(displayer);
                         recordAnimation(path, a);
                       }
                       join->trigger();
                     }),
                     true);
}

// ---- heap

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
  const rt::Point t{p.heapPoint.x * sx - r->width() / 2, (p.heapPoint.y + 30) * sy - r->height() / 2};
  own->setVisible(false);
  const rt::Point c{t.x, battlefield()->transformPoint(own.get(), {0, 0}).y};
  fly("fightToHeapRtc", r, duration(_fightToHeapMoveDuration), {{"x", t.x}, {"y", t.y}, {"alpha", 0.1}},
      rt::Ease::QuadOut,
      [this, r, callback] {
        takeOff(r);
        CardContainer::removeFromArray(container()->fightList->array, cardValue());
        modifyLocation(callback);
      },
      c);
}

// ---- hand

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
  const rt::Point t = battlefield()->transformPoint(hand, {(r->width() + hand->columnSpace * sx) * m, 0});
  fly("heapToHandRtc", r, duration(_heapToHandMoveDuration), {{"x", t.x}, {"y", t.y}, {"alpha", 1}}, rt::Ease::Linear,
      [this, r, hand, callback] {
        card->displayObject = r;
        hand->array.push(cardValue());
        hand->addChild(r);
        modifyLocation(callback);
      });
}

// ---- fight

int FightMoveStrategy::rowCount() const { return container()->fightList->numChildren(); }

double FightMoveStrategy::itemHeight() const { return container()->getFightItemUI()->height(); }

double FightMoveStrategy::spacing() const { return container()->fightList->rowSpace * sy; }

void FightMoveStrategy::move(Callback callback) {
  const std::string from = card->location();
  if (from == LocationType::HAND) return handToFight(std::move(callback));
  if (from == LocationType::DIE) return dieToFight(std::move(callback));
  refuse();
}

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
          auto join = std::make_shared<MulitCallback>(callback, 2);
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
    scaleSoul("soulTc_Scale", d2, 0.1, 0);
    struct Got {
      std::shared_ptr<kadu::Animation> rebirth, soul;
    };
    auto got = std::make_shared<Got>();
    auto both = std::make_shared<MulitCallback>(safe([=, this] {
      ScrollableList* f = container()->fightList;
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

// ---- die

void DieMoveStrategy::move(Callback callback) {
  if (card->location() != LocationType::FIGHT || !card->displayObject) refuse();
  auto own = card->displayObject;
  auto d2 = scaledDisplayer();
  auto d3 = scaledDisplayer();
  struct Got {
    std::shared_ptr<kadu::Animation> soul, die;
  };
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
    const int at = die ? std::max(0, die->totalFrames() - 10) : 0;
    EffectSteps::play(die,
                      {{at, safe([=, this] {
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

// ---- outer

void OuterMoveStrategy::move(Callback) { refuse(); }

}  // namespace tarvek
