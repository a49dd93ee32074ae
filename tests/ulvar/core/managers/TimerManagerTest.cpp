#include "ulvar/core/managers/TimerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "ulvar/App.h"

using ulvar::Args;
using ulvar::Handler;
using ulvar::TimerKey;
using ulvar::TimerManager;

namespace {

// Ticks are made by hand at chosen clock times; the loop's own frames never come.
struct Clock {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  TimerManager timers{loop};
  Clock() { loop.setFrameRate(1e-9); }
  void tickAt(double ms) {
    loop.advance(ms - loop.now());
    timers.onEnterFrame();
  }
};

struct Recorder {
  Clock* clock = nullptr;
  std::vector<std::string> calls;  // "tag@time"
  std::function<void(Recorder&, int)> onHit;
  void hit(int tag) {
    calls.push_back(std::to_string(tag) + "@" + std::to_string(clock->timers.currTimer()));
    if (onHit) onHit(*this, tag);
  }
  Handler h() { return Handler(this, &Recorder::hit); }
};

struct Case {
  const char* name;
  std::function<void(Clock&, Recorder&)> start;
  std::vector<double> ticks;
  std::vector<std::string> calls;
  int count;
  double activateAt = -1;  // the app goes to the background after the first tick and comes back before this one
};

}  // namespace

TEST(TimerManager, MillisecondTimerCases) {
  const Case cases[] = {
      {"a loop due 3.5 periods before the tick is called 4 times",
       [](Clock& c, Recorder& r) { c.timers.doLoop(100, r.h(), Args{1}); },
       {450, 499, 500},
       {"1@450", "1@450", "1@450", "1@450", "1@500"},
       1},
      {"a 41 ms loop 200 ms late is called 5 times and stays on its grid",
       [](Clock& c, Recorder& r) { c.timers.doLoop(41, r.h(), Args{1}); },
       {241, 245, 246},
       {"1@241", "1@241", "1@241", "1@241", "1@241", "1@246"},
       1},
      {"a second covering loop of the same method replaces the first",
       [](Clock& c, Recorder& r) {
         c.timers.doLoop(100, r.h(), Args{1});
         c.timers.doLoop(200, r.h(), Args{2});
       },
       {100, 200, 300, 400},
       {"2@200", "2@400"},
       1},
      {"non-covering loops of one method both run",
       [](Clock& c, Recorder& r) {
         c.timers.doLoop(100, r.h(), Args{1}, false);
         c.timers.doLoop(100, r.h(), Args{2}, false);
       },
       {100},
       {"1@100", "2@100"},
       2},
      {"a delay below 1 calls at once and stores nothing",
       [](Clock& c, Recorder& r) {
         EXPECT_EQ(c.timers.doOnce(0, r.h(), Args{1}), -1);
         EXPECT_EQ(c.timers.doOnce(0.5, r.h(), Args{2}), -1);
       },
       {100},
       {"1@0", "2@0"},
       0},
      {"a loop that clears itself in its first catch-up call is not called again",
       [](Clock& c, Recorder& r) {
         r.onHit = [&c](Recorder& rec, int) { c.timers.clearTimer(rec.h()); };
         c.timers.doLoop(10, r.h(), Args{1});
       },
       {55, 100},
       {"1@55"},
       0},
      {"a single call that starts itself again runs again after its delay",
       [](Clock& c, Recorder& r) {
         r.onHit = [&c](Recorder& rec, int tag) {
           if (tag < 3) c.timers.doOnce(100, rec.h(), Args{tag + 1});
         };
         c.timers.doOnce(100, r.h(), Args{1});
       },
       {100, 150, 200, 300, 400},
       {"1@100", "2@200", "3@300"},
       0},
      {"a delay counts from the start of the frame in which the timer was made",
       [](Clock& c, Recorder& r) {
         c.tickAt(30);
         c.loop.advance(20);  // made at 50, inside the frame that started at 30
         c.timers.doOnce(100, r.h(), Args{1});
       },
       {129, 130},
       {"1@130"},
       0},
      {"after a stay in the background a loop re-anchors instead of replaying every period",
       [](Clock& c, Recorder& r) { c.timers.doLoop(41, r.h(), Args{1}); },
       {41, 50041, 100041, 100081, 100082},
       {"1@41", "1@50041", "1@100041", "1@100082"},
       1,
       100041},
      {"a loop ticked late in the foreground catches up on its grid",
       [](Clock& c, Recorder& r) { c.timers.doLoop(500, r.h(), Args{1}); },
       {2250, 2499, 2500},
       {"1@2250", "1@2250", "1@2250", "1@2250", "1@2500"},
       1},
      {"a gap of up to a second still catches up exactly",
       [](Clock& c, Recorder& r) { c.timers.doLoop(250, r.h(), Args{1}); },
       {1000},
       {"1@1000", "1@1000", "1@1000", "1@1000"},
       1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Clock clock;
    Recorder rec;
    rec.clock = &clock;
    tc.start(clock, rec);
    for (double t : tc.ticks) {
      if (t == tc.activateAt) rt::EventDispatcher::broadcast(rt::Event::ACTIVATE);
      clock.tickAt(t);
      if (tc.activateAt >= 0 && t == tc.ticks.front()) rt::EventDispatcher::broadcast(rt::Event::DEACTIVATE);
    }
    EXPECT_EQ(rec.calls, tc.calls);
    EXPECT_EQ(clock.timers.count(), tc.count);
  }
}

TEST(TimerManager, CoveringLoopKeepsOneRecordOnTheNewPeriod) {
  Clock clock;
  Recorder rec;
  rec.clock = &clock;
  TimerKey first = clock.timers.doLoop(100, rec.h());
  TimerKey second = clock.timers.doLoop(200, rec.h());
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(second.byMethod());
  ASSERT_NE(clock.timers.find(second), nullptr);
  EXPECT_EQ(clock.timers.find(second)->delay, 200);
  EXPECT_EQ(clock.timers.count(), 1);
}

TEST(TimerManager, NonCoveringKeysCountFromZeroAndClearByIndex) {
  Clock clock;
  Recorder rec;
  rec.clock = &clock;
  EXPECT_EQ(clock.timers.doLoop(100, rec.h(), std::nullopt, false), 0);
  EXPECT_EQ(clock.timers.doLoop(100, rec.h(), std::nullopt, false), 1);
  EXPECT_EQ(clock.timers.count(), 2);
  clock.timers.clearTimer(TimerKey(7));  // nothing stored there
  clock.timers.clearTimer(Handler(&rec, &Recorder::hit));  // a method key: these timers are by index
  EXPECT_EQ(clock.timers.count(), 2);
  clock.timers.clearTimer(0);
  EXPECT_EQ(clock.timers.count(), 1);
  EXPECT_EQ(clock.timers.poolSize(), 1u);
}

TEST(TimerManager, ReleasedRecordsAreReusedLastReleasedFirst) {
  Clock clock;
  Recorder a, b;
  a.clock = b.clock = &clock;
  clock.timers.doLoop(10, a.h());
  clock.timers.doLoop(10, b.h());
  const ulvar::TimerHandler* ra = clock.timers.find(TimerKey(a.h()));
  const ulvar::TimerHandler* rb = clock.timers.find(TimerKey(b.h()));
  clock.timers.clearTimer(a.h());
  clock.timers.clearTimer(b.h());
  clock.timers.doFrameOnce(3, a.h());
  EXPECT_EQ(clock.timers.find(TimerKey(a.h())), rb);
  clock.timers.doFrameOnce(3, b.h());
  EXPECT_EQ(clock.timers.find(TimerKey(b.h())), ra);
  EXPECT_EQ(clock.timers.poolSize(), 0u);
}

TEST(TimerManager, FrameTimersCountFramesOfTheFrameBroadcast) {
  rt::Loop loop(rt::Loop::ClockKind::Virtual);
  ulvar::App::reset();
  TimerManager& timers = ulvar::App::timer();
  std::vector<int> frames;
  struct Counter {
    TimerManager* t;
    std::vector<int>* out;
    void hit() { out->push_back(t->currFrame()); }
  } counter{&timers, &frames};
  timers.doFrameOnce(1, Handler(&counter, &Counter::hit));
  EXPECT_TRUE(frames.empty());
  loop.advance(1000.0 / 30 + 0.01);
  EXPECT_EQ(frames, (std::vector<int>{1}));
  timers.doFrameLoop(2, Handler(&counter, &Counter::hit));
  loop.advance(5 * 1000.0 / 30);
  EXPECT_EQ(frames, (std::vector<int>{1, 3, 5}));
  ulvar::App::reset();
}

TEST(TimerManager, TimerOfAnOwnerThatIsGoneIsDroppedNotCalled) {
  Clock clock;
  auto owner = std::make_unique<Recorder>();
  owner->clock = &clock;
  Recorder* raw = owner.get();
  rt::Lifetime life;
  clock.timers.doLoop(10, raw->h(), std::nullopt, true, life);
  clock.timers.doOnce(10, Handler(raw, &Recorder::hit), Args{2}, false, life);
  clock.tickAt(10);
  EXPECT_EQ(raw->calls.size(), 2u);
  clock.timers.doLoop(5, raw->h().ownedBy(life), Args{3}, false);  // owned through its method
  life.end();  // the component went away without clearing its timers
  EXPECT_EQ(clock.timers.count(), 0);
  owner.reset();
  clock.tickAt(20);
}
