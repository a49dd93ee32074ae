#pragma once
#include <functional>
#include <memory>
#include <string>

#include "container/ModuleController.h"
#include "module/fight/player/FightPlayerModel.h"
#include "runtime/core/Value.h"

namespace tarvek {

class BattleUI;
class BattlePlayer;

/// The battle playback: sets up the battle screen, builds the camps, plays actions one at a time between the
/// tutorial's hook calls (parking while its halt flag is set), preloads what a skill needs, and closes the screen.
class FightPlayerController : public ModuleController {
public:
  using ActionCallback = std::function<void(const std::string& phase, const rt::Value& action)>;

  FightPlayerController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                        ResourceContainer* resources, ControllerContainer* controllers);
  ~FightPlayerController() override;

  /// Only while closed; loads the battle's packages, then builds a new screen and player and calls back.
  void prepare(std::function<void(BattleUI*)> callback, bool autoShow = true);
  void init(const rt::Value& init);
  void show();
  void play(const rt::Value& actions, std::function<void()> callback);
  void close();
  /// Passed to the player while a battle is prepared; between battles they do nothing.
  void pause();
  void resume();
  bool paused() const;
  double accelerateRatio() const;
  void setAccelerateRatio(double r);

  /// Writing false while it is true runs the parked step at once, inside the write.
  bool actionInterrupted() const { return actionInterrupted_; }
  void setActionInterrupted(bool v);

  /// "close", "prepare" or "init".
  const std::string& state() const { return state_; }

  ActionCallback actionCallback;
  std::shared_ptr<BattleUI> battleUI;
  std::unique_ptr<BattlePlayer> battlePlayer;

private:
  struct Sequence;
  void step(const std::shared_ptr<Sequence>& sequence);
  void playAction(const rt::Value& action, std::function<void()> played);
  void afterAction(const std::shared_ptr<Sequence>& sequence, const rt::Value& action);
  void preloadSkill(const rt::Value& action, std::function<void(rt::Value)> ready);
  void preloadStanding(const rt::Value& action, std::function<void(rt::Value)> ready);
  /// False (traced) between battles, when there is no player to pass the call to.
  bool prepared(const char* what) const;
  /// Parks the step when the halt flag is set, runs it otherwise.
  void runOrPark(std::function<void()> next);

  FightPlayerModel model;
  bool inactive_ = false;
  std::string state_ = "close";
  bool actionInterrupted_ = false;
  std::function<void()> parkedStep_;
  bool autoShow_ = true;
  rt::Lifetime battleLife_;
};

}  // namespace tarvek
