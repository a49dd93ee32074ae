#pragma once
#include <memory>

#include "runtime/sound/Sound.h"

namespace tarvek {

class ControllerContainer;

/// One use of a battle sound: plays once, pauses and resumes at the position it had.
class SoundEffect {
public:
  /// No effect sound starts while set (the prologue battle runs ahead with it).
  static inline bool silence = false;
  /// Forgets the probe and the silence, as at the start of a run.
  static void reset();

  SoundEffect(std::shared_ptr<rt::Sound> sound, ControllerContainer* controllerContainer);

  void play();
  void pause();
  void resume();
  void stop();
  bool playing() const { return _playing; }
  bool paused() const { return _paused; }

private:
  bool effectsOn() const;

  static inline bool probed_ = false;
  static inline bool haveSoundCard_ = false;

  std::shared_ptr<rt::Sound> sound;
  ControllerContainer* controllerContainer;
  bool _playing = false;
  bool _paused = false;
  rt::SoundChannelPtr soundChannel;
  int position = 0;
};

}  // namespace tarvek
