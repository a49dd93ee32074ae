#pragma once
#include <map>
#include <memory>
#include <vector>

#include "kadu/displayer/Displayer.h"
#include "module/fight/player/battle/soldier/Soldier.h"
#include "ulvar/core/components/UItemRenderer.h"

namespace tarvek {

class CardContainer;
class MoveStrategy;

/// A general card: lunges and hits, animated attribute changes, standing effects, moves between zones.
class Card : public Soldier {
public:
  explicit Card(CardContainer* cardContainer);
  ~Card() override;

  void init(const rt::Value& record) override;
  void modifySkill(int skillId, const std::string& operate, AnimationPtr animation, SoundPtr soundEffect,
                   Callback callback, const rt::Value& rawObject) override;
  void modifyAttribute(const std::string& attribute, int amount, Callback callback) override;
  void useSkill(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                const rt::Value& rawObject) override;
  void counterSuppress(Callback callback, const rt::Value& rawObject) override;

  /// To a zone through its strategy; "prepare" calls back at once and changes nothing.
  void move(const std::string& targetLocation, Callback callback);
  /// hp, maxHp and at back to the values the card entered with, without redrawing.
  void reset();
  /// Brings the field card into view, scrolling both field rows together.
  void locate(Callback callback);
  /// Redraws the item view, if the card has one.
  void redraw();

  double hitMoveDuration() const override;
  std::shared_ptr<rt::DisplayObject> hitNode() const override { return displayObject; }
  rt::Point hitEffectPoint() const override;
  std::string location() const;

  CardContainer* cardContainer;
  std::shared_ptr<ulvar::UItemRenderer> displayObject;
  rt::Value originalData = rt::Value::object();
  double _useSkillMoveDuration = 0.01;
  double _counterSuppressDuration = 0.3;
  std::map<int, std::vector<kadu::DisplayerPtr>> skillDisplayers;
  std::unique_ptr<MoveStrategy> heapStrategy, handStrategy, fightStrategy, dieStrategy, outerStrategy;

  void stop() override;
  void pause() override;
  void resume() override;

private:
  void lungeAndHit(const rt::Value& targetList, AnimationPtr animation, SoundPtr soundEffect, Callback callback,
                   const rt::Value& rawObject, bool attack);
  void daoGuang();
};

}  // namespace tarvek
