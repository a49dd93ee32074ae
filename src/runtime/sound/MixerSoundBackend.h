#pragma once
// Sound through SDL_mixer: each file is decoded to samples once, and voices are mixer channels.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/sound/SoundBackend.h"

namespace rt {

class MixerSoundBackend : public SoundBackend {
public:
  /// Opens the audio device; hasOutput() tells whether that worked.
  MixerSoundBackend();
  ~MixerSoundBackend() override;

  bool hasOutput() const override { return open_; }
  std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                    std::string& error) override;
  std::shared_ptr<SoundVoice> play(const std::shared_ptr<SoundClip>& clip, double startMs, int loops, double volume,
                                   std::function<void()> onComplete) override;

private:
  class Clip;
  class Voice;
  static void channelFinished(int channel);
  void drainFinished();

  bool open_ = false;
  int frequency_ = 44100;
  int frameBytes_ = 4;
  Loop* loop_ = nullptr;
  ListenerId hook_ = 0;
  // Channel to voice; finished channels are queued by the audio thread and handled on the loop's.
  std::mutex mutex_;
  std::map<int, std::shared_ptr<Voice>> playing_;
  std::vector<std::shared_ptr<Voice>> finished_;
};

}  // namespace rt
