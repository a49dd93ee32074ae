#include "runtime/core/Loop.h"

#include <algorithm>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <cmath>

#include "runtime/core/Guard.h"
#include "runtime/core/LoopInput.h"

namespace rt {

namespace {
thread_local Loop* currentLoop = nullptr;

// Loops whose window wakes their io when input arrives (normally one, or none).
std::vector<const Loop*>& inputWaking() {
  static std::vector<const Loop*> loops;
  return loops;
}

bool inputWakes(const Loop* loop) {
  const auto& loops = inputWaking();
  return std::find(loops.begin(), loops.end(), loop) != loops.end();
}

double steadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Loop::Loop(ClockKind clock) : clock_(clock), io_(std::make_unique<asio::io_context>()), previous_(currentLoop) {
  realStart_ = steadyMs();
  work_ = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(io_->get_executor());
  nextFrame_ = 1000.0 / fps_;
  currentLoop = this;
}

Loop::~Loop() {
  work_.reset();
  if (currentLoop == this) currentLoop = previous_;
}

Loop& Loop::current() {
  if (!currentLoop) {
    // A process-wide loop for code that runs before anyone made one.
    static Loop fallback(ClockKind::Real);
    return fallback;
  }
  return *currentLoop;
}

bool Loop::hasCurrent() { return currentLoop != nullptr; }

double Loop::now() const { return clock_ == ClockKind::Virtual ? virtualNow_ : steadyMs() - realStart_; }

asio::io_context& Loop::io() { return *io_; }

TimerId Loop::addTimer(double ms, double interval, std::function<void()> fn) {
  if (!(ms >= 0)) ms = 0;
  TimerId id = nextId_++;
  uint64_t seq = seq_++;
  double due = now() + ms;
  timers_.emplace(id, Timer{due, interval, seq, std::move(fn)});
  queue_.push({due, seq, id});
  return id;
}

TimerId Loop::setTimeout(double ms, std::function<void()> fn) { return addTimer(ms, 0, std::move(fn)); }

TimerId Loop::setInterval(double ms, std::function<void()> fn) {
  if (!(ms >= 1)) ms = 1;
  return addTimer(ms, ms, std::move(fn));
}

void Loop::clearTimer(TimerId id) { timers_.erase(id); }

void Loop::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

ListenerId Loop::addFrameListener(std::function<void()> fn) {
  ListenerId id = nextId_++;
  frameListeners_.emplace_back(id, std::move(fn));
  return id;
}

void Loop::removeFrameListener(ListenerId id) {
  for (auto& l : frameListeners_)
    if (l.first == id) l.second = nullptr;  // swept after the broadcast, so removal inside it is safe
}

void Loop::setFrameRate(double fps) {
  if (!(fps > 0)) return;
  fps_ = fps;
  // The next frame follows the new rate from the last one, and is never in the past.
  nextFrame_ = std::max(lastFrame_ + 1000.0 / fps_, now());
}

ListenerId Loop::addPhaseHook(Phase phase, std::function<void(bool)> fn) {
  ListenerId id = nextId_++;
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void Loop::removePhaseHook(ListenerId id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
}

void Loop::runHooks(Phase p, bool frame) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != p || !hooks_[i].fn) continue;
    auto fn = hooks_[i].fn;
    guarded("loop hook", [&] { fn(frame); });
  }
}

void Loop::runTimers() {
  double t = now();
  while (!queue_.empty() && queue_.top().due <= t) {
    QueueEntry e = queue_.top();
    queue_.pop();
    auto it = timers_.find(e.id);
    if (it == timers_.end() || it->second.seq != e.seq) continue;
    std::function<void()> fn = it->second.fn;
    if (it->second.interval > 0) {
      Timer& tm = it->second;
      tm.due += tm.interval;
      // A real clock that stalled does not replay every missed period.
      if (tm.due <= t && clock_ == ClockKind::Real) tm.due = t + tm.interval;
      tm.seq = seq_++;
      queue_.push({tm.due, tm.seq, e.id});
    } else {
      timers_.erase(it);
    }
    guarded("timer", fn);
  }
}

bool Loop::frameDue() const { return now() >= nextFrame_; }

void Loop::tick() {
  bool frame = frameDue();
  if (frame) {
    double interval = 1000.0 / fps_;
    lastFrame_ = now();
    nextFrame_ += interval;
    if (nextFrame_ <= now()) nextFrame_ = now() + interval;
    ++frames_;
  }
  runHooks(Phase::Input, frame);
  // A completion that throws leaves poll() early; polling again runs the ones behind it.
  while (!guarded("io completion", [&] { io_->poll(); })) {
  }
  if (io_->stopped()) io_->restart();
  runHooks(Phase::Io, frame);
  auto posted = std::move(posted_);
  posted_.clear();
  for (auto& fn : posted) guarded("posted call", fn);
  runTimers();
  runHooks(Phase::Tweens, frame);
  if (frame) {
    for (size_t i = 0; i < frameListeners_.size(); ++i) {
      auto fn = frameListeners_[i].second;
      if (fn) guarded("frame listener", fn);
    }
    std::erase_if(frameListeners_, [](const auto& l) { return !l.second; });
  }
  runHooks(Phase::Render, frame);
  runHooks(Phase::Draw, frame);
  std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

double Loop::nextDue() const {
  double due = nextFrame_;
  // Lazily deleted entries may sit on top; they only make the wait shorter.
  if (!queue_.empty()) due = std::min(due, queue_.top().due);
  if (!posted_.empty()) due = now();
  return due;
}

void Loop::advance(double ms) {
  double target = virtualNow_ + ms;
  bool tickedAtTarget = false;
  for (;;) {
    double due = nextDue();
    if (due > target) break;
    if (due > virtualNow_) virtualNow_ = due;
    tick();
    tickedAtTarget = virtualNow_ == target;
  }
  // No second tick at the target when the last one ran there: it would poll io once more than asked.
  if (tickedAtTarget) return;
  virtualNow_ = target;
  tick();
}

void setInputWakesLoop(Loop& loop, bool wakes) {
  auto& loops = inputWaking();
  if (wakes) loops.push_back(&loop);
  else if (auto it = std::find(loops.begin(), loops.end(), &loop); it != loops.end()) loops.erase(it);
}

void Loop::waitReal(double ms) {
  if (ms <= 0) return;
  if (ms > 5 && !inputWakes(this)) ms = 5;  // keep window input responsive
  // Returns as soon as one io completion ran; its effects reach user code through post() in the next tick.
  io_->run_one_for(std::chrono::microseconds(static_cast<int64_t>(ms * 1000)));
  if (io_->stopped()) io_->restart();
}

bool Loop::runUntil(const std::function<bool()>& pred, double realTimeoutMs) {
  double deadline = steadyMs() + realTimeoutMs;
  for (;;) {
    if (clock_ == ClockKind::Virtual) virtualNow_ += 1;
    tick();
    if (pred()) return true;
    if (steadyMs() >= deadline) return false;
    if (clock_ == ClockKind::Real) waitReal(nextDue() - now());
    else waitReal(0.2);
  }
}

void Loop::run() {
  quit_ = false;
  while (!quit_) {
    tick();
    waitReal(nextDue() - now());
  }
}

}  // namespace rt
