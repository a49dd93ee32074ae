#pragma once
// The fake game server's interactive battles: 1900 hands out a battle's stretches in order (the first with its
// init), a player's turn follows each stretch but the last until 1902 plays the chosen cards, 1901 lets the server
// play the rest on its own, and the mode's result push goes out just before the stretch that finishes the battle.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace testsupport {

class FakeGameServer;

class FakeBattleServer {
public:
  /// The errno of a request naming a fight the server does not know, or a 1902 outside the player's turn.
  static constexpr int kRefused = 1;

  struct Battle {
    std::string fightId;
    rt::Value init;
    /// What each 1900 reply carries as `actionList`, in order; a player's turn follows every one but the last.
    std::vector<rt::Value> stretches;
    /// The push that carries the result: -712, -715, -1110, -1505 or -2704.
    int resultCode = -712;
    /// Its content; undefined takes the fixture "<resultCode>.json".
    rt::Value result;
    /// The stretch after a 1902 opens with the chosen cards moving to the field (off for recorded battles, whose
    /// actions already hold those moves).
    bool playsChosenCards = true;
    /// Every stretch comes with init again, not only the first (a faulty server).
    bool initEveryStretch = false;
    /// Runs right before the result push (a world that pushes what the battle changed first).
    std::function<void()> beforeResult;
  };

  /// What the server knows of a battle.
  struct State {
    size_t delivered = 0;  // stretches handed out
    bool turnOpen = false;
    bool automatic = false;
    bool finished = false;
    int resultPushes = 0;
    std::vector<std::vector<std::string>> chosen;  // the handCardIds of every 1902, in order
  };

  /// Answers 1900, 1901 and 1902 on the server from now on.
  explicit FakeBattleServer(FakeGameServer& server);
  FakeBattleServer(const FakeBattleServer&) = delete;
  FakeBattleServer& operator=(const FakeBattleServer&) = delete;

  /// Adds a battle, or starts it again from its beginning when one with its fight id is known.
  void add(Battle battle);
  const State* state(const std::string& fightId) const;

  /// A recorded battle ({init, actionList}) cut into stretches: a turn opens right before the first move of an
  /// own card to the field in each round.
  static Battle fromRecord(const std::string& fightId, const rt::Value& record, int resultCode = -712);
  /// The recorded campaign battle of the fixtures under that fight id.
  static Battle campaign(const std::string& fightId, int resultCode = -712);
  /// The prologue of a new player, paced for the tutorial's counts: a first turn with the three fixed cards,
  /// then three turns of the player's with 3, 2 and 1 hand cards, each count falling well inside its stretch.
  static Battle prologue(const std::string& fightId);
  /// One stretch of a paced battle: this many filler actions, then a turn dealing these own cards (no turn
  /// after the last stretch, which finishes the battle).
  struct Pace {
    int actions;
    std::vector<std::pair<std::string, int>> drawn;  // instance id and configuration id
  };
  /// A battle paced for the tutorial's counts of a campaign stage: stretch by stretch as given, each later one
  /// opening with the cards played going to the field.
  static Battle paced(const std::string& fightId, const std::vector<Pace>& stretches, int resultCode = -712);
  /// The hand cards of the prologue's turns, in hand order, and their configuration ids.
  static const std::vector<std::pair<std::string, int>>& prologueCards();
  /// The actions that open a turn: the own hero's action points, then each card drawn from the heap to the hand.
  static rt::Value turn(const std::string& heroId, int ap, const std::vector<std::string>& drawn);

  // Scripted trouble, through the server's own failures (the battle's state is left as it was).
  /// The next `times` 1900 requests fail with errorNo.
  void failPolls(int errorNo, int times = 1);
  /// The next 1901 is refused with errorNo.
  void refuseAuto(int errorNo = kRefused);
  /// Every 1900 reply waits this long (loop time) before it is written.
  void delayPolls(double ms) { pollDelayMs_ = ms; }

private:
  struct Entry {
    Battle battle;
    State state;
    std::vector<std::string> pendingMoves;
  };

  FakeGameServer& server_;
  std::map<std::string, Entry> battles_;
  double pollDelayMs_ = 0;
};

}  // namespace testsupport
