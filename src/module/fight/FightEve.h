#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "module/util/BusyRequest.h"
#include "runtime/core/Value.h"

namespace orvel {
class ICommand;
}

namespace tarvek {

class ControllerContainer;

/// The prologue battle of a new player: set up on 4201, played silent and at high speed behind the opening
/// story until the first player turn, where three fixed hand cards are played for the player.
class FightEve {
public:
  using Callback = std::function<void()>;
  /// What the prologue asks of the battle control; its owner wires each to the battle control's own operation.
  struct Battle {
    std::function<void(Callback ready, bool autoShow)> prepare;
    std::function<void(const std::string& fightId, Callback finish, bool automatic, bool skippable, Callback wait)>
        fight;
    /// Ends the battle screen; the prologue's finish callback.
    Callback close;
    /// Lets the round poll go on (directing false).
    Callback resumePoll;
    /// The ordinary player's turn.
    Callback playerTurn;
  };
  static constexpr double kPrologueRatio = 300;
  static constexpr double kNormalRatio = 1.3;
  static constexpr const char* kFixedCards[] = {"hero1_card_0", "hero1_card_1", "hero1_card_2"};

  FightEve(orvel::ICommand* cmd, ControllerContainer* controllers);

  void eveFightShow();
  /// Player turns reached by prologue battles since the app started; never reset.
  int32_t eveDirectFightTimes = 0;

  Battle battle;

private:
  void eveReply(const rt::Value& reply, const rt::Value&);
  void screenReady();
  void waitForPlayer();
  void fixedTurnPlayed();

  orvel::ICommand* command;
  ControllerContainer* controllerContainer;
  std::string fightId_;
  BusyRequest fixedTurn_{nullptr};
};

}  // namespace tarvek
