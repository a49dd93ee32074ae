#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace orvel {
class IData;
}

namespace tarvek {

class ControllerContainer;
class FightView;

/// The end of a battle: the result window of its kind, then the caller's fight-end callback, the reward pop-ups
/// with the stored result's items and the caller's rewards-end callback. The battle control owns one and makes
/// `showResult` the finish callback of every battle that has a result window.
class FightResult {
public:
  /// Gold coins and experience of a reward object.
  struct CoinExp {
    int32_t exp = 0;
    int32_t coin = 0;
  };
  /// What the battle control hands over when its battle is over; the callbacks run at most once.
  struct Battle {
    std::string fightType;
    /// The pass condition of a "normal" battle (setResultCondition).
    std::string condition;
    rt::Handler fightEndHandler;
    rt::Handler rewardsEndHandler;
  };

  FightResult(orvel::IData* data, ControllerContainer* controllers, FightView* view);

  /// Closes the battle screen (`closeBattle`), then opens the result window for the battle's kind. The battle
  /// counts as not won until its result says otherwise.
  void showResult(Battle battle);
  /// The battle control's close reports here: a battle that closes without a result window (the prologue, the
  /// tutorial's close) leaves no stored result behind for the next battle's window.
  void battleClosed();
  /// Whether the battle whose result window was shown last counted as a win.
  bool getHasWin() const { return _hasWin; }

  static CoinExp getCoinExp(const rt::Value& rewards);
  /// Points (term 8) of a reward object; 0 for none.
  static int32_t getIntegral(const rt::Value& rewards);

  /// The tap on the result window: drops it, runs the fight-end callback, `resultEnded`, the reward pop-ups.
  void backDone();

  /// The battle control's close (screen, poll, chosen cards); set by the owner.
  std::function<void()> closeBattle;
  /// Runs after the fight-end callback: the owner drops its tips and sets the stage id to -1.
  std::function<void()> resultEnded;

private:
  void showKind();
  void showInteractive(const rt::Value& result);
  void place();
  void tapped();
  rt::Value storedResult() const;

  orvel::IData* data;
  ControllerContainer* controllerContainer;
  FightView* view;
  Battle battle_;
  bool _hasWin = false;
  // True while showResult closes the battle screen, so that close keeps the stored result.
  bool showing_ = false;
};

}  // namespace tarvek
