#pragma once
// The background music (one track for battles, one for everything else), the button click and the one-shot
// sounds, under the player's two switches.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/sound/Sound.h"

namespace tarvek {

class ControllerContainer;

class SoundController : public orvel::Controller {
public:
  static constexpr int kEndless = 2147483647;
  static constexpr double kClickVolume = 0.3;

  /// Resolves the five sound paths (the asset roots must be set up before) and becomes the kit's click sound.
  SoundController(orvel::ICommand* command, ControllerContainer* controllerContainer);
  ~SoundController() override;

  /// Loads the five sounds one after another, the last of the list first, then runs done. A sound that
  /// is missing or fails to load is logged and counts as loaded without sound, so start-up always goes on.
  /// Called while a load runs, done joins it.
  void load(const rt::Handler& done = {});
  /// Makes the sound of path the music, remembering the track it replaces and how far that one had played.
  void switchBackgroundSound(const std::string& path);
  /// Back to the track before the last switch, from where it was left.
  void soundGoBack();
  /// A one-shot sound, `loop` times; isSound puts it under the music switch, else under the click switch.
  void play(const std::string& path, int loop = 1, bool isSound = true);
  void setBackSoundEnable(bool on);
  void setButtonClickSoundEnable(bool on) { _isClickSound = on; }
  void switchButtonClickSound(const std::string& path);
  /// The app came back (true) or went to the background (false): the music starts from its beginning or stops.
  void setSoundActive(bool active);
  /// The kit-wide click: stops the last click and plays the chosen click sound when click sounds are on.
  void clickSound();

  /// The resolved paths, in list order (empty where a path resolved to nothing).
  const std::vector<std::string>& loadList() const { return loadList_; }
  /// The sound of a resolved path, or null.
  std::shared_ptr<rt::Sound> sound(const std::string& location) const;
  bool isBackSoundEnable() const { return _isBackSoundEnable; }
  bool isClickSound() const { return _isClickSound; }

private:
  void loadNext();
  void soundFailed(const std::string& reason);
  std::shared_ptr<rt::Sound> soundOf(const std::string& path) const;
  /// The current track from its start, without end; nothing while in the background.
  void startMusic();
  void stopMusic();
  void goBackTrackEnded(const rt::SoundChannelPtr& channel);

  ControllerContainer* controllerContainer;
  std::vector<std::string> loadList_;
  std::vector<std::string> pending_;
  std::map<std::string, std::shared_ptr<rt::Sound>> sounds_;
  std::vector<rt::Handler> loadDone_;
  bool loading_ = false;
  std::shared_ptr<rt::Sound> _backSound;
  rt::SoundChannelPtr _backSoundChannel;
  std::shared_ptr<rt::Sound> _lastBackSound;
  int64_t _position = 0;
  rt::SoundChannelPtr _tempSound;
  std::shared_ptr<rt::Sound> _clickSound;
  rt::SoundChannelPtr clickChannel_;
  bool _isBackSoundEnable = true;
  bool _isClickSound = true;
  // In the background no music channel is started, whatever asks for one.
  bool active_ = true;
  rt::Lifetime alive_;
};

}  // namespace tarvek
