/*
 * Plays a card's actions on screen and keeps its data in step with them. Attribute changes and
 * skill use pass through locate, which scrolls the card into view before the tween or the lunge
 * begins. A skill runs from useSkill, through an optional prepare animation, to lungeAndHit, which
 * overlaps the card's own movement with hitTarget from Soldier. Moves between zones are handed to
 * one of five strategies that live as long as the card. The end of an action is reported through
 * its callback, and where two parts run side by side a MulitCallback joins them.
 */
#include "module/fight/player/battle/soldier/Card.h"

#include "GlobalData.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/constant/LocationType.h"
#include "module/fight/player/battle/constant/SoldierType.h"
#include "module/fight/player/battle/soldier/cardMoveStrategy/DieMoveStrategy.h"
#include "module/fight/player/battle/soldier/cardMoveStrategy/FightMoveStrategy.h"
#include "module/fight/player/battle/soldier/cardMoveStrategy/HandMoveStrategy.h"
#include "module/fight/player/battle/soldier/cardMoveStrategy/HeapMoveStrategy.h"
#include "module/fight/player/battle/soldier/cardMoveStrategy/OuterMoveStrategy.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "module/fight/player/battle/util/TweenCall.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/core/Trace.h"
#include "runtime/display/GlowFilter.h"
#include "ulvar/core/components/Image.h"

namespace tarvek {

namespace {

// The list is built on the first call and then shared by the lunges of every card, so changing the
// filter object would change the glow for all of them.
const std::vector<rt::FilterPtr>& lungeGlow() {
  static const std::vector<rt::FilterPtr> glow{std::make_shared<rt::GlowFilter>(0xF2F10B, 1, 64, 64, 2, 1)};
  return glow;
}

// Turns design coordinates into screen coordinates, each axis by its own factor: with winScaleX at
// 0.5, {640, 0} becomes {320, 0}.
rt::Point scaled(rt::Point p) { return {p.x * GlobalData::winScaleX, p.y * GlobalData::winScaleY}; }

}  // namespace

// The container must not be null, since its camp is read before the body runs. Each strategy
// receives this card as a bare pointer and is owned by it.
Card::Card(CardContainer* container) : Soldier(container->camp, SoldierType::CARD), cardContainer(container) {
  heapStrategy = std::make_unique<HeapMoveStrategy>(this);
  handStrategy = std::make_unique<HandMoveStrategy>(this);
  fightStrategy = std::make_unique<FightMoveStrategy>(this);
  dieStrategy = std::make_unique<DieMoveStrategy>(this);
  outerStrategy = std::make_unique<OuterMoveStrategy>(this);
}

// Defined here because the header only forward-declares MoveStrategy, and unique_ptr needs the
// complete type to delete it.
Card::~Card() = default;

void Card::init(const rt::Value& record) {
  Soldier::init(record);
  // Set after the base init has copied the record, so a location in the record does not survive in
  // data and location() gives empty text until a zone is set.
  data.set("location", nullptr);
  // A separate object from data, so later changes to hp, maxHp or at leave these values alone and
  // reset() can copy them back.
  originalData = rt::Value::object();
  if (auto o = record.asObject())
    for (const auto& [k, v] : o->members.items()) originalData.set(k, v);
}

std::string Card::location() const {
  rt::Value l = data["location"];
  return l.isString() ? l.str() : "";
}

double Card::hitMoveDuration() const { return duration(_hitMoveDuration); }

rt::Point Card::hitEffectPoint() const { return cardContainer->data.effectPoint; }

void Card::reset() {
  for (const char* k : {"hp", "maxHp", "at"}) data.set(k, originalData[k]);
}

void Card::redraw() {
  if (displayObject) cardContainer->render(*displayObject, data);
}

void Card::move(const std::string& to, Callback callback) {
  // An unknown zone name throws before any strategy has started, and the callback is then not run.
  MoveStrategy* s = nullptr;
  if (to == LocationType::HEAP) s = heapStrategy.get();
  else if (to == LocationType::HAND) s = handStrategy.get();
  else if (to == LocationType::FIGHT) s = fightStrategy.get();
  else if (to == LocationType::DIE) s = dieStrategy.get();
  else if (to == LocationType::OUTER) s = outerStrategy.get();
  else if (to == LocationType::PREPARE) return callback();
  else throw orvel::IllegalStateException();
  s->move(std::move(callback));
}

void Card::locate(Callback callback) {
  // The row can only be worked out for a card in the fight zone whose view is a child of
  // fightList; otherwise this throws before anything scrolls or calls back.
  if (location() != LocationType::FIGHT || !displayObject) throw orvel::IllegalStateException();
  ScrollableList* list = cardContainer->fightList;
  const int i = list->getChildIndex(displayObject.get());
  if (i < 0) throw orvel::IllegalStateException();
  // Picks the smallest scroll that shows the card. A card above the window becomes the first row,
  // one below it becomes the last. With repeatY 4 and offsetIndex 0, index 5 lies past 3, so row
  // is 5 - 4 + 1 = 2 and rows 2 to 5 are shown. A card already in the window calls back at once.
  int row;
  if (i < list->offsetIndex) row = i;
  else if (i > list->offsetIndex + list->repeatY - 1) row = i - list->repeatY + 1;
  else return callback();
  // The count of 2 matches the two lists below, which share the same arrived handler, so the
  // callback waits for both rows to stop.
  auto join = std::make_shared<MulitCallback>(callback, 2);
  Battlefield* bf = battlefield();
  auto arrived = bf->safe([join] { join->trigger(); });
  list->moveToIndex(row, arrived, bf->accelerateRatio);
  cardContainer->otherFightList->moveToIndex(row, arrived, bf->accelerateRatio);
}

// The amount is the new value, not a difference. hp and at run towards it in a tween, while maxHp
// jumps and calls back as soon as the card is in view.
void Card::modifyAttribute(const std::string& attribute, int amount, Callback callback) {
  const bool animated = attribute == "hp" || attribute == "at";
  // Checked outside the try block, so an unsupported name throws without being written into data.
  if (!animated && attribute != "maxHp") throw orvel::IllegalStateException();
  try {
    locate([=, this] {
      if (!animated) {
        data.set(attribute, amount);
        redraw();
        return callback();
      }
      tweenAttribute(attribute, amount, [this] { redraw(); }, callback);
    });
  } catch (const orvel::IllegalStateException&) {
    // Off the field there is nothing to show, but the card keeps the value the record gives it.
    data.set(attribute, amount);
    // Passed on so that the caller learns that nothing was shown; when locate itself refuses, the
    // callback has not run.
    throw;
  }
}

void Card::useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                    const rt::Value& rawObject) {
  Battlefield* bf = battlefield();
  // One known target from the card's own camp is enough to make this a non-attack. Unknown ids are
  // ignored, so an empty list still counts as an attack.
  bool attack = true;
  for (size_t i = 0; i < targetList.length(); ++i)
    if (Soldier* t = bf->getSoldier(targetList[i].toString()); t && t->camp == camp) attack = false;
  if (location() != LocationType::FIGHT) throw orvel::IllegalStateException();
  // Capturing by value copies the reference parameters, which is needed because this may run long
  // after useSkill has returned.
  auto goOn = bf->safe([=, this] { lungeAndHit(targetList, animation, soundEffect, callback, rawObject, attack); });
  auto ref = rawObject["prepareUseSkillAnimation"].as<AnimationRef>();
  AnimationPtr prepare = ref ? ref->animation : nullptr;
  // Without a prepare animation the lunge starts straight away, inside this call.
  if (!prepare) return goOn();
  auto d = std::make_shared<kadu::Displayer>();
  ScaleUtil::scale(*d);
  const bool own = cardContainer->data.mirrored;
  // The flip and the position belong together: a camp that is not mirrored gets flipped art placed
  // at x 640, a mirrored one gets unflipped art at x 0.
  prepare->setMirrored(!own);
  bf->addDisplayerObject(nullptr, own ? rt::Point{0, 0} : scaled({640, 0}), d);
  prepare->imageOutput().addDisplayer(d);
  EffectSteps::play(prepare, {}, bf->safe([prepare, d, goOn] {
                      // The displayer is taken off both the stage and the animation before the
                      // lunge, so the prepare art does not linger behind it or show up again on
                      // the next play.
                      if (d->parent()) d->parent()->removeChild(d.get());
                      prepare->imageOutput().clearDisplayers();
                      goOn();
                    }));
}

void Card::lungeAndHit(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                       const rt::Value& rawObject, bool attack) {
  Battlefield* bf = battlefield();
  // With the default _useSkillMoveDuration of 0.01 the base times are: out 0.01, hit started at
  // 0.004 while the card is still moving, a hold of 0.5 after arrival, and a return of 0.1. Each
  // passes through duration() separately, so changing that one field stretches the whole sequence
  // in proportion.
  locate(bf->safe([=, this] {
    auto item = displayObject;
    // Read before the out tween moves the item; the return tween aims at this point, so the card
    // ends where it stood.
    const rt::Point home{item->x(), item->y()};
    const rt::Point step = scaled(attack ? cardContainer->data.useSkillPoint_attack
                                         : cardContainer->data.useSkillPoint_unattack);
    // One trigger comes from the end of the return tween, the other from hitTarget, so the skill
    // finishes with the later of the two.
    auto join = std::make_shared<MulitCallback>(callback, 2);
    item->setFilters(lungeGlow());
    rt::TweenVars out;
    out.to = {{"x", home.x + step.x}, {"y", home.y + step.y}};
    out.ease = rt::Ease::Linear;
    out.owner = alive_;
    out.onComplete = tweenCall(bf->safe([=, this] {
      recordTween("useSkillTc4", rt::Tween::delayedCall(duration(50 * _useSkillMoveDuration),
                                                        tweenCall(bf->safe([=, this] {
                                                          // The glow goes off as the card starts back, not
                                                          // when it arrives.
                                                          item->setFilters({});
                                                          rt::TweenVars back;
                                                          back.to = {{"x", home.x}, {"y", home.y}};
                                                          back.ease = rt::Ease::Linear;
                                                          back.owner = alive_;
                                                          back.onComplete =
                                                              tweenCall(bf->safe([join] { join->trigger(); }));
                                                          recordTween("useSkillTc1",
                                                                      rt::Tween::to(rt::tweenTarget(item),
                                                                                    duration(10 * _useSkillMoveDuration),
                                                                                    std::move(back)));
                                                        })),
                                                        alive_));
    }));
    recordTween("useSkillTc2", rt::Tween::to(rt::tweenTarget(item), duration(_useSkillMoveDuration), std::move(out)));
    recordTween("useSkillTc3", rt::Tween::delayedCall(duration(0.4 * _useSkillMoveDuration),
                                                      tweenCall(bf->safe([=, this] {
                                                        if (attack && rawObject["useDaoGuang"].toBoolean()) daoGuang();
                                                        hitTarget(bf, targetList, animation,
                                                                  [join] { join->trigger(); }, soundEffect, rawObject);
                                                      })),
                                                      alive_));
  }));
}

// Has no callback, so the skill does not wait for this effect to end. The strong form is chosen
// when at has risen above the value in the record: entered with 5, a card at 7 gets it and a card
// at 5 does not.
void Card::daoGuang() {
  Battlefield* bf = battlefield();
  const bool strong = data["at"].toNumber() > data["configInfo"]["at"].toNumber();
  const bool own = cardContainer->data.mirrored;
  rt::Point at = strong ? cardContainer->data.useDaoGuang2Point : cardContainer->data.useDaoGuang1Point;
  // Added before scaled() is applied, so the shift is in design units: x 100 becomes 420 and is
  // then multiplied by winScaleX.
  if (!own) at.x += 320;
  // Holds the view the effect was requested for, even if displayObject is replaced before the
  // animation arrives.
  auto item = displayObject;
  bf->battleUI->getAnimation(
      strong ? AnimationType::强力刀光() : AnimationType::普通刀光(),
      bf->safe1<AnimationPtr>([=, this](AnimationPtr a) {
        if (!a || !item) return;
        recordAnimation("daoGuangAnimation", a);
        a->setMirrored(!own);
        auto d = std::make_shared<kadu::Displayer>();
        ScaleUtil::scale(*d);
        d->setBlendMode(strong ? rt::BlendMode::Screen : rt::BlendMode::Add);
        bf->addDisplayerObject(item.get(), scaled(at), d);
        a->imageOutput().addDisplayer(d);
        EffectSteps::play(a, {}, [a, d] {
          if (d->parent()) d->parent()->removeChild(d.get());
          a->imageOutput().clearDisplayers();
        });
      }),
      true);
}

void Card::modifySkill(int skillId, const std::string& operate, AnimationPtr animation, SoundPtr, Callback callback,
                       const rt::Value&) {
  if (operate != "add" && operate != "remove") throw orvel::IllegalStateException();
  // A skill with no animation is not an error: the step is traced and reported as done, even for a
  // card without a view.
  if (!animation) {
    rt::trace("skillConfigId: " + std::to_string(skillId) + " (no standing effect to show)");
    return callback();
  }
  if (!displayObject) throw orvel::IllegalStateException();
  // Looking up a new skill creates an empty list for it. One skill can be added several times, and
  // each add has its own displayer here.
  auto& shown = skillDisplayers[skillId];
  if (operate == "add") {
    auto d = std::make_shared<kadu::Displayer>();
    ScaleUtil::scale(*d, cardContainer->data.effectPoint);
    animation->imageOutput().addDisplayer(d);
    shown.push_back(d);
    displayObject->addChild(d);
    animation->loopPlay(1);
    recordAnimation("modifySkillAnimation_" + std::to_string(skillId), animation);
  } else if (!shown.empty()) {
    // Removes the oldest displayer first, so after two adds and one remove the second is still
    // showing.
    auto d = shown.front();
    shown.erase(shown.begin());
    animation->imageOutput().removeDisplayer(d);
    if (d->parent()) d->parent()->removeChild(d.get());
    // One animation can feed several displayers, so it is stopped only when the last one is gone.
    if (animation->imageOutput().displayerSize() == 0) animation->stop();
  } else {
    rt::trace("battle: card " + id + " shows no standing effect of skill " + std::to_string(skillId) + " to remove");
  }
  callback();
}

void Card::counterSuppress(Callback callback, const rt::Value&) {
  Battlefield* bf = battlefield();
  auto holder = std::make_shared<rt::Sprite>();
  auto d = std::make_shared<kadu::Displayer>();
  ScaleUtil::scale(*d);
  d->setX(670);
  d->setY(950);
  holder->addChild(d);
  auto art = ulvar::make<ulvar::Image>(data["asset"].toString());
  art->setScaleX(1.5 * GlobalData::winScaleX);
  art->setScaleY(1.5 * GlobalData::winScaleY);
  art->setX(0);
  art->setY(950);
  holder->addChild(art);
  // The card art starts at y 950, slides up 430 to 520 when the effect begins, and goes back down
  // to 950 at step 24. The two slides are recorded under separate keys.
  auto slide = [this, art](const char* key, double y) {
    rt::TweenVars v;
    v.to = {{"y", y}};
    v.ease = rt::Ease::Linear;
    v.owner = alive_;
    recordTween(key, rt::Tween::to(rt::tweenTarget(art), duration(_counterSuppressDuration), std::move(v)));
  };
  bf->battleUI->getAnimation(
      AnimationType::对位压制(),
      bf->safe1<AnimationPtr>([=](AnimationPtr a) {
        if (a) {
          a->imageOutput().addDisplayer(d);
          bf->addDisplayerObject(nullptr, {0, 0}, holder);
        }
        EffectSteps::play(a, {{24, bf->safe([slide] { slide("counterSuppressTc2", 950); })}},
                          bf->safe([a, holder, callback] {
                            if (holder->parent()) holder->parent()->removeChild(holder.get());
                            if (a) a->imageOutput().clearDisplayers();
                            callback();
                          }));
        if (a) slide("counterSuppressTc1", 520);
      }),
      true);
}

void Card::stop() {
  Record::stop();
  // Record only covers what the card recorded itself. move() does not remember which strategy it
  // started, so the call goes to all five, here and in pause() and resume().
  for (auto* s : {heapStrategy.get(), handStrategy.get(), fightStrategy.get(), dieStrategy.get(), outerStrategy.get()})
    s->stop();
}

void Card::pause() {
  Record::pause();
  for (auto* s : {heapStrategy.get(), handStrategy.get(), fightStrategy.get(), dieStrategy.get(), outerStrategy.get()})
    s->pause();
}

void Card::resume() {
  Record::resume();
  for (auto* s : {heapStrategy.get(), handStrategy.get(), fightStrategy.get(), dieStrategy.get(), outerStrategy.get()})
    s->resume();
}

}  // namespace tarvek
