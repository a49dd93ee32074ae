#pragma once
// Owned lifetimes: a screen holds `rt::Lifetime life;`, names it as owner of all it starts, and calls life.end() on teardown.
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class LifetimeRef;

/// One owner's life. Ending it (or destroying it) drops everything that names it, uncalled: reply callbacks and
/// observers (Handler(this, &W::onReply).ownedBy(life)), listeners (addEventListener(type, life, this, &W::onTap)),
/// tweens (TweenVars::owner = life) and kit timers (the owner argument). A new life begins at once, so a screen
/// that is shown again owns what it starts then.
class Lifetime {
public:
  Lifetime();
  ~Lifetime();
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  void end();
  LifetimeRef ref() const;

private:
  friend class LifetimeRef;
  struct State;
  static void finish(std::shared_ptr<State> ended);
  std::shared_ptr<State> state_;
};

/// A weak reference to a lifetime; a default one names no owner and never expires.
class LifetimeRef {
public:
  LifetimeRef() = default;
  LifetimeRef(const Lifetime& life);  // NOLINT: a lifetime is passed wherever an owner is asked for

  bool owned() const { return owned_; }
  /// Owned and its lifetime ended: whatever holds this must drop its entry uncalled.
  bool expired() const { return owned_ && state_.expired(); }
  /// Both name the same life (two unowned references count as the same: no owner).
  bool sameOwner(const LifetimeRef& o) const {
    return owned_ == o.owned_ && !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
  }
  /// A keeper (a registry with a life of its own) asks to sweep its expired entries when this life ends;
  /// asked again by the same keeper it is kept once. Nothing happens for an unowned or ended reference.
  void whenEnded(const LifetimeRef& keeper, std::function<void()> sweep) const;

private:
  std::weak_ptr<Lifetime::State> state_;
  bool owned_ = false;
};

}  // namespace rt
