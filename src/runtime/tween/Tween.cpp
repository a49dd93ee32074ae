/*
 * Runs timed property changes frame by frame. Starting a tween records the loop's time and frame
 * and hands it to one static engine, whose hook in the loop's Tweens phase updates the running
 * tweens. An update waits out the delay, lets begin capture the start values once, then has render
 * write the eased values before the callbacks run. Killing only changes the state; the engine
 * erases ended tweens from its list afterwards. The static group functions go over that same list
 * and match by owner or target identity.
 */
#include "runtime/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/core/Guard.h"
#include "runtime/core/Services.h"

namespace rt {

/// The running tweens of the current loop, stepped in its Tweens phase on every frame.
class Tween::Engine {
public:
  static Engine& get() {
    static Engine engine;
    // The initializer of this static registers the reset once, however often get is called.
    static const bool resettable = (addServiceReset([] { engine.reset(); }), true);
    (void)resettable;
    return engine;
  }

  // The next tween attaches afresh; the old loop's hook no longer steps anything.
  void reset() {
    tweens_.clear();
    loop_ = nullptr;
    hooked_ = {};
  }

  void add(const TweenPtr& t) {
    tweens_.push_back(t);
    if (t->vars_.owner.owned()) t->vars_.owner.whenEnded(life_, [this] { dropEnded(); });
  }

  void dropEnded() {
    for (auto& t : tweens_)
      if (t->vars_.owner.expired()) t->kill();
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->state_ != State::Running; });
  }

  // Tweens belong to the loop that is current when they start; a new loop (each test makes one)
  // starts with none.
  Loop& attach() {
    Loop& loop = Loop::current();
    // The address alone is not enough, as a new loop may be allocated where the old one was; the
    // expired lifetime tells them apart.
    if (&loop != loop_ || hooked_.expired()) {
      tweens_.clear();
      loop_ = &loop;
      auto hook = std::make_shared<Lifetime>();
      hooked_ = *hook;
      // The hook holds the lifetime, so it ends with the loop that holds the hook.
      loop.addPhaseHook(Phase::Tweens, [this, hook, l = &loop](bool frame) {
        if (frame && l == loop_) step();
      });
    }
    return loop;
  }

  void step() {
    double now = loop_->now();
    uint64_t frame = loop_->frameCount();
    // Callbacks may start tweens or end owners and so change tweens_. The copy keeps the iteration
    // valid and its tweens alive.
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot) {
      if (t->vars_.owner.expired()) t->kill();
      // A tween started in frame 7 is skipped in frame 7 and first updated in frame 8.
      if (t->state_ != State::Running || t->bornFrame_ >= frame) continue;
      guarded("a tween callback", [&] { t->update(now); });
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->state_ != State::Running; });
  }

  template <class F>
  void each(F f) {
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot)
      if (t->state_ == State::Running && !t->vars_.owner.expired()) f(*t);
  }

private:
  std::vector<TweenPtr> tweens_;
  Loop* loop_ = nullptr;
  LifetimeRef hooked_;
  Lifetime life_;
};

Tween::Tween(TweenTargetPtr target, double seconds, TweenVars vars)
    : target_(std::move(target)), durationMs_(seconds > 0 ? seconds * 1000 : 0), vars_(std::move(vars)) {
  if (vars_.bezierControl || !vars_.path.empty()) moveX_ = moveY_ = true;
  for (auto& [name, value] : vars_.to) {
    // With a curve, path or pivot, render computes x and y itself, so they get no track that would
    // write them too; begin still reads their end values from `to`.
    bool pathAxis = (name == "x" || name == "y") && (moveX_ || vars_.pivot);
    if (pathAxis) continue;
    Track tr;
    tr.property = name;
    tr.to = value;
    for (auto& [fn, fv] : vars_.from)
      if (fn == name) {
        tr.from = fv;
        tr.fromGiven = true;
      }
    tracks_.push_back(tr);
  }
}

TweenPtr Tween::to(TweenTargetPtr target, double seconds, TweenVars vars) {
  auto t = std::make_shared<Tween>(std::move(target), seconds, std::move(vars));
  t->start();
  return t;
}

TweenPtr Tween::delayedCall(double seconds, Handler fn, const LifetimeRef& owner) {
  TweenVars v;
  v.delay = seconds;
  v.onComplete = std::move(fn);
  v.owner = owner;
  // Without a target begin and render have nothing to move, and the zero duration makes t = 1 at
  // the first update past the delay, which runs onComplete.
  return to(nullptr, 0, std::move(v));
}

// Kept out of the constructor because shared_from_this needs a shared_ptr that already owns the
// tween.
void Tween::start() {
  Loop& loop = Engine::get().attach();
  startTime_ = loop.now();
  bornFrame_ = loop.frameCount();
  Engine::get().add(shared_from_this());
}

void Tween::kill() {
  if (state_ == State::Running) state_ = State::Killed;
}

void Tween::pause() {
  if (paused_ || state_ != State::Running) return;
  paused_ = true;
  pausedAt_ = Loop::current().now();
}

void Tween::resume() {
  if (!paused_) return;
  paused_ = false;
  // Moves the start by the length of the pause: started at 1000, paused at 1500 and resumed at
  // 4000, it becomes 3500, so 500 ms still count as elapsed.
  if (state_ == State::Running) startTime_ += Loop::current().now() - pausedAt_;
}

// Runs at the first update past the delay, so changes made to the object during the delay are part
// of the start values.
void Tween::begin() {
  begun_ = true;
  if (!target_) return;
  for (auto& tr : tracks_)
    if (!tr.fromGiven) tr.from = target_->get(tr.property);
  p0_ = {target_->get("x"), target_->get("y")};
  pathEnd_ = p0_;
  for (auto& [name, value] : vars_.to) {
    if (name == "x") pathEnd_.x = value;
    if (name == "y") pathEnd_.y = value;
  }
  if (!vars_.path.empty()) pathEnd_ = vars_.path.back();
  if (!vars_.path.empty()) {
    pathLengths_.clear();
    Point prev = p0_;
    double sum = 0;
    for (auto& p : vars_.path) {
      sum += std::hypot(p.x - prev.x, p.y - prev.y);
      // Running totals: from (0,0) through (3,4) to (3,10) they are 5 and 11.
      pathLengths_.push_back(sum);
      prev = p;
    }
  }
  if (vars_.pivot) {
    // The pivot in the object's own space stays where it is in the parent's while scale and rotation change.
    double sx = target_->get("scaleX"), sy = target_->get("scaleY");
    double r = target_->get("rotation") * std::numbers::pi / 180;
    double a = sx * std::cos(r), b = sx * std::sin(r), c = -sy * std::sin(r), d = sy * std::cos(r);
    double det = a * d - b * c;
    double px = vars_.pivot->x - p0_.x, py = vars_.pivot->y - p0_.y;
    // Applies the inverse matrix to the pivot's offset. A scale of 0 has no inverse, so the
    // object's own origin is used.
    pivotLocal_ = det == 0 ? Point{} : Point{(d * px - c * py) / det, (-b * px + a * py) / det};
  }
}

void Tween::render(double t) {
  if (!target_) return;
  bool end = t >= 1;
  double e = applyEase(vars_.ease, t);
  // The end value is written as given, since the interpolation could miss it by a rounding error.
  for (auto& tr : tracks_) target_->set(tr.property, end ? tr.to : tr.from + (tr.to - tr.from) * e);
  if (vars_.bezierControl) {
    const Point& c = *vars_.bezierControl;
    double u = 1 - e;
    Point p = end ? pathEnd_
                  : Point{u * u * p0_.x + 2 * u * e * c.x + e * e * pathEnd_.x, u * u * p0_.y + 2 * u * e * c.y + e * e * pathEnd_.y};
    target_->set("x", p.x);
    target_->set("y", p.y);
  } else if (!vars_.path.empty()) {
    Point p = pathEnd_;
    double total = pathLengths_.back();
    if (!end && total > 0) {
      double dist = e * total;
      // Finds the first segment whose running total reaches dist: with totals 5 and 11, dist 8
      // picks the second, and f = (8 - 5) / 6 = 0.5.
      size_t i = 0;
      while (i + 1 < pathLengths_.size() && pathLengths_[i] < dist) ++i;
      Point a = i == 0 ? p0_ : vars_.path[i - 1];
      Point b = vars_.path[i];
      double segStart = i == 0 ? 0 : pathLengths_[i - 1];
      double seg = pathLengths_[i] - segStart;
      // A repeated point makes a segment of length 0, which must not be divided by.
      double f = seg > 0 ? (dist - segStart) / seg : 1;
      p = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    }
    target_->set("x", p.x);
    target_->set("y", p.y);
  } else if (vars_.pivot) {
    // Reads back what the tracks above have just set, so they have to be written first.
    double sx = target_->get("scaleX"), sy = target_->get("scaleY");
    double r = target_->get("rotation") * std::numbers::pi / 180;
    double lx = pivotLocal_.x, ly = pivotLocal_.y;
    target_->set("x", vars_.pivot->x - (sx * std::cos(r) * lx - sy * std::sin(r) * ly));
    target_->set("y", vars_.pivot->y - (sx * std::sin(r) * lx + sy * std::cos(r) * ly));
  }
}

bool Tween::update(double now) {
  if (paused_) return true;
  double elapsed = now - startTime_ - vars_.delay * 1000;
  if (elapsed < 0) return true;
  if (target_ && !target_->alive()) {
    state_ = State::Killed;
    return false;
  }
  // A callback may drop the last other reference; this one keeps the tween alive until update
  // returns.
  auto keep = shared_from_this();
  if (!begun_) begin();
  double t = durationMs_ > 0 ? std::min(1.0, elapsed / durationMs_) : 1;
  render(t);
  vars_.onUpdate.execute();
  // onUpdate may have killed the tween, and then onComplete must not run.
  if (state_ != State::Running) return false;
  if (t >= 1) {
    // Set before the callback, so inside onComplete the tween is already inactive and not counted
    // as running.
    state_ = State::Completed;
    vars_.onComplete.execute();
    return false;
  }
  return true;
}

void Tween::killAll() {
  Engine::get().each([](Tween& t) { t.kill(); });
}

void Tween::killOwner(const LifetimeRef& owner) {
  Engine::get().each([owner](Tween& t) {
    if (t.vars_.owner.sameOwner(owner)) t.kill();
  });
}

void Tween::pauseOwner(const LifetimeRef& owner) {
  Engine::get().each([owner](Tween& t) {
    if (t.vars_.owner.sameOwner(owner)) t.pause();
  });
}

void Tween::resumeOwner(const LifetimeRef& owner) {
  Engine::get().each([owner](Tween& t) {
    if (t.vars_.owner.sameOwner(owner)) t.resume();
  });
}

void Tween::killTweensOf(const void* identity) {
  Engine::get().each([identity](Tween& t) {
    // Delayed calls have no target and are never matched here.
    if (t.target_ && t.target_->identity() == identity) t.kill();
  });
}

size_t Tween::runningCount() {
  size_t n = 0;
  Engine::get().each([&n](Tween&) { ++n; });
  return n;
}

size_t Tween::runningCount(const LifetimeRef& owner) {
  size_t n = 0;
  Engine::get().each([&](Tween& t) { n += t.vars_.owner.sameOwner(owner); });
  return n;
}

}  // namespace rt
