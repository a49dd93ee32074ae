#pragma once
// A sound loaded from a file or a package, and the channels that play it.
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace rt {

class SoundClip;
class SoundVoice;
class SoundChannel;
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

class Sound : public Native, public std::enable_shared_from_this<Sound> {
public:
  static std::shared_ptr<Sound> create() { return std::make_shared<Sound>(); }
  /// A sound from bytes in memory (a package's sound class); decoded at once, failure is traced.
  static std::shared_ptr<Sound> fromBytes(const std::string& name, const std::vector<uint8_t>& bytes);

  /// Reads and decodes a file; onComplete or onIoError (with the reason) runs in a later tick.
  void load(const std::string& path);
  Handler onComplete;
  Handler onIoError;

  const std::string& url() const { return url_; }
  bool isLoaded() const { return clip_ != nullptr; }
  bool isLoading() const { return loading_; }
  /// Milliseconds; 0 until loaded.
  double length() const;

  /// Plays from startMs, `loops` times (0 and 1 once, 2147483647 endless), at a volume of 0..1.
  /// Null when there is no sound output or nothing is loaded.
  SoundChannelPtr play(double startMs = 0, int loops = 0, double volume = 1);

  /// Whether the device has sound output.
  static bool hasOutput();

private:
  std::string url_;
  std::shared_ptr<SoundClip> clip_;
  bool loading_ = false;
  uint64_t loadId_ = 0;
};

/// One playback. Keeps playing when dropped; onSoundComplete runs once at its natural end.
class SoundChannel : public Native, public std::enable_shared_from_this<SoundChannel> {
public:
  explicit SoundChannel(std::shared_ptr<Sound> sound) : sound_(std::move(sound)) {}
  /// Milliseconds into the sound; kept where it was after stop() or the end.
  double position() const;
  void stop();
  bool playing() const { return voice_ != nullptr; }
  double volume() const { return volume_; }
  void setVolume(double v);
  const std::shared_ptr<Sound>& sound() const { return sound_; }

  Handler onSoundComplete;

private:
  friend class Sound;
  void finished();

  std::shared_ptr<Sound> sound_;
  std::shared_ptr<SoundVoice> voice_;
  double volume_ = 1;
  double endPosition_ = 0;
};

}  // namespace rt
