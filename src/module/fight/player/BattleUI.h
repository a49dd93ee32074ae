#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kadu/animation/Animation.h"
#include "kadu/timer/AnimationTimer.h"
#include "layouts/module/fight/FightUI.h"
#include "module/fight/player/battle/util/FighterResource.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "ulvar/core/components/UItemRenderer.h"

namespace tarvek {

class ControllerContainer;
class List;
class ScrollableList;
class FightHeadItemRendererUI_1;
class FightRuneItemRendererUI_1;

/// The battle screen: the layout plus the loading and caching of effects, held while the battle is paused.
class BattleUI : public module::fight::FightUI {
public:
  using AnimationPtr = std::shared_ptr<kadu::Animation>;
  using SoundPtr = std::shared_ptr<SoundEffect>;
  using AnimationCallback = std::function<void(AnimationPtr)>;
  using SoundCallback = std::function<void(SoundPtr)>;

  explicit BattleUI(ControllerContainer* controllerContainer);

  /// Calls back with the animation rewound, or with none when the effect failed to load (played without it).
  /// A path whose class is cached answers inside the call, also while paused.
  void getAnimation(const std::string& path, AnimationCallback callback, bool fromCache);
  /// Keeps pictures in memory for the battle's life.
  void keepPictures(rt::ClassDomain::PictureHold pictures) { effectLoader_->keepPictures(std::move(pictures)); }
  /// A new sound effect over the battle's loaded sound, or none when it failed to load.
  void getSound(const std::string& path, SoundCallback callback);

  /// The battle ends: completions are dropped, and the scripts of every animation it made, which may hold
  /// the actions that were cut short, are forgotten.
  void stop();
  void pause() { paused_ = true; }
  /// Runs the held completions, the one held last first.
  void resume();
  bool paused() const { return paused_; }
  bool inactive() const { return inactive_; }

  std::shared_ptr<FightHeadItemRendererUI_1> getHandItemUI();
  std::shared_ptr<ulvar::UItemRenderer> getLeftFightItemUI();
  std::shared_ptr<ulvar::UItemRenderer> getRightFightItemUI();
  std::shared_ptr<FightRuneItemRendererUI_1> getFightRuneItemRendererUI_1();

  /// The app's effect classes, kept for its life (emptied by the service reset of a test run).
  static std::map<std::string, FighterResource::EffectPtr>& classCache();

  std::shared_ptr<kadu::AnimationTimer> timer;
  List* handList = nullptr;
  ScrollableList* fightList1 = nullptr;
  ScrollableList* fightList2 = nullptr;
  List* runeList1 = nullptr;
  List* runeList2 = nullptr;
  ControllerContainer* controllerContainer;

private:
  AnimationPtr make(const std::string& path, const FighterResource::EffectPtr& cls, bool fromCache);
  /// Drops the completion once inactive, holds it while paused, runs it otherwise.
  void deliver(std::function<void()> completion);

  std::map<std::string, AnimationPtr> animationCache_;
  std::vector<std::weak_ptr<kadu::Animation>> made_;
  std::map<std::string, FighterResource::SoundPtr> soundCache_;
  std::unique_ptr<FighterResource> effectLoader_;
  bool paused_ = false;
  bool inactive_ = false;
  std::vector<std::function<void()>> held_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
