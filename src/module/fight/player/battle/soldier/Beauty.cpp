/*
 * Plays a beauty's skill as a chain: a release animation, then three layered animations while the
 * shade is visible, then an effect with a background shake, and last the hit on the targets, which
 * receives the caller's callback. Each stage starts the next from its end step and checks for
 * animations that did not load. The steps run through the battlefield's safe wrappers, so once it
 * is stopped the chain ends without calling back. Displayers sit on the effect layer only for
 * their own stage.
 */
#include "module/fight/player/battle/soldier/Beauty.h"

#include "GlobalData.h"
#include "kadu/displayer/Displayer.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/constant/SoldierType.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "module/fight/player/battle/util/TweenCall.h"
#include "module/util/UrlManager.h"
#include "orvel/exception/IllegalStateException.h"

namespace tarvek {

namespace {

kadu::DisplayerPtr onEffectLayer(Battlefield* bf, rt::Point at) {
  auto d = std::make_shared<kadu::Displayer>();
  ScaleUtil::scale(*d);
  bf->addDisplayerObject(nullptr, {at.x * GlobalData::winScaleX, at.y * GlobalData::winScaleY}, d);
  return d;
}

// Passes over null and already detached displayers, so the cleanup steps can call it for
// animations that never loaded.
void takeOff(const kadu::DisplayerPtr& d) {
  if (d && d->parent()) d->parent()->removeChild(d.get());
}

}  // namespace

Beauty::Beauty(Camp* c) : Soldier(c, SoldierType::BEAUTY) {}

void Beauty::init(const rt::Value& record) {
  Soldier::init(record);
  if (rageClip) rageClip->setFrame(data["rage"].toInt32());
}

// The clip's frame number is the rage itself, so a rage of 3 shows frame 3. Any attribute but rage
// ends in the exception with the callback uncalled.
void Beauty::modifyAttribute(const std::string& attribute, int amount, Callback callback) {
  if (attribute == "rage") {
    data.set("rage", amount);
    if (rageClip) rageClip->setFrame(amount);
    callback();
    return;
  }
  // The gauge has no place for it, but the record keeps it.
  if (attribute == "maxRage") data.set("maxRage", amount);
  throw orvel::IllegalStateException();
}

void Beauty::useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                      const rt::Value& rawObject) {
  Battlefield* bf = battlefield();
  bf->battleUI->getAnimation(
      AnimationType::美女释放(),
      bf->safe1<AnimationPtr>([=, this](AnimationPtr release) {
        if (release) recordAnimation("fireSkillAnimation", release);
        auto d = release ? onEffectLayer(bf, fireSkillPoint) : nullptr;
        if (release) release->imageOutput().addDisplayer(d);
        EffectSteps::play(release, {}, bf->safe([=, this] {
                            takeOff(d);
                            if (release) release->imageOutput().clearDisplayers();
                            show(targetList, animation, soundEffect, callback, rawObject);
                          }));
      }),
      true);
}

void Beauty::show(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                  const rt::Value& rawObject) {
  Battlefield* bf = battlefield();
  struct Fetched {
    AnimationPtr skill, figure, assist, effect;
    SoundPtr sound;
  };
  // Shared by the load callbacks and the later steps, since these can run after this method has
  // returned.
  auto got = std::make_shared<Fetched>();
  // Waits for five triggers, one from each request below: skill, figure, assist, effect and sound.
  auto join = std::make_shared<MulitCallback>(bf->safe([=, this] {
    std::vector<kadu::DisplayerPtr> shown;
    // The order is the stacking order, because each displayer is added on top of the layer: the
    // assist ends up above the figure, and the figure above the skill. A failed load leaves a null
    // in the list, which takeOff skips.
    for (const AnimationPtr& a : {got->skill, got->figure, got->assist}) {
      auto d = a ? onEffectLayer(bf, {0, 0}) : nullptr;
      if (a) a->imageOutput().addDisplayer(d);
      shown.push_back(d);
    }
    auto afterFigure = bf->safe([=, this] {
      bf->shadeLayer->setVisible(false);
      for (auto& d : shown) takeOff(d);
      for (const AnimationPtr& a : {got->skill, got->figure, got->assist})
        if (a) a->imageOutput().clearDisplayers();
      burst(targetList, animation, soundEffect, callback, rawObject, got->effect, got->sound);
    });
    // The shade goes on first: without a figure (a failed load) the step after it runs at once and takes it off.
    bf->shadeLayer->setVisible(true);
    // The figure alone decides when this stage ends; skill and assist are taken off with it,
    // whatever their own length. The step is attached before the figure starts playing.
    EffectSteps::attach(got->figure, {}, afterFigure);
    if (got->assist) got->assist->loopPlay(1);
    if (got->skill) got->skill->loopPlay(1);
    if (got->figure) got->figure->loopPlay(1);
  }), 5);
  auto keep = [=, this](AnimationPtr Fetched::*field, const char* key) {
    return bf->safe1<AnimationPtr>([=, this](AnimationPtr a) {
      (*got).*field = a;
      if (a) recordAnimation(key, a);
      // Outside the null test on purpose: a failed load has to count too, or the join would wait
      // for it without end.
      join->trigger();
    });
  };
  // The backdrop is always the installed one, even when a downloaded copy exists.
  const std::string installed = UrlManager::urlBases.empty() ? "" : UrlManager::urlBases.back();
  bf->battleUI->getAnimation(installed + "fight/beautySkill", keep(&Fetched::skill, "skillAnimation"), true);
  bf->battleUI->getAnimation(UrlManager::getUrl(data["beautyEffectUrl"].toString()),
                             keep(&Fetched::figure, "figureAnimation"), true);
  bf->battleUI->getAnimation(AnimationType::美女辅助(), keep(&Fetched::assist, "assistAnimation"), true);
  bf->battleUI->getAnimation(AnimationType::美女特效动画(), keep(&Fetched::effect, "effectAnimation"), true);
  bf->battleUI->getSound(AnimationType::美女特效声音(), bf->safe1<SoundPtr>([=, this](SoundPtr s) {
    got->sound = s;
    if (s) recordSound("effectSound", s);
    join->trigger();
  }));
}

void Beauty::burst(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                   const rt::Value& rawObject, AnimationPtr effect, SoundPtr effectSound) {
  Battlefield* bf = battlefield();
  kadu::DisplayerPtr d;
  if (effect) {
    d = std::make_shared<kadu::Displayer>();
    ScaleUtil::scale(*d);
    effect->setMirrored(mirrored);
    rt::Point p{effectPoint.x * GlobalData::winScaleX, effectPoint.y * GlobalData::winScaleY};
    // For a mirrored unit x counts from the right edge: -100 at scale 1 in a window 1000 wide
    // lands at 900. The width is added after scaling, as it is already in window units.
    if (mirrored) p.x += GlobalData::windowRealWidth;
    bf->addDisplayerObject(nullptr, p, d);
    effect->imageOutput().addDisplayer(d);
  }
  EffectSteps::play(effect, {{6, bf->safe([this] { shakeBackground(); })}}, bf->safe([=, this] {
                      takeOff(d);
                      if (effect) effect->imageOutput().clearDisplayers();
                      hitTarget(bf, targetList, animation, callback, soundEffect, rawObject);
                    }));
  // Nothing waits for the sound; the hit follows the end of the effect.
  if (effectSound) effectSound->play();
}

void Beauty::shakeBackground() {
  Battlefield* bf = battlefield();
  auto* bg = bf->battleUI->backGroundImage;
  if (!bg) return;
  rt::TweenVars vars;
  // Offsets from where the background stands when the shake starts, moving it only up and down:
  // from y 100 it passes 130 and 70 and finishes at 100 again, since the last offset is zero.
  for (rt::Point o : {rt::Point{0, 0}, {0, 30}, {0, 5}, {0, -30}, {0, -5}, {0, 15}, {0, 0}, {0, -15}, {0, 5}, {0, -5},
                      {0, 0}})
    vars.path.push_back({bg->x() + o.x, bg->y() + o.y});
  vars.ease = rt::Ease::Linear;
  vars.owner = alive_;
  recordTween("shakeTc1", rt::Tween::to(rt::tweenTarget(bg->self()), duration(_shakeDuration), std::move(vars)));
}

}  // namespace tarvek
