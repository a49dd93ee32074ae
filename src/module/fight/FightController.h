#pragma once
#include <string>

#include "container/ModuleController.h"
#include "runtime/core/Handler.h"

namespace tarvek {

/// The battle control: the one door through which every feature starts a battle.
class FightController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Takes the battle in hand: its kind, fight id (empty for replays) and the two callbacks. The battle
  /// screen does not open yet; the request is logged.
  virtual void showView(const std::string& fightType, const std::string& fightId = "",
                        const rt::Handler& fightEndHandler = {}, const rt::Handler& rewardsEndHandler = {});

  const std::string& fightType() const { return _fightType; }
  const std::string& fightId() const { return _fightId; }
  const rt::Handler& fightEndHandler() const { return _fightEndHandler; }

private:
  std::string _fightType;
  std::string _fightId;
  rt::Handler _fightEndHandler;
  rt::Handler _rewardsEndHandler;
};

}  // namespace tarvek
