/*
 * Plays three kinds of sound under two player switches: one music track, one click channel and one
 * channel for one-shot sounds. The constructor turns the paths into locations, and load() fills a
 * map from location to sound, which later requests look up; before load() has reached a sound,
 * asking for it gives null. Music is held as a chosen track and, apart from it, the channel
 * playing it, so the choice survives a stop and can be started again. Handlers given to sounds and
 * channels hold a lifetime reference and do nothing once the controller is gone.
 */
#include "module/sound/SoundController.h"

#include <cmath>

#include "module/sound/SoundType.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "ulvar/core/components/UMenuButton.h"

namespace tarvek {

SoundController::SoundController(orvel::ICommand* cmd, ControllerContainer* controllers)
    : orvel::Controller(cmd), controllerContainer(controllers) {
  for (const char* path : {SoundType::BACKGROUND_FIGHT, SoundType::BACKGROUND_NORMAL, SoundType::BUTTON_CLICK_FIGHT,
                           SoundType::BUTTON_CLICK_MAGIC_TOWER, SoundType::BUTTON_CLICK_NORMAL})
    loadList_.push_back(UrlManager::getUrl(path));
  ulvar::UMenuButton::setGClickHandler(rt::Handler(this, &SoundController::clickSound));
}

SoundController::~SoundController() {
  // A newer controller's click stays.
  if (ulvar::UMenuButton::gClickHandler() == rt::Handler(this, &SoundController::clickSound))
    ulvar::UMenuButton::setGClickHandler({});
}

std::shared_ptr<rt::Sound> SoundController::sound(const std::string& location) const {
  auto it = sounds_.find(location);
  return it == sounds_.end() ? nullptr : it->second;
}

std::shared_ptr<rt::Sound> SoundController::soundOf(const std::string& path) const {
  std::string location = UrlManager::getUrl(path);
  return location.empty() ? nullptr : sound(location);
}

void SoundController::load(const rt::Handler& done) {
  loadDone_.push_back(done);
  // A load already running calls this caller back too when it ends.
  if (loading_) return;
  loading_ = true;
  pending_ = loadList_;
  loadNext();
}

void SoundController::loadNext() {
  while (!pending_.empty() && pending_.back().empty()) {
    rt::trace("sound: a sound of the start-up list is in none of the asset folders; it stays silent");
    pending_.pop_back();
  }
  if (pending_.empty()) {
    loading_ = false;
    // The waiting callers are moved out first, and loading_ is already false, so a handler that
    // calls load() again starts a new run instead of changing the vector being walked here.
    std::vector<rt::Handler> done = std::move(loadDone_);
    loadDone_.clear();
    for (const rt::Handler& h : done) h.execute();
    return;
  }
  std::string location = pending_.back();
  pending_.pop_back();
  auto s = rt::Sound::create();
  // The sound is stored before its result is known and stays in the map after a failure, so
  // finding it there does not mean it is loaded.
  sounds_[location] = s;
  rt::LifetimeRef alive = alive_;
  s->onComplete = rt::Handler([this, alive] {
    if (!alive.expired()) loadNext();
  });
  s->onIoError = rt::Handler([this, alive](const std::string& reason) {
    if (!alive.expired()) soundFailed(reason);
  });
  s->load(location);
}

void SoundController::soundFailed(const std::string& reason) {
  rt::trace("sound: a start-up sound did not load (" + reason + "); it stays silent");
  loadNext();
}

void SoundController::switchBackgroundSound(const std::string& path) {
  if (!_isBackSoundEnable) return;
  auto next = soundOf(path);
  // The track already chosen plays on without a restart. A path without a sound gives null, which
  // stops the music but still remembers the old track.
  if (next == _backSound) return;
  if (_backSoundChannel) {
    _position = static_cast<int64_t>(std::floor(_backSoundChannel->position()));
    stopMusic();
  }
  _lastBackSound = _backSound;
  _backSound = next;
  startMusic();
}

void SoundController::soundGoBack() {
  if (!_isBackSoundEnable) return;
  stopMusic();
  if (!_lastBackSound) return;
  _backSound = _lastBackSound;
  if (!active_) return;
  // One pass from the saved position; when it ends, goBackTrackEnded() starts the endless play
  // from 0. In the background the method has returned by now with the track chosen, so
  // setSoundActive(true) starts it.
  _backSoundChannel = _backSound->play(static_cast<double>(_position), 1);
  if (!_backSoundChannel) return;
  rt::LifetimeRef alive = alive_;
  // The handler is stored in the channel itself, so a strong pointer here would keep the channel
  // alive through its own handler.
  std::weak_ptr<rt::SoundChannel> weak = _backSoundChannel;
  _backSoundChannel->onSoundComplete = rt::Handler([this, alive, weak] {
    if (!alive.expired()) goBackTrackEnded(weak.lock());
  });
}

void SoundController::goBackTrackEnded(const rt::SoundChannelPtr& channel) {
  // Only the channel still playing the music: a stopped or replaced one has no say.
  if (!channel || channel != _backSoundChannel) return;
  _position = 0;
  _backSoundChannel.reset();
  startMusic();
}

void SoundController::play(const std::string& path, int loop, bool isSound) {
  if (isSound ? !_isBackSoundEnable : !_isClickSound) return;
  // One-shot sounds share one channel: a new request cuts off the last one, even when its own path
  // has no sound.
  if (_tempSound) _tempSound->stop();
  _tempSound.reset();
  if (auto s = soundOf(path)) _tempSound = s->play(0, loop);
}

void SoundController::setSoundActive(bool active) {
  active_ = active;
  if (active && _isBackSoundEnable) {
    if (!_backSoundChannel) startMusic();
  } else {
    stopMusic();
  }
}

void SoundController::setBackSoundEnable(bool on) {
  _isBackSoundEnable = on;
  if (!on) stopMusic();
  else if (!_backSoundChannel) startMusic();
}

void SoundController::startMusic() {
  if (_backSound && active_) _backSoundChannel = _backSound->play(0, kEndless);
}

void SoundController::stopMusic() {
  if (_backSoundChannel) _backSoundChannel->stop();
  _backSoundChannel.reset();
}

void SoundController::switchButtonClickSound(const std::string& path) {
  _clickSound = soundOf(path);
  // A sound that failed to load is still in the map, so it is dropped here and clicks stay silent.
  if (_clickSound && !_clickSound->isLoaded()) _clickSound.reset();
}

void SoundController::clickSound() {
  if (clickChannel_) clickChannel_->stop();
  clickChannel_.reset();
  if (_clickSound && _isClickSound) clickChannel_ = _clickSound->play(0, 1, kClickVolume);
}

}  // namespace tarvek
