/*
 * Supplies a battle with effect animations, sounds and list item renderers. Effect classes are
 * cached for the whole program, animations and sounds by each BattleUI. A cached class or sound is
 * answered within the call, while a loaded one goes through deliver, which respects pause and
 * stop. The timer has to be set before an animation is made, because make hands it over;
 * BattlePlayer's constructor does so.
 */
#include "module/fight/player/BattleUI.h"

#include "layouts/module/fight/FightLeftItemRendererUI.h"
#include "layouts/module/fight/FightRightItemRendererUI.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Services.h"

namespace tarvek {

namespace {
constexpr int kFrameInterval = 1000 / 18;  // 55: the integer division is the stored frame length
}

std::map<std::string, FighterResource::EffectPtr>& BattleUI::classCache() {
  static std::map<std::string, FighterResource::EffectPtr> cache;
  // Initialising this static registers the reset once, on the first call, however often the cache
  // is asked for.
  static const bool resettable = (rt::addServiceReset([] { cache.clear(); }), true);
  (void)resettable;
  return cache;
}

BattleUI::BattleUI(ControllerContainer* cc)
    : controllerContainer(cc), effectLoader_(std::make_unique<FighterResource>(rt::ClassDomain::program())) {}

// After stop a completion is dropped and its callback never runs; during a pause it waits in held_
// until resume.
void BattleUI::deliver(std::function<void()> completion) {
  if (inactive_) return;
  if (paused_) {
    held_.push_back(std::move(completion));
    return;
  }
  completion();
}

void BattleUI::resume() {
  paused_ = false;
  // The flags are checked again each time because a completion may itself pause or stop the
  // battle; what is left then stays held.
  while (!held_.empty() && !paused_ && !inactive_) {
    auto next = std::move(held_.back());
    held_.pop_back();
    next();
  }
}

// With fromCache, requests for one path share a single animation, and each request rewinds it.
// Places that show the same effect at the same time need fromCache false. A failed load arrives as
// a null class and gives a null animation.
BattleUI::AnimationPtr BattleUI::make(const std::string& path, const FighterResource::EffectPtr& cls, bool fromCache) {
  if (!cls) return nullptr;
  AnimationPtr animation;
  if (fromCache) {
    if (auto it = animationCache_.find(path); it != animationCache_.end()) animation = it->second;
  }
  if (!animation) {
    animation = std::make_shared<kadu::Animation>(cls->v, 0, timer, kFrameInterval, 0, 0);
    animation->mirroredDisable = FighterResource::className(path) == "shanbi";
    if (fromCache) animationCache_[path] = animation;
    made_.push_back(animation);
  }
  animation->resetFrame();
  return animation;
}

void BattleUI::stop() {
  inactive_ = true;
  // made_ holds weak references, so animations already released are passed over.
  for (auto& made : made_)
    if (auto animation = made.lock()) animation->clearScripts();
  made_.clear();
}

void BattleUI::getAnimation(const std::string& path, AnimationCallback callback, bool fromCache) {
  auto& classes = classCache();
  // On a hit the callback runs before getAnimation returns, even during a pause, so the caller
  // must be ready for it by then.
  if (auto it = classes.find(path); it != classes.end()) {
    callback(make(path, it->second, fromCache));
    return;
  }
  rt::LifetimeRef alive = alive_;
  effectLoader_->getEffectClass(path, [this, alive, path, fromCache, callback](FighterResource::EffectPtr cls) {
    if (alive.expired()) return;
    // A failure is remembered by this battle's loader only; the next battle tries the file again.
    if (cls) classCache().try_emplace(path, cls);
    deliver([this, path, cls, fromCache, callback] { callback(make(path, cls, fromCache)); });
  });
}

// The loaded sound is shared, but each request gets its own SoundEffect. A failed load gives null
// and is not cached here, so a later request asks the loader again.
void BattleUI::getSound(const std::string& path, SoundCallback callback) {
  if (auto it = soundCache_.find(path); it != soundCache_.end()) {
    callback(std::make_shared<SoundEffect>(it->second, controllerContainer));
    return;
  }
  rt::LifetimeRef alive = alive_;
  effectLoader_->getSoundClass(path, [this, alive, path, callback](FighterResource::SoundPtr sound) {
    if (alive.expired()) return;
    if (sound) soundCache_.try_emplace(path, sound);
    deliver([this, sound, callback] {
      callback(sound ? std::make_shared<SoundEffect>(sound, controllerContainer) : nullptr);
    });
  });
}

std::shared_ptr<FightHeadItemRendererUI_1> BattleUI::getHandItemUI() { return ulvar::make<FightHeadItemRendererUI_1>(); }

std::shared_ptr<ulvar::UItemRenderer> BattleUI::getLeftFightItemUI() {
  return ulvar::make<module::fight::FightLeftItemRendererUI>();
}

std::shared_ptr<ulvar::UItemRenderer> BattleUI::getRightFightItemUI() {
  return ulvar::make<module::fight::FightRightItemRendererUI>();
}

std::shared_ptr<FightRuneItemRendererUI_1> BattleUI::getFightRuneItemRendererUI_1() {
  return ulvar::make<FightRuneItemRendererUI_1>();
}

}  // namespace tarvek
