#pragma once
// Music and click sounds.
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

  /// Resolves the five sound paths; the asset roots must be set up before.
  SoundController(orvel::ICommand* command, ControllerContainer* controllerContainer);

  /// Loads the five sounds one after another, the last of the list first, then runs done. A sound that
  /// is missing or fails to load is logged and skipped, so that start-up always goes on.
  void load(const rt::Handler& done = {});
  /// The app went to the background (false) or came back (true).
  void setSoundActive(bool on);
  /// The kit-wide click: stops the last click and plays the chosen click sound when click sounds are on.
  void clickSound();
  void switchButtonClickSound(const std::string& path);
  void setButtonClickSoundEnable(bool on) { _isClickSound = on; }
  void setBackSoundEnable(bool on);

  /// The resolved paths, in list order (empty where a path resolved to nothing).
  const std::vector<std::string>& loadList() const { return loadList_; }
  /// The sound of a resolved path, or null.
  std::shared_ptr<rt::Sound> sound(const std::string& location) const;

private:
  void loadNext();
  void soundLoaded();
  void soundFailed(const std::string& reason);
  void startMusic();
  void stopMusic();

  ControllerContainer* controllerContainer;
  std::vector<std::string> loadList_;
  std::vector<std::string> pending_;
  std::map<std::string, std::shared_ptr<rt::Sound>> sounds_;
  rt::Handler loadDone_;
  std::shared_ptr<rt::Sound> _backSound;
  rt::SoundChannelPtr _backSoundChannel;
  std::shared_ptr<rt::Sound> _clickSound;
  rt::SoundChannelPtr clickChannel_;
  bool _isBackSoundEnable = true;
  bool _isClickSound = true;
  rt::Lifetime alive_;
};

}  // namespace tarvek
