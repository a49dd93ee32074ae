#pragma once
// A sound layer that plays nothing and records what was asked of it, timed by the loop's clock.
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/sound/SoundBackend.h"

namespace rt {

/// Used headless and in tests. Lengths come from WAV headers and MPEG audio frames.
/// Lines of the log: "load NAME LENGTHms", "play NAME from MS loops N volume V", "stop NAME at MS",
/// "complete NAME".
class RecordingSoundBackend : public SoundBackend {
public:
  explicit RecordingSoundBackend(bool output = true) : output_(output) {}

  bool hasOutput() const override { return output_; }
  void setOutput(bool on) { output_ = on; }
  std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                    std::string& error) override;
  std::shared_ptr<SoundVoice> play(const std::shared_ptr<SoundClip>& clip, double startMs, int loops, double volume,
                                   std::function<void()> onComplete) override;

  const std::vector<std::string>& log() const { return *log_; }
  void clearLog() { log_->clear(); }
  /// Voices playing now.
  size_t playingCount() const;

  /// Length in milliseconds of WAV or MPEG audio bytes; negative when they are neither.
  static double measure(const std::vector<uint8_t>& bytes);

private:
  class Voice;
  bool output_;
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
  std::vector<std::weak_ptr<Voice>> voices_;
};

}  // namespace rt
