/*
 * Runs a rune's trigger: useSkill counts the use, lights the rune and then hits the targets. The
 * light comes first because the hit is started from its callback, which on the first trigger waits
 * for the banner to finish. Whether a rune is lit, used up or still due its banner is kept as
 * flags in data, and redraw hands them to the container to draw.
 */
#include "module/fight/player/battle/soldier/Rune.h"

#include "GlobalData.h"
#include "kadu/displayer/Displayer.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "module/fight/player/battle/RuneContainer.h"
#include "module/fight/player/battle/constant/SoldierType.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/display/GlowFilter.h"
#include "ulvar/core/components/Label.h"

namespace tarvek {

namespace {

// Accepts exactly 1, 2, 4 and 8; a combined value such as 3 throws.
std::string bannerOf(int runeType) {
  switch (runeType) {
    case 1: return AnimationType::火();
    case 2: return AnimationType::林();
    case 4: return AnimationType::风();
    case 8: return AnimationType::山();
    default: throw orvel::IllegalStateException();
  }
}

std::shared_ptr<ulvar::Label> bannerText(const std::string& name) {
  auto text = ulvar::make<ulvar::Label>("发动 " + name);
  text->setFont("Microsoft YaHei");
  text->setFontSize(rt::Value(70));
  text->setBold(true);
  text->setColor(rt::Value(0x000000));
  text->setAlign("center");
  text->setSize(640, 200);
  text->setY(100);
  text->setFilters({std::make_shared<rt::GlowFilter>(0xFFFFFF, 1, 8, 8, 255, 3)});
  text->setMouseEnabled(false);
  return text;
}

}  // namespace

Rune::Rune(RuneContainer* container) : Soldier(container->camp, SoldierType::RUNE), runeContainer(container) {}

void Rune::init(const rt::Value& record) {
  Soldier::init(record);
  // The record's times is the allowance, so it moves to maxTimes and times starts again from 0 as
  // the count of uses. This must follow Soldier::init, which copies the record's times into data.
  data.set("maxTimes", record["times"]);
  data.set("times", 0);
  data.set("firstTrigger", true);
  data.set("light", false);
  data.set("disabled", false);
  redraw();
}

void Rune::redraw() {
  if (displayObject) runeContainer->render(*displayObject, data);
}

void Rune::useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                    const rt::Value& rawObject) {
  Battlefield* bf = battlefield();
  data.set("fireRound", bf->data["round"]);
  data.set("times", data["times"].toInt32() + 1);
  light(true, [=, this] {
    // A rune that names itself as a target only lights up: the callback runs and nothing is hit,
    // even if the list holds other targets.
    for (size_t i = 0; i < targetList.length(); ++i)
      if (targetList[i].toString() == id) return callback();
    hitTarget(bf, targetList, animation, callback, soundEffect, rawObject);
  });
}

void Rune::light(bool value, Callback callback) {
  data.set("light", value);
  if (!value) {
    // Being used up is decided when the light goes off, so with maxTimes 2 the rune stays enabled
    // while its second use is lit.
    if (data["times"].toInt32() == data["maxTimes"].toInt32()) data.set("disabled", true);
    redraw();
    return callback();
  }
  if (!data["firstTrigger"].toBoolean()) {
    redraw();
    return callback();
  }
  // Cleared before the banner is requested, so lighting the rune again in the meantime does not
  // bring up a second banner.
  data.set("firstTrigger", false);
  Battlefield* bf = battlefield();
  const std::string banner = bannerOf(data["runeType"].toInt32());
  bf->battleUI->getAnimation(
      banner,
      bf->safe1<AnimationPtr>([=, this](AnimationPtr a) {
        // Stays null when there is no animation, and the end handler tests both pointers for that
        // reason. The redraw waits for that handler, so the rune looks lit only after the banner
        // has gone.
        kadu::DisplayerPtr d;
        if (a) {
          recordAnimation("lightAnimation", a);
          d = std::make_shared<kadu::Displayer>();
          ScaleUtil::scale(*d);
          bf->addDisplayerObject(nullptr, {0, 300 * GlobalData::winScaleY}, d);
          d->addChild(bannerText(data["name"].toString()));
          a->imageOutput().addDisplayer(d);
        }
        EffectSteps::play(a, {}, bf->safe([=, this] {
                            if (d && d->parent()) d->parent()->removeChild(d.get());
                            if (a) a->imageOutput().clearDisplayers();
                            redraw();
                            callback();
                          }));
      }),
      true);
}

}  // namespace tarvek
