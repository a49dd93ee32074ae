#pragma once
// The territory states the server sets; the client only reads them.

namespace tarvek {

class ArmyBattleState {
public:
  static constexpr int OFF = 1;
  static constexpr int OPEN = 2;
  static constexpr int ALLOW_APPLY = 3;
  static constexpr int WAIT_FIGHT = 4;
  static constexpr int READY_FIGHT = 5;
  static constexpr int FIGHTING = 6;
  static constexpr int OCCUPY = 7;
};

}  // namespace tarvek
