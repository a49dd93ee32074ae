/*
 * Runs one sound through two independent flags, _playing and _paused, with the channel and
 * position kept between them. A play() during a pause only sets _playing, and resume() then starts
 * the sound from position 0. The output probe and the silence switch are static, so all instances
 * share them.
 */
#include "module/fight/player/battle/util/SoundEffect.h"

#include "container/ControllerContainer.h"
#include "module/systemSet/SystemSetController.h"

namespace tarvek {

void SoundEffect::reset() {
  silence = false;
  probed_ = false;
  haveSoundCard_ = false;
}

SoundEffect::SoundEffect(std::shared_ptr<rt::Sound> s, ControllerContainer* container)
    : sound(std::move(s)), controllerContainer(container) {
  // Probed once per run, also when it found no output.
  if (!probed_) {
    probed_ = true;
    haveSoundCard_ = rt::Sound::hasOutput();
  }
}

bool SoundEffect::effectsOn() const {
  // Without a container or a settings controller, effects count as switched off.
  auto* settings = controllerContainer ? controllerContainer->systemSetController : nullptr;
  return settings && settings->getIsEffect();
}

void SoundEffect::play() {
  if (!haveSoundCard_ || silence || !sound || _playing || !effectsOn()) return;
  _playing = true;
  position = 0;
  // Started while paused: it begins at the resume.
  if (!_paused) soundChannel = sound->play(0);
}

void SoundEffect::pause() {
  if (_paused) return;
  _paused = true;
  if (_playing && soundChannel) {
    // Read before the channel is dropped, since resume() opens a new channel from this value:
    // paused at 1200, it goes on from 1200.
    position = static_cast<int>(soundChannel->position());
    soundChannel->stop();
    soundChannel.reset();
  }
}

void SoundEffect::resume() {
  if (!_paused) return;
  _paused = false;
  if (_playing && sound) soundChannel = sound->play(position);
}

void SoundEffect::stop() {
  if (!_playing) return;
  _playing = false;
  if (soundChannel) soundChannel->stop();
}

}  // namespace tarvek
