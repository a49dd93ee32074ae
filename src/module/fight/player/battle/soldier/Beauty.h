/*
 * Declares a Soldier that handles init, attribute changes and skill use itself, while modifySkill
 * and counterSuppress stay with the base versions, which throw UnsupportedOperationException.
 */
#pragma once
#include "module/fight/player/battle/soldier/Soldier.h"
#include "ulvar/core/components/Clip.h"

namespace tarvek {

/// A camp's beauty: the rage gauge, and the skill of release, figure, burst and hit.
class Beauty : public Soldier {
public:
  explicit Beauty(Camp* camp);

  void init(const rt::Value& record) override;
  void modifyAttribute(const std::string& attribute, int amount, Callback callback) override;
  void useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                const rt::Value& rawObject) override;

  // A plain pointer that starts as null; destroying the Beauty does not delete the clip.
  ulvar::Clip* rageClip = nullptr;
  rt::Point effectPoint, fireSkillPoint;
  bool mirrored = false;
  double _shakeDuration = 0.3;

private:
  void show(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
            const rt::Value& rawObject);
  // Takes what show takes, plus a second animation with its own sound.
  void burst(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
             const rt::Value& rawObject, AnimationPtr effect, SoundPtr effectSound);
  void shakeBackground();
};

}  // namespace tarvek
