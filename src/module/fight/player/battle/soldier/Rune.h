#pragma once
#include "module/fight/player/battle/soldier/Soldier.h"

namespace tarvek {

class RuneContainer;
class FightRuneItemRendererUI_1;

/// A rune: lights when it triggers (its banner the first time), stays lit two rounds, greys when used up.
class Rune : public Soldier {
public:
  explicit Rune(RuneContainer* runeContainer);

  void init(const rt::Value& record) override;
  void useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                const rt::Value& rawObject) override;
  void light(bool value, Callback callback);
  void redraw();

  RuneContainer* runeContainer;
  FightRuneItemRendererUI_1* displayObject = nullptr;
};

}  // namespace tarvek
