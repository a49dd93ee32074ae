#pragma once
// What sound playback needs of an audio layer: decoding, voices with a position, and their completion.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

/// Decoded sound data, shared by the sound and every voice that plays it.
class SoundClip {
public:
  virtual ~SoundClip() = default;
  std::string name;
  double lengthMs = 0;
};

/// One playback of a clip.
class SoundVoice {
public:
  virtual ~SoundVoice() = default;
  /// Milliseconds into the clip.
  virtual double position() const = 0;
  /// Ends playback; the completion never comes afterwards.
  virtual void stop() = 0;
  virtual void setVolume(double volume) = 0;
};

/// An audio layer. Completions run on the loop's thread, never inside play().
class SoundBackend {
public:
  /// Plays once more per unit of `loops` above 1; this count means endless.
  static constexpr int kEndless = 2147483647;

  virtual ~SoundBackend() = default;
  /// Whether sounds are heard (or, for the recording layer, taken as heard).
  virtual bool hasOutput() const = 0;
  /// Decodes the bytes of a sound file; null with `error` set when they are no sound.
  virtual std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                            std::string& error) = 0;
  /// Plays from startMs, `loops` times (0 and 1 play once; every repeat starts again at startMs).
  /// Null when there is no output.
  virtual std::shared_ptr<SoundVoice> play(const std::shared_ptr<SoundClip>& clip, double startMs, int loops,
                                           double volume, std::function<void()> onComplete) = 0;

  /// The layer in use: installed, or chosen on first use (recording when headless or without audio).
  static SoundBackend& current();
  /// Replaces the layer (tests install a recording one); null goes back to choosing on first use.
  static void install(std::unique_ptr<SoundBackend> backend);
};

}  // namespace rt
