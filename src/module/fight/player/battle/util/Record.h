#pragma once
#include <map>
#include <memory>
#include <string>

#include "kadu/animation/Animation.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "runtime/tween/Tween.h"

namespace tarvek {

/// What a battle object started, by key, so that pause, resume and stop reach all of it.
class Record {
public:
  virtual ~Record() = default;

  /// A different object under the key is stopped (killed) first; the same one again changes nothing. An object
  /// entered while paused is paused with the rest, so it waits for the resume too.
  void recordAnimation(const std::string& key, std::shared_ptr<kadu::Animation> animation);
  void recordTween(const std::string& key, rt::TweenPtr tween);
  void recordSound(const std::string& key, std::shared_ptr<SoundEffect> sound);

  /// Animations, then tweens, then sounds.
  virtual void stop();
  virtual void pause();
  virtual void resume();
  bool paused() const { return paused_; }

private:
  std::map<std::string, std::shared_ptr<kadu::Animation>> animations_;
  std::map<std::string, rt::TweenPtr> tweens_;
  std::map<std::string, std::shared_ptr<SoundEffect>> sounds_;
  bool paused_ = false;
};

}  // namespace tarvek
