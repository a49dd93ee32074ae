#pragma once
// Delayed and repeating calls counted in milliseconds or frames from one per-frame tick.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/display/EventDispatcher.h"
#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

/// A stored timer; records are pooled and reused.
class TimerHandler {
public:
  int delay = 0;
  bool repeat = false;
  bool userFrame = false;
  int64_t exeTime = 0;
  Handler method;
  std::optional<Args> args;
  /// When owned, the timer is dropped, not called, once its owner's lifetime ended.
  rt::LifetimeRef owner;

  /// Drops the method and values; the other fields stay until the record is reused.
  void clear() {
    method = Handler();
    args.reset();
    owner = {};
  }
};

/// The key a timer is stored under: its method (covering timers) or an index (-1: called at once).
class TimerKey {
public:
  TimerKey() = default;
  explicit TimerKey(int64_t index) : index_(index) {}
  explicit TimerKey(Handler method) : method_(std::move(method)), byMethod_(true) {}

  bool byMethod() const { return byMethod_; }
  const Handler& method() const { return method_; }
  /// The index of a non-covering timer, -1 for a call made at once, -2 for a method key.
  int64_t index() const { return byMethod_ ? -2 : index_; }
  bool operator==(int64_t i) const { return !byMethod_ && index_ == i; }
  bool operator==(const TimerKey& o) const {
    return byMethod_ == o.byMethod_ && (byMethod_ ? method_ == o.method_ : index_ == o.index_);
  }

private:
  Handler method_;
  int64_t index_ = -1;
  bool byMethod_ = false;
};

class TimerManager {
public:
  explicit TimerManager(rt::Loop& loop = rt::Loop::current());
  ~TimerManager();
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;

  TimerKey doOnce(double delay, const Handler& method, std::optional<Args> args = std::nullopt, bool cover = true,
                  const rt::LifetimeRef& owner = {});
  TimerKey doLoop(double delay, const Handler& method, std::optional<Args> args = std::nullopt, bool cover = true,
                  const rt::LifetimeRef& owner = {});
  TimerKey doFrameOnce(double delay, const Handler& method, std::optional<Args> args = std::nullopt,
                       bool cover = true, const rt::LifetimeRef& owner = {});
  TimerKey doFrameLoop(double delay, const Handler& method, std::optional<Args> args = std::nullopt,
                       bool cover = true, const rt::LifetimeRef& owner = {});

  /// A timer given an owner (or whose method is owned) is dropped once the owner's lifetime ended, never called.
  void clearTimer(const TimerKey& key);
  void clearTimer(const Handler& method) { clearTimer(TimerKey(method)); }
  void clearTimer(int64_t index) { clearTimer(TimerKey(index)); }

  int count() const { return static_cast<int>(entries_.size()); }
  int currFrame() const { return currFrame_; }
  int64_t currTimer() const { return currTimer_; }
  /// The record stored under a key, for inspection; null when none.
  const TimerHandler* find(const TimerKey& key) const;
  size_t poolSize() const { return pool_.size(); }

  /// One per-frame tick; the manager runs it from the frame broadcast.
  void onEnterFrame();
  /// In the background (0.01 fps) and at the first tick back, millisecond loops re-anchor on the tick
  /// instead of replaying every period missed; run by the "deactivate" and "activate" broadcasts.
  void onDeactivate() { background_ = true; }
  void onActivate() {
    background_ = false;
    resumed_ = true;
  }

private:
  struct Entry {
    TimerKey key;
    std::unique_ptr<TimerHandler> record;
  };
  using Entries = std::map<uint64_t, Entry>;  // by creation serial, so ticks visit timers in creation order

  TimerKey create(bool userFrame, bool repeat, double delay, const Handler& method, std::optional<Args> args,
                  bool cover, rt::LifetimeRef owner);
  Entries::iterator findEntry(const TimerKey& key);
  void release(Entries::iterator it);
  int64_t sampleClock() const;
  static void call(const Handler& method, const std::optional<Args>& args);
  void dropEnded();

  rt::Loop& loop_;
  rt::ListenerId frameListener_ = 0;
  rt::EventDispatcher activation_;
  bool background_ = false;
  bool resumed_ = false;
  int currFrame_ = 0;
  int64_t currTimer_ = 0;
  uint32_t index_ = 0;
  uint64_t serial_ = 0;
  Entries entries_;
  std::vector<std::unique_ptr<TimerHandler>> pool_;
  rt::Lifetime life_;
};

}  // namespace ulvar
