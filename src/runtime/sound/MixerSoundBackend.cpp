/*
 * Decodes sound files into SDL_mixer chunks and plays each voice on a mixer channel. play() makes
 * a chunk over the samples from the start position on, claims a free channel and enters the voice
 * in playing_. When the mixer reports that channel as finished, channelFinished moves the voice to
 * finished_, and a hook on the loop's Io phase runs the completions later, on the loop's thread.
 * The mutex guards both containers and is released before Mix_PlayChannel and Mix_HaltChannel,
 * which can call back into channelFinished.
 */
#include "runtime/sound/MixerSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Trace.h"

namespace rt {

namespace {
// The mixer's callback gets only a channel number, so it finds the backend through this pointer.
MixerSoundBackend* active = nullptr;
constexpr int kChannels = 32;
}  // namespace

class MixerSoundBackend::Clip : public SoundClip {
public:
  ~Clip() override {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_Chunk* chunk = nullptr;
};

class MixerSoundBackend::Voice : public SoundVoice {
public:
  double position() const override {
    std::lock_guard<std::mutex> lock(owner->mutex_);
    if (ended) return endPos;
    return live();
  }
  void stop() override {
    {
      std::lock_guard<std::mutex> lock(owner->mutex_);
      if (ended) return;
      endPos = live();
      ended = true;
      owner->playing_.erase(channel);
    }
    // Halting runs channelFinished at once; the channel is already forgotten, so no completion follows.
    Mix_HaltChannel(channel);
  }
  void setVolume(double v) override {
    // The channel of an ended voice may already belong to another, so its volume is left alone.
    // 0.5 becomes 64 of the mixer's 128.
    if (!ended) Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  }

  // Wraps the elapsed time into the repeated part: a 1000 ms clip started at 400 has a segment of
  // 600, so after 1500 ms it stands at 400 + 300 = 700.
  double live() const {
    double segment = clip->lengthMs - start;
    if (segment <= 0) return start;
    double elapsed = static_cast<double>(SDL_GetTicks64() - startTicks);
    return start + std::fmod(elapsed, segment);
  }

  MixerSoundBackend* owner = nullptr;
  // Keeps the samples alive, since part points into them instead of owning a copy.
  std::shared_ptr<Clip> clip;
  Mix_Chunk* part = nullptr;  // the clip's samples from the start position on
  int channel = -1;
  double start = 0;
  uint64_t startTicks = 0;
  bool ended = false;
  double endPos = 0;
  std::function<void()> done;

  ~Voice() override {
    if (part) Mix_FreeChunk(part);
  }
};

MixerSoundBackend::MixerSoundBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // open_ stays false on this path, which makes decode() and play() return null and the
    // destructor do nothing.
    trace(std::string("sound: no audio: ") + SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    trace(std::string("sound: the audio device did not open: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  int channels = 2;
  // Chunks hold samples in the opened format, so lengths are reckoned with what the device really
  // uses: 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
  Mix_QuerySpec(&frequency_, &format, &channels);
  frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  Mix_AllocateChannels(kChannels);
  active = this;
  Mix_ChannelFinished(&MixerSoundBackend::channelFinished);
  open_ = true;
}

MixerSoundBackend::~MixerSoundBackend() {
  if (!open_) return;
  // The callback goes first, so that halting all channels queues no completions.
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  active = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    playing_.clear();
    finished_.clear();
  }
  // The hook is removed only if the loop it was added to is still the current one; otherwise loop_
  // may point to a loop that is gone.
  if (hook_ && loop_ && Loop::hasCurrent() && &Loop::current() == loop_) loop_->removePhaseHook(hook_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSoundBackend::channelFinished(int channel) {
  MixerSoundBackend* self = active;
  if (!self) return;
  std::lock_guard<std::mutex> lock(self->mutex_);
  auto it = self->playing_.find(channel);
  // A stopped voice is forgotten before its halt; one that just took over the channel plays another chunk.
  if (it == self->playing_.end() || it->second->part != Mix_GetChunk(channel)) return;
  it->second->endPos = it->second->clip->lengthMs;
  it->second->ended = true;
  // The queue takes over the reference, so the voice and its chunk are not freed inside the
  // mixer's callback.
  self->finished_.push_back(std::move(it->second));
  self->playing_.erase(it);
}

void MixerSoundBackend::drainFinished() {
  std::vector<std::shared_ptr<Voice>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping the queue out lets the completions run without the lock; one that calls play() or
    // stop() would otherwise deadlock.
    done.swap(finished_);
  }
  for (auto& v : done)
    if (v->done) v->done();
}

std::shared_ptr<SoundClip> MixerSoundBackend::decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                                     std::string& error) {
  if (!open_) {
    error = "no audio device";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the mixer close the stream, also when loading fails.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->chunk = chunk;
  clip->name = name;
  // 176400 bytes at 44100 Hz and 4 bytes a frame are 1000 ms.
  clip->lengthMs = chunk->alen * 1000.0 / (static_cast<double>(frequency_) * frameBytes_);
  return clip;
}

std::shared_ptr<SoundVoice> MixerSoundBackend::play(const std::shared_ptr<SoundClip>& base, double startMs, int loops,
                                                    double volume, std::function<void()> onComplete) {
  // A clip made by another kind of backend fails this cast and gives null.
  auto clip = std::dynamic_pointer_cast<Clip>(base);
  if (!open_ || !clip) return nullptr;
  if (!loop_) {
    loop_ = &Loop::current();
    hook_ = loop_->addPhaseHook(Phase::Io, [this](bool) { drainFinished(); });
  }
  auto v = std::make_shared<Voice>();
  v->owner = this;
  v->clip = clip;
  v->start = std::clamp(startMs, 0.0, clip->lengthMs);
  // The cast comes before the multiplication, so the offset falls on a whole frame: 0.03 ms is 1.3
  // frames, cut to 1, which is byte 4.
  Uint32 offset = static_cast<Uint32>(v->start * frequency_ / 1000.0) * frameBytes_;
  offset = std::min(offset, clip->chunk->alen);
  // A chunk over the tail of the samples, so every repeat starts again at the start position.
  v->part = Mix_QuickLoad_RAW(clip->chunk->abuf + offset, clip->chunk->alen - offset);
  if (!v->part || clip->chunk->alen == offset) return nullptr;
  // The mixer counts repeats after the first pass: 3 loops become 2, 0 and 1 become 0, and -1 is
  // endless.
  int repeats = loops >= kEndless ? -1 : std::max(0, loops - 1);
  v->done = std::move(onComplete);
  {
    // The channel is chosen and registered before it plays, without holding our lock while the mixer
    // takes its own (the audio thread holds that one when it reports a finished channel).
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < kChannels && v->channel < 0; ++i)
      if (!Mix_Playing(i) && !playing_.count(i)) v->channel = i;
    if (v->channel < 0) return nullptr;
    v->startTicks = SDL_GetTicks64();
    playing_[v->channel] = v;
  }
  Mix_Volume(v->channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(v->channel, v->part, repeats) < 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this the channel would count as taken from then on.
    playing_.erase(v->channel);
    return nullptr;
  }
  return v;
}

}  // namespace rt
