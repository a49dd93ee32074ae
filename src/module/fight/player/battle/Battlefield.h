#pragma once
#include <functional>
#include <memory>
#include <string>

#include "module/fight/player/battle/Camp.h"
#include "module/fight/player/battle/component/List.h"
#include "module/fight/player/battle/component/ScrollableList.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/Record.h"
#include "runtime/core/Lifetime.h"
#include "runtime/display/Sprite.h"
#include "ulvar/core/components/Label.h"

namespace tarvek {

class BattleUI;
class ControllerContainer;
class Soldier;

/// Both camps on the battle screen: rows, layers, the round, the start animation, tidy and unit lookup.
class Battlefield : public Record {
public:
  using Callback = std::function<void()>;

  Battlefield(BattleUI* battleUI, ControllerContainer* controllerContainer);
  ~Battlefield() override;

  void init(const rt::Value& record);
  /// Puts display on top of the effect layer at point, taken in anchor's space when there is one.
  void addDisplayerObject(const rt::DisplayObject* anchor, rt::Point point, const rt::DisplayObjectPtr& display);
  rt::Point transformPoint(const rt::DisplayObject* anchor, rt::Point point) const;
  void start(Callback callback);
  void setRound(int round, Callback callback);
  void tidy(Callback callback);
  /// Camp 1 before camp 2; none for an id no unit carries.
  Soldier* getSoldier(const std::string& id) const;

  void stop() override;
  void pause() override;
  void resume() override;

  /// Seconds of a base duration at the current ratio, fixed by the caller when its tween starts.
  double duration(double base) const { return base / (accelerateRatio > 0 ? accelerateRatio : 1); }
  /// A step of a running show: dropped once the battlefield is stopped or gone; whatever it throws is reported
  /// to onFault instead of crossing the callback.
  std::function<void()> safe(std::function<void()> step) const;
  template <class T>
  std::function<void(T)> safe1(std::function<void(T)> step) const {
    auto guard = guardState();
    auto held = hold(std::move(step));
    return [guard, held](T v) {
      if (auto fn = *held) run(guard, [&] { fn(v); });
    };
  }
  bool stopped() const { return stopped_; }
  rt::LifetimeRef life() const { return alive_; }

  /// Told when a step fails, with the index of the action that started the step; the player ends that action
  /// without its show when it is still running.
  std::function<void(int action, const std::string&)> onFault;
  /// The action being played, named by every step made while it runs (-1 outside actions).
  int actionIndex = -1;

  double accelerateRatio = 1;
  double _tidyDuration = 0.3;
  std::unique_ptr<Camp> camp1, camp2;
  std::shared_ptr<rt::Sprite> effectLayer, shadeLayer;
  ulvar::Label* roundLabel = nullptr;
  std::shared_ptr<List> handList;
  std::shared_ptr<ScrollableList> fightList1, fightList2;
  std::shared_ptr<kadu::Animation> cemetery;
  rt::Value data = rt::Value::object();
  BattleUI* battleUI;
  ControllerContainer* controllerContainer;

private:
  struct GuardState {
    rt::LifetimeRef alive;
    const Battlefield* self;
    int action;
  };
  std::shared_ptr<GuardState> guardState() const {
    return std::make_shared<GuardState>(GuardState{alive_, this, actionIndex});
  }
  /// A step's function, let go when the battlefield goes: a step an animation holds may hold that animation,
  /// and an animation that never ends would keep both for good.
  template <class F>
  std::shared_ptr<F> hold(F f) const {
    auto held = std::make_shared<F>(std::move(f));
    if (steps_.size() >= stepsSwept_ * 2 + 64) sweepSteps();
    steps_.push_back({held, [weak = std::weak_ptr<F>(held)] {
                        if (auto p = weak.lock()) *p = nullptr;
                      }});
    return held;
  }
  void sweepSteps() const;
  mutable std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> steps_;
  mutable size_t stepsSwept_ = 0;
  static void run(const std::shared_ptr<GuardState>& g, const std::function<void()>& f);
  std::shared_ptr<ScrollableList> makeFightList(double x);
  void tidyRow(List& row, const std::string& name, const std::shared_ptr<MulitCallback>& join);

  bool stopped_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
