#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kadu/animation/Animation.h"
#include "module/fight/player/battle/util/Record.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"

namespace tarvek {

class Battlefield;
class Camp;

/// An animation carried inside a prepared action record (the skill's preparation animation).
struct AnimationRef : rt::Native {
  explicit AnimationRef(std::shared_ptr<kadu::Animation> a) : animation(std::move(a)) {}
  std::shared_ptr<kadu::Animation> animation;
};
/// A sound carried inside a prepared action record.
struct SoundRef : rt::Native {
  explicit SoundRef(std::shared_ptr<SoundEffect> s) : sound(std::move(s)) {}
  std::shared_ptr<SoundEffect> sound;
};

/// A battle unit with a battle-wide id; each operation calls its callback once when its show is over.
/// The operations a kind does not answer are refused by this base.
class Soldier : public Record, public rt::Native {
public:
  using Callback = std::function<void()>;
  using AnimationPtr = std::shared_ptr<kadu::Animation>;
  using SoundPtr = std::shared_ptr<SoundEffect>;

  explicit Soldier(Camp* camp, std::string type);

  virtual void init(const rt::Value& record);
  virtual void modifySkill(int skillId, const std::string& operate, AnimationPtr animation, SoundPtr soundEffect,
                           Callback callback, const rt::Value& rawObject);
  virtual void modifyAttribute(const std::string& attribute, int amount, Callback callback);
  virtual void useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                        const rt::Value& rawObject);
  virtual void counterSuppress(Callback callback, const rt::Value& rawObject);

  /// Strikes the targets: the other camp's shake, every target shows the effect; done when all have ended.
  void hitTarget(Battlefield* battlefield, const rt::Value& targetList, AnimationPtr animation, Callback callback,
                 SoundPtr soundEffect, const rt::Value& rawObject);

  /// The shake of a hit, at the current speed ratio.
  virtual double hitMoveDuration() const;
  /// What shakes and carries the effects when this unit is hit (card: its item view; hero: its head box).
  virtual std::shared_ptr<rt::DisplayObject> hitNode() const { return nullptr; }
  /// Where a hit effect sits on hitNode.
  virtual rt::Point hitEffectPoint() const { return {}; }

  Battlefield* battlefield() const;

  std::string id;
  std::string type;
  Camp* camp;
  double _animationDelay = 0;
  double _hitMoveDuration = 0.2;
  double _modifyDuration = 0.3;
  rt::Value data = rt::Value::object();

protected:
  /// The animated change of one numeric field of data ("setProcessTc"), redrawing at every step.
  void tweenAttribute(const std::string& attribute, double to, std::function<void()> redraw, Callback done);
  /// Seconds of a base duration at the battlefield's ratio.
  double duration(double base) const;
  rt::Lifetime alive_;
};

}  // namespace tarvek
