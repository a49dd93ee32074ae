/*
 * Ties sounds and their playbacks to the current backend. A Sound gets its clip at once from
 * fromBytes() or in a posted task from load(), and play() wraps the backend's voice in a
 * SoundChannel. The channel holds its voice only while it plays: stop() and finished() save the
 * position first and then let the voice go.
 */
#include "runtime/sound/Sound.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/SoundBackend.h"

namespace rt {

std::shared_ptr<Sound> Sound::fromBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  auto s = create();
  s->url_ = name;
  std::string error;
  s->clip_ = SoundBackend::current().decode(name, bytes, error);
  if (!s->clip_) trace("sound: " + name + " is not playable: " + error);
  return s;
}

void Sound::load(const std::string& path) {
  url_ = path;
  loading_ = true;
  // Each load takes a new number, and a task with an outdated one does nothing, so of overlapping
  // loads only the latest reports. The weak pointer lets a sound be dropped while its load is
  // waiting.
  uint64_t id = ++loadId_;
  std::weak_ptr<Sound> weak = weak_from_this();
  Loop::current().post([weak, id, path] {
    auto self = weak.lock();
    if (!self || self->loadId_ != id) return;
    self->loading_ = false;
    std::string error;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot open the file";
    } else {
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      self->clip_ = SoundBackend::current().decode(path, bytes, error);
    }
    if (self->clip_) {
      self->onComplete.executeWith({Value(path)});
    } else {
      trace("sound: loading " + path + " failed: " + error);
      self->onIoError.executeWith({Value(error)});
    }
  });
}

double Sound::length() const { return clip_ ? clip_->lengthMs : 0; }

bool Sound::hasOutput() { return SoundBackend::current().hasOutput(); }

SoundChannelPtr Sound::play(double startMs, int loops, double volume) {
  auto& backend = SoundBackend::current();
  if (!clip_ || !backend.hasOutput()) return nullptr;
  // Written as a negation so that NaN also becomes 0.
  if (!(startMs >= 0)) startMs = 0;
  volume = std::clamp(volume, 0.0, 1.0);
  auto channel = std::make_shared<SoundChannel>(shared_from_this());
  channel->volume_ = volume;
  // The channel owns the voice and the voice may own this callback; a strong pointer would let the
  // two keep each other alive.
  std::weak_ptr<SoundChannel> weak = channel;
  channel->voice_ = backend.play(clip_, startMs, loops, volume, [weak] {
    if (auto c = weak.lock()) c->finished();
  });
  if (!channel->voice_) return nullptr;
  return channel;
}

double SoundChannel::position() const { return voice_ ? voice_->position() : endPosition_; }

void SoundChannel::stop() {
  if (!voice_) return;
  endPosition_ = voice_->position();
  // The channel is already without a voice when it stops, so finished() would find nothing to do.
  auto v = std::move(voice_);
  v->stop();
}

void SoundChannel::setVolume(double v) {
  volume_ = std::clamp(v, 0.0, 1.0);
  if (voice_) voice_->setVolume(volume_);
}

void SoundChannel::finished() {
  if (!voice_) return;
  endPosition_ = voice_->position();
  // Cleared before the handler runs, which then sees playing() as false and the saved end
  // position.
  voice_.reset();
  onSoundComplete.execute();
}

}  // namespace rt
