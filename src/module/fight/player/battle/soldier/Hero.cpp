/*
 * Keeps a hero's labels, bar and head image in step with its data. Each change ends in redraw,
 * which skips any widget that has not been set. Hit points run in a tween with a redraw on each
 * update, while maxHp and ap change at once. A skill goes straight to hitTarget, with no movement
 * of the hero first.
 */
#include "module/fight/player/battle/soldier/Hero.h"

#include <cmath>

#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/constant/SoldierType.h"
#include "module/fight/player/battle/util/WholeText.h"
#include "orvel/exception/IllegalStateException.h"

namespace tarvek {

namespace {
constexpr double kHiddenHp = 999999999;
}  // namespace

Hero::Hero(Camp* c) : Soldier(c, SoldierType::HERO) {}

void Hero::init(const rt::Value& record) {
  // Saved first because Soldier::init replaces data with a new object, which would lose a
  // direction set earlier.
  rt::Value direction = data["direction"];
  Soldier::init(record);
  data.set("direction", direction);
  redraw();
}

// Null until headBox is set, and hitTarget throws for a hero without a node.
std::shared_ptr<rt::DisplayObject> Hero::hitNode() const {
  return headBox ? std::const_pointer_cast<ulvar::Box>(std::static_pointer_cast<const ulvar::Box>(headBox->self()))
                 : nullptr;
}

rt::Point Hero::hitEffectPoint() const { return effectPoint; }

void Hero::redraw() {
  const double hp = data["hp"].toNumber(), maxHp = data["maxHp"].toNumber();
  if (hpLabel) hpLabel->setText(maxHp >= kHiddenHp ? "?\?\?/?\?\?" : wholeText(hp) + "/" + data["maxHp"].toString());
  // A hidden maximum shows a full bar and a maximum of 0 an empty one, avoiding a division by
  // zero; 30 of 40 gives 0.75.
  if (hpProgress) hpProgress->setValue(maxHp >= kHiddenHp ? 1 : (maxHp != 0 ? hp / maxHp : 0));
  if (nameLabel) nameLabel->setText(data["name"].toString());
  if (levelLabel) levelLabel->setText(data["level"].toString());
  if (headImage) {
    headImage->setUrl(data["url"].toString());
    // Compared as text, so the number 1 and "1" name the same side; a turned head is never turned back.
    if (!turned_ && data["direction"].toString() != data["urlDirection"].toString()) {
      headImage->setDirection("horizontal_reversal");
      turned_ = true;
    }
  }
  if (actionLabel) actionLabel->setText(wholeText(data["ap"].toNumber()));
}

void Hero::modifyAttribute(const std::string& attribute, int amount, Callback callback) {
  if (attribute == "hp") {
    tweenAttribute(attribute, amount, [this] { redraw(); }, callback);
    return;
  }
  if (attribute != "maxHp" && attribute != "ap") throw orvel::IllegalStateException();
  data.set(attribute, amount);
  redraw();
  callback();
}

void Hero::useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                    const rt::Value& rawObject) {
  hitTarget(battlefield(), targetList, std::move(animation), std::move(callback), std::move(soundEffect), rawObject);
}

}  // namespace tarvek
