#pragma once
// The one-thread run loop: clock, timers, posted completions, the frame broadcast and the tick phases.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

namespace asio {
class io_context;
}

namespace rt {

using TimerId = uint64_t;
using ListenerId = uint64_t;

/// The stages of one tick, run in this order.
enum class Phase {
  Input,    // window and device events
  Io,       // socket and HTTP completions (replies are dispatched here)
  Timers,   // due timers in due order (run by the loop itself)
  Tweens,   // tween steps
  Frame,    // the frame event to every listener
  Render,   // the stage's render notification, when requested
  Draw,     // composing and presenting the stage
};

class Loop {
public:
  enum class ClockKind { Real, Virtual };

  /// The newest live loop becomes current; its destructor restores the previous one.
  explicit Loop(ClockKind clock = ClockKind::Virtual);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  static Loop& current();
  static bool hasCurrent();

  bool isVirtual() const { return clock_ == ClockKind::Virtual; }
  /// Milliseconds since the loop was made (virtual: only what advance() moved).
  double now() const;

  TimerId setTimeout(double ms, std::function<void()> fn);
  TimerId setInterval(double ms, std::function<void()> fn);
  /// A cleared timer never fires again, also when cleared from another timer's callback in the same tick.
  void clearTimer(TimerId id);
  bool hasTimer(TimerId id) const { return timers_.count(id) != 0; }

  /// Runs fn at the start of a later tick, never inside this call.
  void post(std::function<void()> fn);

  /// Frame broadcast: every listener is called once per frame, in the order added.
  ListenerId addFrameListener(std::function<void()> fn);
  void removeFrameListener(ListenerId id);
  void setFrameRate(double fps);
  double frameRate() const { return fps_; }
  uint64_t frameCount() const { return frames_; }

  /// Hooks of the other phases (input, io, tweens, render, draw); frame marks whether a frame is due.
  ListenerId addPhaseHook(Phase phase, std::function<void(bool frame)> fn);
  void removePhaseHook(ListenerId id);

  asio::io_context& io();

  /// One pass over the phases at the current time.
  void tick();
  /// Virtual clock: moves time forward, stopping at every due timer and frame in order.
  void advance(double ms);
  /// Runs real ticks until pred holds or realTimeoutMs passes; true when pred held.
  bool runUntil(const std::function<bool()>& pred, double realTimeoutMs = 5000);
  /// Real clock: runs until quit().
  void run();
  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }

  /// The clock time of the next timer, frame or posted call.
  double nextDue() const;
  /// What is registered now (for leak checks): live timers, frame listeners, phase hooks, posted calls.
  size_t timerCount() const { return timers_.size(); }
  size_t frameListenerCount() const { return frameListeners_.size(); }
  size_t phaseHookCount() const { return hooks_.size(); }
  size_t postedCount() const { return posted_.size(); }

private:
  struct Timer {
    double due;
    double interval;  // 0 for one-shot
    uint64_t seq;
    std::function<void()> fn;
  };
  struct QueueEntry {
    double due;
    uint64_t seq;
    TimerId id;
    bool operator>(const QueueEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Hook {
    ListenerId id;
    Phase phase;
    std::function<void(bool)> fn;
  };

  TimerId addTimer(double ms, double interval, std::function<void()> fn);
  void runTimers();
  void runHooks(Phase p, bool frame);
  bool frameDue() const;
  void waitReal(double ms);

  ClockKind clock_;
  double virtualNow_ = 0;
  double realStart_ = 0;
  std::unordered_map<TimerId, Timer> timers_;
  std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<QueueEntry>> queue_;
  uint64_t nextId_ = 1;
  uint64_t seq_ = 0;
  std::vector<std::function<void()>> posted_;
  std::vector<std::pair<ListenerId, std::function<void()>>> frameListeners_;
  std::vector<Hook> hooks_;
  double fps_ = 30;
  double nextFrame_ = 0;
  double lastFrame_ = 0;
  uint64_t frames_ = 0;
  bool quit_ = false;
  std::unique_ptr<asio::io_context> io_;
  std::shared_ptr<void> work_;  // keeps the io context waiting when it has nothing to do
  Loop* previous_ = nullptr;
};

}  // namespace rt
