#pragma once
// Timed changes of numeric properties, curved and polyline paths, delayed calls; driven by the loop's frames.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Handler.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Geometry.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenTarget.h"

namespace rt {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// What a tween does besides its duration.
struct TweenVars {
  /// End values by property name.
  std::vector<std::pair<std::string, double>> to;
  /// Start values; a property without one starts from the value it has when the tween begins.
  std::vector<std::pair<std::string, double>> from;
  /// x and y of `to` are reached along the quadratic Bézier curve bent by this control point.
  std::optional<Point> bezierControl;
  /// x and y follow this polyline at an even speed, starting from where the object stands.
  std::vector<Point> path;
  /// scaleX, scaleY and rotation of `to` turn about this point of the parent's space (x and y follow).
  std::optional<Point> pivot;
  /// Seconds before the tween begins.
  double delay = 0;
  Ease ease = Ease::QuadOut;
  /// After every update.
  Handler onUpdate;
  /// After the last update, which sets the end values exactly.
  Handler onComplete;
  /// The group the tween belongs to (a screen, a unit): killOwner stops only its tweens, and the tween
  /// ends uncalled once the owner's lifetime ended.
  LifetimeRef owner;
};

/// One running tween. Updates come with the loop's frames, never inside the call that starts it;
/// a killed tween never completes; a zero duration completes with the next frame.
class Tween : public Native, public std::enable_shared_from_this<Tween> {
public:
  static TweenPtr to(TweenTargetPtr target, double seconds, TweenVars vars);
  /// A call after `seconds` (with the next frame at or after that time).
  static TweenPtr delayedCall(double seconds, Handler fn, const LifetimeRef& owner = {});

  /// Ends the tween where it stands; no further callback runs, also when called from its own step.
  void kill();
  void pause();
  void resume();
  bool paused() const { return paused_; }
  /// Neither completed nor killed.
  bool active() const { return state_ == State::Running; }
  bool completed() const { return state_ == State::Completed; }
  double duration() const { return durationMs_ / 1000; }
  const LifetimeRef& owner() const { return vars_.owner; }
  const TweenTargetPtr& target() const { return target_; }

  static void killAll();
  static void killOwner(const LifetimeRef& owner);
  static void pauseOwner(const LifetimeRef& owner);
  static void resumeOwner(const LifetimeRef& owner);
  /// Kills every tween of the object (its identity: the display object or record itself).
  static void killTweensOf(const void* identity);
  static size_t runningCount();
  /// Running tweens of a group.
  static size_t runningCount(const LifetimeRef& owner);

  Tween(TweenTargetPtr target, double seconds, TweenVars vars);

private:
  enum class State { Running, Completed, Killed };
  struct Track {
    std::string property;
    double from = 0, to = 0;
    bool fromGiven = false;
  };
  class Engine;
  friend class Engine;

  void start();
  /// Applies time `now`; false once the tween has ended.
  bool update(double now);
  void begin();
  void render(double t);

  TweenTargetPtr target_;
  double durationMs_;
  TweenVars vars_;
  std::vector<Track> tracks_;
  State state_ = State::Running;
  bool paused_ = false;
  bool begun_ = false;
  double startTime_ = 0;
  double pausedAt_ = 0;
  uint64_t bornFrame_ = 0;
  // Paths, captured when the tween begins.
  Point p0_;
  Point pathEnd_;
  std::vector<double> pathLengths_;
  Point pivotLocal_;
  bool moveX_ = false, moveY_ = false;
};

}  // namespace rt
