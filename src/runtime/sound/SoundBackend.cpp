/*
 * Owns the process's single sound backend and chooses it when current() first finds none. The
 * choice is made again after install(nullptr).
 */
#include "runtime/sound/SoundBackend.h"

#include <cstdlib>

#include "runtime/sound/MixerSoundBackend.h"
#include "runtime/sound/RecordingSoundBackend.h"

namespace rt {

namespace {
std::unique_ptr<SoundBackend>& slot() {
  static std::unique_ptr<SoundBackend> backend;
  return backend;
}
}  // namespace

SoundBackend& SoundBackend::current() {
  auto& b = slot();
  if (!b) {
    const char* headless = std::getenv("TARVEK_HEADLESS");
    // Unset, empty and "0" all mean not headless; any other value selects the recording backend
    // with output on.
    if (headless && *headless && std::string(headless) != "0") {
      b = std::make_unique<RecordingSoundBackend>();
    } else {
      auto mixer = std::make_unique<MixerSoundBackend>();
      if (mixer->hasOutput()) b = std::move(mixer);
      else b = std::make_unique<RecordingSoundBackend>(false);  // no device: nothing plays
    }
  }
  return *b;
}

void SoundBackend::install(std::unique_ptr<SoundBackend> backend) { slot() = std::move(backend); }

}  // namespace rt
