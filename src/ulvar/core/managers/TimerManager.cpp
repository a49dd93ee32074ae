/*
 * Keeps delayed and repeating calls and runs the due ones once per frame. The four starters all go
 * through create, which files a record under a rising serial. onEnterFrame walks a snapshot of
 * those serials and looks each one up again before use, because a called method may clear, replace
 * or add timers. Finished records return to a pool, and timers whose owner has ended are dropped
 * uncalled.
 */
#include "ulvar/core/managers/TimerManager.h"

#include <cmath>
#include <exception>
#include <string>

#include "runtime/core/Guard.h"

namespace ulvar {

TimerManager::TimerManager(rt::Loop& loop) : loop_(loop) {
  // Sampled here so that timers made before the first tick count from now, not from 0.
  currTimer_ = sampleClock();
  frameListener_ = loop_.addFrameListener([this] { onEnterFrame(); });
  activation_.addEventListener(rt::Event::ACTIVATE, this, &TimerManager::onActivate);
  activation_.addEventListener(rt::Event::DEACTIVATE, this, &TimerManager::onDeactivate);
}

TimerManager::~TimerManager() {
  // The loop may already be gone when the kit outlives it (a static kit at exit).
  if (rt::Loop::hasCurrent() && &rt::Loop::current() == &loop_) loop_.removeFrameListener(frameListener_);
}

int64_t TimerManager::sampleClock() const { return static_cast<int64_t>(std::floor(loop_.now())); }

TimerKey TimerManager::doOnce(double delay, const Handler& method, std::optional<Args> args, bool cover,
                                const rt::LifetimeRef& owner) {
  return create(false, false, delay, method, std::move(args), cover, owner);
}

TimerKey TimerManager::doLoop(double delay, const Handler& method, std::optional<Args> args, bool cover,
                                const rt::LifetimeRef& owner) {
  return create(false, true, delay, method, std::move(args), cover, owner);
}

TimerKey TimerManager::doFrameOnce(double delay, const Handler& method, std::optional<Args> args, bool cover,
                                const rt::LifetimeRef& owner) {
  return create(true, false, delay, method, std::move(args), cover, owner);
}

TimerKey TimerManager::doFrameLoop(double delay, const Handler& method, std::optional<Args> args, bool cover,
                                const rt::LifetimeRef& owner) {
  return create(true, true, delay, method, std::move(args), cover, owner);
}

// With cover, the method is the key, so its earlier timer goes first, even when the new delay
// leads to an immediate call. Without it, each timer gets its own index and one method can run
// several.
TimerKey TimerManager::create(bool userFrame, bool repeat, double delay, const Handler& method,
                              std::optional<Args> args, bool cover, rt::LifetimeRef owner) {
  TimerKey key;
  if (cover) {
    key = TimerKey(method);
    clearTimer(key);
  } else {
    key = TimerKey(static_cast<int64_t>(index_++));
  }
  int whole = rt::toInt32(delay);
  // Too short to wait for: the call happens inside create, nothing is stored, and the key is -1.
  if (whole < 1) {
    if (!owner.expired()) call(method, args);
    return TimerKey(-1);
  }
  std::unique_ptr<TimerHandler> rec;
  if (!pool_.empty()) {
    rec = std::move(pool_.back());
    pool_.pop_back();
  } else {
    rec = std::make_unique<TimerHandler>();
  }
  // A pooled record still holds the delay, flags and due time of its last timer, so every field
  // must be set here.
  rec->delay = whole;
  rec->repeat = repeat;
  rec->userFrame = userFrame;
  rec->method = method;
  rec->args = std::move(args);
  // An owner passed in wins over the method's own.
  if (!owner.owned()) owner = method.owner();
  if (owner.owned()) owner.whenEnded(life_, [this] { dropEnded(); });
  rec->owner = owner;
  // Counted from the last tick, not from this moment: with currTimer_ at 1000 a delay of 50 is due
  // at 1050, even if the clock already reads 1012.
  rec->exeTime = whole + (userFrame ? currFrame_ : currTimer_);
  entries_.emplace(serial_++, Entry{key, std::move(rec)});
  return key;
}

// A linear search, since entries are ordered by serial and not by key.
TimerManager::Entries::iterator TimerManager::findEntry(const TimerKey& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->second.key == key) return it;
  return entries_.end();
}

const TimerHandler* TimerManager::find(const TimerKey& key) const {
  for (auto& [serial, e] : entries_)
    if (e.key == key) return e.record.get();
  return nullptr;
}

void TimerManager::dropEnded() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Taken first, because release erases the current entry.
    auto next = std::next(it);
    if (it->second.record->owner.expired()) release(it);
    it = next;
  }
}

// Clearing at once keeps the pool from holding on to the method and its values. The iterator is
// invalid afterwards.
void TimerManager::release(Entries::iterator it) {
  it->second.record->clear();
  pool_.push_back(std::move(it->second.record));
  entries_.erase(it);
}

void TimerManager::clearTimer(const TimerKey& key) {
  auto it = findEntry(key);
  if (it != entries_.end()) release(it);
}

void TimerManager::call(const Handler& method, const std::optional<Args>& args) {
  // A timer stored without values passes null, which differs from an empty list.
  rt::guarded([&] { return "kit timer " + method.describe(); }, [&] { method.executeWith(args ? &*args : nullptr); });
}

void TimerManager::onEnterFrame() {
  // Frame count and clock are set once, so all timers of a tick compare against the same moment.
  ++currFrame_;
  currTimer_ = sampleClock();
  // Only a return from the background re-anchors; a late frame in the foreground catches up exactly.
  const bool resumed = background_ || resumed_;
  resumed_ = false;

  // Timers created by a call during this tick are not in the snapshot and wait for the next one.
  std::vector<uint64_t> serials;
  serials.reserve(entries_.size());
  for (auto& [serial, e] : entries_) serials.push_back(serial);

  for (uint64_t serial : serials) {
    auto it = entries_.find(serial);
    if (it == entries_.end()) continue;  // cleared earlier in this tick
    TimerHandler* h = it->second.record.get();
    if (h->owner.expired()) {
      release(it);
      continue;
    }
    const int64_t t = h->userFrame ? currFrame_ : currTimer_;
    if (t < h->exeTime) continue;
    if (!h->repeat) {
      // Released before the call, so the method may start a new timer under the same key.
      Handler m = h->method;
      std::optional<Args> a = h->args;
      release(it);
      call(m, a);
      continue;
    }
    // One call replaces all missed periods: at 9000 with a delay of 100 the next is due at 9100.
    // Frame loops need no such step, as they miss no frames.
    if (resumed && !h->userFrame) {
      h->exeTime = t + h->delay;
      Handler m = h->method;
      std::optional<Args> a = h->args;
      call(m, a);
      continue;
    }
    // Catch up on the timer's own grid; stop as soon as the timer is cleared or replaced.
    for (;;) {
      // The previous round's call may have erased the entry or reused its record, so neither
      // iterator nor pointer is kept across it.
      it = entries_.find(serial);
      if (it == entries_.end()) break;
      h = it->second.record.get();
      if (t < h->exeTime || (h->owner.expired())) break;
      // Moved on before the call. Due at 1050 with a delay of 50 and a tick at 1170, the method
      // runs three times, for 1050, 1100 and 1150, and is next due at 1200.
      h->exeTime += h->delay;
      // Copies, because the method may clear its own timer while it runs.
      Handler m = h->method;
      std::optional<Args> a = h->args;
      call(m, a);
    }
  }
}

}  // namespace ulvar
