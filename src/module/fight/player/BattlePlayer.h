#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "kadu/timer/AnimationTimer.h"
#include "module/fight/player/VirtualClock.h"
#include "module/fight/player/battle/Battlefield.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class BattleUI;
class ControllerContainer;

/// Plays one battle's actions on its battlefield, on the battle's virtual clock. Every action is checked when it
/// is played: one the battlefield cannot show is logged with its index and completes without its show.
class BattlePlayer {
public:
  using Callback = std::function<void()>;

  BattlePlayer(BattleUI* battleUI, ControllerContainer* controllerContainer);
  ~BattlePlayer();

  void initBattlefield(const rt::Value& record);
  void initCamp1(const rt::Value& camp);
  void initCamp2(const rt::Value& camp);
  /// Plays in order and calls back after the last; the first call of a battle runs the start animation first.
  void play(const rt::Value& actions, Callback callback);

  void stop();
  void pause();
  void resume();
  bool paused() const { return paused_; }
  double accelerateRatio() const { return accelerateRatio_; }
  void setAccelerateRatio(double r);

  std::unique_ptr<Battlefield> battlefield;

private:
  struct Sequence {
    std::deque<rt::Value> actions;
    Callback callback;
  };
  void initCamp(Camp& camp, const rt::Value& record);
  void step(const std::shared_ptr<Sequence>& sequence);
  void dispatch(const rt::Value& action, Callback next);
  void play(const std::string& type, const rt::Value& action, const Callback& done, int index);
  void setRound(int round, Callback done);
  /// Each camp's parts in the fixed order: cards, runes, beauty, hero.
  template <class F>
  void eachPart(F f);
  /// Ends the running action without (the rest of) its show.
  void fail(const std::string& why);

  double accelerateRatio_ = 1;
  bool firstPlay_ = true;
  bool paused_ = false;
  bool inactive_ = false;
  int played_ = 0;
  VirtualClock clock_;
  std::shared_ptr<kadu::AnimationTimer> timer_;
  // The running action: its index, type and once-only completion.
  int currentIndex_ = -1;
  std::string currentType_;
  Callback currentDone_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
