#include "module/fight/player/battle/util/Record.h"

namespace tarvek {

void Record::recordAnimation(const std::string& key, std::shared_ptr<kadu::Animation> animation) {
  auto& slot = animations_[key];
  if (slot == animation) return;
  // Copied first: its stop scripts may enter another object under the same key.
  if (auto old = slot) old->stop();
  // Shared effects pass between units: the one entered takes this record's state, paused or not.
  if (animation) {
    if (paused_) animation->pause();
    else animation->resume();
  }
  animations_[key] = std::move(animation);
}

void Record::recordTween(const std::string& key, rt::TweenPtr tween) {
  auto& slot = tweens_[key];
  if (slot == tween) return;
  if (slot) slot->kill();
  if (tween && paused_) tween->pause();
  slot = std::move(tween);
}

void Record::recordSound(const std::string& key, std::shared_ptr<SoundEffect> sound) {
  auto& slot = sounds_[key];
  if (slot == sound) return;
  if (slot) slot->stop();
  if (sound && paused_) sound->pause();
  slot = std::move(sound);
}

// Each pass walks a copy: a stop script may enter new objects while the maps are walked.
void Record::stop() {
  for (auto [k, a] : std::map(animations_))
    if (a) a->stop();
  for (auto [k, t] : std::map(tweens_))
    if (t) t->kill();
  for (auto [k, s] : std::map(sounds_))
    if (s) s->stop();
}

void Record::pause() {
  paused_ = true;
  for (auto [k, a] : std::map(animations_))
    if (a) a->pause();
  for (auto [k, t] : std::map(tweens_))
    if (t) t->pause();
  for (auto [k, s] : std::map(sounds_))
    if (s) s->pause();
}

void Record::resume() {
  paused_ = false;
  for (auto [k, a] : std::map(animations_))
    if (a) a->resume();
  for (auto [k, t] : std::map(tweens_))
    if (t) t->resume();
  for (auto [k, s] : std::map(sounds_))
    if (s) s->resume();
}

}  // namespace tarvek
