#include "module/sound/SoundController.h"

#include "module/sound/SoundType.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"

namespace tarvek {

SoundController::SoundController(orvel::ICommand* cmd, ControllerContainer* controllers)
    : orvel::Controller(cmd), controllerContainer(controllers) {
  for (const char* path : {SoundType::BACKGROUND_FIGHT, SoundType::BACKGROUND_NORMAL, SoundType::BUTTON_CLICK_FIGHT,
                           SoundType::BUTTON_CLICK_MAGIC_TOWER, SoundType::BUTTON_CLICK_NORMAL})
    loadList_.push_back(UrlManager::getUrl(path));
}

std::shared_ptr<rt::Sound> SoundController::sound(const std::string& location) const {
  auto it = sounds_.find(location);
  return it == sounds_.end() ? nullptr : it->second;
}

void SoundController::load(const rt::Handler& done) {
  loadDone_ = done;
  pending_ = loadList_;
  loadNext();
}

void SoundController::loadNext() {
  while (!pending_.empty() && pending_.back().empty()) {
    rt::trace("sound: a sound of the start-up list is in none of the asset folders; skipped");
    pending_.pop_back();
  }
  if (pending_.empty()) {
    rt::Handler done = loadDone_;
    loadDone_ = {};
    done.execute();
    return;
  }
  std::string location = pending_.back();
  pending_.pop_back();
  auto s = rt::Sound::create();
  sounds_[location] = s;
  rt::LifetimeRef alive = alive_;
  s->onComplete = rt::Handler([this, alive] {
    if (!alive.expired()) soundLoaded();
  });
  s->onIoError = rt::Handler([this, alive](const std::string& reason) {
    if (!alive.expired()) soundFailed(reason);
  });
  s->load(location);
}

void SoundController::soundLoaded() { loadNext(); }

void SoundController::soundFailed(const std::string& reason) {
  rt::trace("sound: a start-up sound did not load (" + reason + "); skipped");
  loadNext();
}

void SoundController::setSoundActive(bool on) {
  if (!on) {
    stopMusic();
    return;
  }
  if (_isBackSoundEnable && !_backSoundChannel) startMusic();
}

void SoundController::setBackSoundEnable(bool on) {
  _isBackSoundEnable = on;
  if (!on) stopMusic();
  else if (!_backSoundChannel) startMusic();
}

void SoundController::startMusic() {
  if (_backSound) _backSoundChannel = _backSound->play(0, kEndless);
}

void SoundController::stopMusic() {
  if (_backSoundChannel) _backSoundChannel->stop();
  _backSoundChannel.reset();
}

void SoundController::switchButtonClickSound(const std::string& path) {
  _clickSound = sound(UrlManager::getUrl(path));
  if (_clickSound && !_clickSound->isLoaded()) _clickSound.reset();
}

void SoundController::clickSound() {
  if (clickChannel_) clickChannel_->stop();
  clickChannel_.reset();
  if (_clickSound && _isClickSound) clickChannel_ = _clickSound->play(0, 1, kClickVolume);
}

}  // namespace tarvek
