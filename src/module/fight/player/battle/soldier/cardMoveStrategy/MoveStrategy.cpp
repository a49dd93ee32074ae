/*
 * Holds the steps the card moves share: placing displayers, requesting effects, running recorded
 * tweens and closing a move. A derived move checks the source zone, fetches its effects, lets fly,
 * scaleSoul or rebirthOpening carry the show, and calls modifyLocation last, so the stored zone
 * changes only once the card has landed. Tween completions go through the battlefield's safe
 * wrapper, and the tweens carry alive_ as their owner.
 */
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
// Within the 512 × 512 holder this is the middle across and 16 below the middle down.
const rt::Point kSoulPivot{256, 272};
}  // namespace

// Null or already detached objects are passed over, so clean-up steps can call it without a test.
void MoveStrategy::takeOff(const rt::DisplayObjectPtr& d) {
  if (d && d->parent()) d->parent()->removeChild(d.get());
}

kadu::DisplayerPtr MoveStrategy::scaledDisplayer() {
  auto d = std::make_shared<kadu::Displayer>();
  ScaleUtil::scale(*d);
  return d;
}

MoveStrategy::MoveStrategy(Card* c, std::string zone) : card(c), location(std::move(zone)) {}

void MoveStrategy::move(Callback) { throw orvel::UnsupportedOperationException(); }

void MoveStrategy::refuse() { throw orvel::IllegalStateException(); }

Battlefield* MoveStrategy::battlefield() const { return card->battlefield(); }
CardContainer* MoveStrategy::container() const { return card->cardContainer; }
BattleUI* MoveStrategy::ui() const { return battlefield()->battleUI; }
double MoveStrategy::duration(double base) const { return battlefield()->duration(base); }
std::function<void()> MoveStrategy::safe(std::function<void()> step) const { return battlefield()->safe(std::move(step)); }
// Looked up by id at each call. Moves push this value into a row's array and pass it again to
// removeFromArray, so both should come from here.
rt::Value MoveStrategy::cardValue() const { return rt::Value(container()->cardRef(card->id)); }

// The zone is set before reset and the callback, so both run with the new zone in place. An empty
// callback is allowed.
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

// The extra node lets two tweens run at once: fly moves the holder while scaleSoul changes the
// soul's scale and position inside it. The fill has alpha 0, so it gives the holder its size
// without showing.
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
    // f is the new scale over the old one, and the distance to the pivot changes by it; an old
    // scale of 0 counts as 1. From x 0 and scale sx, factor 0.1 gives f = 0.1 and x = 256 - 25.6 =
    // 230.4. The ratio of the x scale serves for y too.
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

// Centres art of an unscaled width on width, cutting fractions towards zero. At scale 1, art of
// 552 on 200 gives (200 - 552) / 2 = -176 on the right and (200 - 552 + 80) / 2 = -136 on the
// left, so the 80 shifts it by 40.
double MoveStrategy::directionOffset(double width, double art) const {
  const std::string& dir = container()->data.direction;
  if (dir == DirectionType::左) return std::trunc((width - art * sx + 80) / 2);
  if (dir == DirectionType::右) return std::trunc((width - art * sx) / 2);
  refuse();
}

// A hand renderer is built hidden at diePoint, appears at frame 10 of the effect and from frame 15
// flies to heapPoint, fading out. done runs when it lands, not when the effect ends, and must not
// be empty, as it is called without a test.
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

// slot is held by reference until the answer arrives, so it must outlive the request: callers keep
// it in a shared object owned by the join's callback, and the join is captured here. A null
// animation still counts and leaves slot null.
void MoveStrategy::fetchInto(const std::string& path, const kadu::DisplayerPtr& displayer,
                             std::shared_ptr<kadu::Animation>& slot, const std::shared_ptr<MulitCallback>& join) {
  ui()->getAnimation(path,
                     battlefield()->safe1<std::shared_ptr<kadu::Animation>>([=, this, &slot](auto a) {
                       // Filled before the trigger, since the last trigger starts the show that
                       // reads it.
                       slot = a;
                       if (a) {
                         a->imageOutput().addDisplayer(displayer);
                         recordAnimation(path, a);
                       }
                       join->trigger();
                     }),
                     true);
}

}  // namespace tarvek
