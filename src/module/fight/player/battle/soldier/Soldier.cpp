/*
 * Holds what the kinds of soldier share: loading a record into data, tweening an attribute, and
 * the hit on a skill's targets. Actions a kind does not override throw
 * UnsupportedOperationException. In hitTarget the targets are checked first, then movement tweens
 * and effect displayers are prepared, and a delayed step starts the animation and sound. Each part
 * that must end adds to one MulitCallback, which reports the hit as finished.
 */
#include "module/fight/player/battle/soldier/Soldier.h"

#include <algorithm>
#include <vector>

#include "kadu/displayer/Displayer.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/soldier/Hero.h"
#include "module/fight/player/battle/constant/SoldierType.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "module/fight/player/battle/util/TweenCall.h"
#include "orvel/exception/IllegalStateException.h"
#include "orvel/exception/UnsupportedOperationException.h"
#include "runtime/core/Trace.h"

namespace tarvek {

Soldier::Soldier(Camp* c, std::string t) : type(std::move(t)), camp(c) {}

Battlefield* Soldier::battlefield() const { return camp->battlefield; }

double Soldier::duration(double base) const { return battlefield()->duration(base); }

double Soldier::hitMoveDuration() const { return duration(_hitMoveDuration); }

void Soldier::init(const rt::Value& record) {
  // Starts from an empty object, so values set before init are lost unless a subclass saves them.
  data = rt::Value::object();
  if (auto o = record.asObject())
    for (const auto& [k, v] : o->members.items()) data.set(k, v);
  // Set after the copy, so it replaces a record member of the same name; subclasses compare
  // current values with it.
  data.set("configInfo", record);
  id = record["id"].isNullish() ? "" : record["id"].toString();
}

void Soldier::modifySkill(int, const std::string&, AnimationPtr, SoundPtr, Callback, const rt::Value&) {
  throw orvel::UnsupportedOperationException();
}
void Soldier::modifyAttribute(const std::string&, int, Callback) { throw orvel::UnsupportedOperationException(); }
void Soldier::useSkill(const rt::Value&, AnimationPtr, SoundPtr, Callback, const rt::Value&) {
  throw orvel::UnsupportedOperationException();
}
void Soldier::counterSuppress(Callback, const rt::Value&) { throw orvel::UnsupportedOperationException(); }

// The tween writes into data itself, and redraw shows each intermediate value. On completion the
// final value is drawn before done runs.
void Soldier::tweenAttribute(const std::string& attribute, double to, std::function<void()> redraw, Callback done) {
  rt::TweenVars vars;
  vars.to = {{attribute, to}};
  vars.ease = rt::Ease::Linear;
  vars.owner = alive_;
  vars.onUpdate = tweenCall(battlefield()->safe(redraw));
  vars.onComplete = tweenCall(battlefield()->safe([redraw, done] {
    redraw();
    done();
  }));
  recordTween("setProcessTc", rt::Tween::to(rt::tweenTarget(data), duration(_modifyDuration), std::move(vars)));
}

void Soldier::hitTarget(Battlefield* bf, const rt::Value& targetList, AnimationPtr animation, Callback callback,
                        SoundPtr soundEffect, const rt::Value& rawObject) {
  if (!animation || !soundEffect)
    rt::trace("skillConfigId: " + rawObject["skillConfigId"].toString() + " (the hit goes on without its " +
              (!animation ? "effect" : "sound") + ")");
  // Each target once, however often the list names it; every target is checked before anything starts.
  std::vector<Soldier*> targets;
  for (size_t i = 0; i < targetList.length(); ++i) {
    Soldier* t = bf->getSoldier(targetList[i].toString());
    if (!t) continue;  // the player has reported unknown ids already
    // Only cards and heroes can be hit, so a rune in the list stops the whole hit before anything
    // has moved.
    if (t->type != SoldierType::CARD && t->type != SoldierType::HERO) throw orvel::IllegalStateException();
    if (!t->hitNode()) throw orvel::IllegalStateException();
    if (std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
  }
  auto join = std::make_shared<MulitCallback>(callback);
  for (Soldier* t : targets) {
    // Targets in the attacker's own camp do not move when hit, but they still get the effect
    // displayer below.
    if (t->camp == camp) continue;
    auto node = t->hitNode();
    const CampPoints& points = t->camp->cardContainer->data;
    const auto& offsets = t->type == SoldierType::CARD ? points.hitSkillPoints_card : points.hitSkillPoints_hero;
    rt::TweenVars vars;
    // The offsets are relative to where the node stands now: a node at x 100 with offsets 10 and
    // -10 passes through 110 and 90.
    for (const rt::Point& o : offsets) vars.path.push_back({node->x() + o.x, node->y() + o.y});
    vars.ease = rt::Ease::Linear;
    vars.owner = alive_;
    join->addCount();
    vars.onComplete = tweenCall(bf->safe([join] { join->trigger(); }));
    // The target's id in the key keeps the tweens of several targets apart. hitMoveDuration() has
    // already been through duration(), so it is not converted again.
    recordTween("hitTargetTc1_" + t->id, rt::Tween::to(rt::tweenTarget(node), t->hitMoveDuration(), std::move(vars)));
  }
  if (animation) {
    // Shared with the end handler, so it detaches exactly the displayers this hit added.
    auto shown = std::make_shared<std::vector<kadu::DisplayerPtr>>();
    for (Soldier* t : targets) {
      auto d = std::make_shared<kadu::Displayer>();
      if (!animation->mirroredDisable) animation->setMirrored(t->camp->cardContainer->data.mirrored);
      rt::Point p = t->hitEffectPoint();
      if (animation->mirrored()) p.x += 320;
      ScaleUtil::scale(*d, p);
      animation->imageOutput().addDisplayer(d);
      if (auto* holder = dynamic_cast<rt::Container*>(t->hitNode().get())) holder->addChild(d);
      shown->push_back(d);
    }
    // Counted once for the animation, however many displayers it feeds; two enemies and an
    // animation add three counts.
    join->addCount();
    // The end handler is attached before the delayed step starts the animation, so it is in place
    // when playback ends.
    EffectSteps::attach(animation, {}, bf->safe([animation, shown, join] {
      for (auto& d : *shown)
        if (d->parent()) d->parent()->removeChild(d.get());
      animation->imageOutput().clearDisplayers();
      join->trigger();
    }));
  }
  const bool empty = targetList.length() == 0;
  recordTween("hitTargetTc2",
              rt::Tween::delayedCall(duration(_animationDelay), tweenCall(bf->safe([this, animation, soundEffect, join,
                                                                                       empty] {
                if (animation) {
                  animation->loopPlay(1);
                  recordAnimation("useSkillAnimation", animation);
                }
                if (soundEffect) {
                  soundEffect->play();
                  recordSound("useSkillSoundEffect", soundEffect);
                }
                // An empty list gives the animation no displayer, so it is stopped in the same
                // step that started it.
                if (empty && animation) animation->stop();
                // Comes after every addCount, so the join already knows all the parts it has to
                // wait for.
                join->invoke();
              })),
                                     alive_));
}

}  // namespace tarvek
