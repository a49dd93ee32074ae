/*
 * These tests drive animations through a clock that the test sets by hand, so every expected frame
 * follows from arithmetic on 55 ms intervals. A fixture owns the loop, the clock value and one
 * timer; the animations listen to that timer and turn the elapsed time into frame steps, scripts
 * and draws. Draws pass through an image output to its displayers, whose clip shows which frame
 * arrived. An animation has to be started before the clock moves, because its time counts from the
 * start. The last tests cover displayers shared between outputs and the timer alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kadu/animation/Animation.h"
#include "kadu/displayer/Displayer.h"
#include "kadu/displayer/ImageOutput.h"
#include "kadu/timer/AnimationTimer.h"
#include "kadu/timer/AnimationTimerEvent.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"

using namespace tarvek::kadu;

namespace {

// Frame n (from 1) shows one bitmap n pixels wide, so a displayer's width tells the frame it shows.
ClipClass clipClass(const std::string& name, int frames) {
  // The factory holds the frame count by value and builds a new clip at each call, so no two
  // instances share a playhead. A count of 0 gives an empty timeline, which the test of a class
  // without frames relies on.
  return {name, [frames] {
            std::vector<rt::TimelineClip::Frame> f;
            for (int i = 1; i <= frames; ++i) f.push_back({{std::make_shared<rt::Bitmap>(rt::BitmapData::create(i, 1))}});
            auto c = std::make_shared<rt::TimelineClip>();
            c->setTimeline(std::move(f));
            return c;
          }};
}

// Counts the draws that reach the output.
class CountingAnimation : public Animation {
public:
  using Animation::Animation;
  int draws = 0;

protected:
  // Counts first and then forwards, so the displayers still receive the picture while the test
  // counts draws.
  void projection2(const ClipClass& cls, int frame, double x, double y, bool mirrored) override {
    ++draws;
    Animation::projection2(cls, frame, x, y, mirrored);
  }
};

// A battle-like set-up: a clock the test moves, one timer over it, the battle's 55 ms interval.
struct Kadu {
  // The timer's clock function captures this, so a Kadu must stay where it was built. The clock
  // starts at 1000, which is why the expected times read 1000 + n * 55.
  rt::Loop loop;
  int64_t now = 1000;
  std::shared_ptr<AnimationTimer> timer = std::make_shared<AnimationTimer>([this] { return now; });
  Kadu() { timer->start(); }

  std::unique_ptr<CountingAnimation> make(int frames, const std::string& name = "frame_fx") {
    // Integer division makes 1000 / 18 exactly 55, the interval all the sums below use. The 0
    // before the timer is the mirror offset.
    return std::make_unique<CountingAnimation>(clipClass(name, frames), 0, timer, 1000 / 18);
  }
  // One tick of the timer at the given clock time.
  void tickAt(int64_t t) {
    // The clock is set before the loop runs, because the tick reads it. The loop itself moves 1 ms
    // however far the clock jumps, so a single tick has to catch up all the intervals owed.
    now = t;
    loop.advance(1);
  }
  // Shown frame (from 0) of a displayer, −1 when it shows nothing.
  static int shown(const Displayer& d) { return d.clip() ? d.clip()->currentFrame() - 1 : -1; }
};

}  // namespace

TEST(KaduMovie, TickStepsEveryWholeIntervalRunsScriptsDrawsOnceAndCarriesTheRest) {
  Kadu k;
  auto a = k.make(10);
  std::vector<int> scripts;
  for (int f : {1, 2, 3, 4})
    a->addFrameScript(f, Script([&scripts, f](ScriptMovie&) { scripts.push_back(f); }));
  a->play();
  EXPECT_EQ(a->currentFrame(), 0);
  // The first draw comes from play() itself, which shows frame 0 without waiting for a tick.
  EXPECT_EQ(a->draws, 1);

  // 170 ms have passed, that is 3 * 55 with 5 left over: three steps with their scripts, but one
  // draw for the whole tick.
  k.tickAt(1170);
  EXPECT_EQ(a->currentFrame(), 3);
  EXPECT_EQ(scripts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a->draws, 2);

  k.tickAt(1219);  // 5 carried + 49: not yet a whole interval
  EXPECT_EQ(a->currentFrame(), 3);
  k.tickAt(1220);
  EXPECT_EQ(a->currentFrame(), 4);
  EXPECT_EQ(a->draws, 3);
}

TEST(KaduMovie, PausedTimeIsConsumedAndResumeGoesOnFromTheSameFrame) {
  Kadu k;
  auto a = k.make(30);
  a->play();
  k.tickAt(1110);
  ASSERT_EQ(a->currentFrame(), 2);
  a->pause();
  k.tickAt(2110);
  EXPECT_EQ(a->currentFrame(), 2);
  // A paused movie still counts as playing; only its steps are held back.
  EXPECT_TRUE(a->playing());
  a->resume();
  k.tickAt(2154);  // 1000 ms paused consumed 18 intervals and carries 10
  EXPECT_EQ(a->currentFrame(), 2);
  // The 10 ms carried and 45 more make one whole interval.
  k.tickAt(2155);
  EXPECT_EQ(a->currentFrame(), 3);
}

TEST(KaduAnimation, LoopPlayTwiceStepsEveryFrameTwiceAndKeepsTheLastShown) {
  Kadu k;
  auto a = k.make(10);
  auto d = std::make_shared<Displayer>();
  a->imageOutput().addDisplayer(d);
  int moves = 0, stops = 0;
  a->addObserver(Script([&](ScriptMovie&) { ++moves; }));
  a->addStopScript(Script([&](ScriptMovie&) { ++stops; }));
  a->loopPlay(2);
  k.tickAt(1000 + 19 * 55);
  // The observer also runs for frame 0 at the start, so 19 intervals give 20 moves, two passes of
  // ten frames.
  EXPECT_EQ(moves, 20);
  EXPECT_TRUE(a->playing());
  // A pass is counted on reaching its last frame, not on leaving it, so the second is complete
  // while the animation still plays.
  EXPECT_EQ(a->currentPlayTimes, 2);
  // The 20th interval would lead back to frame 0, but both passes are used up: the animation stops
  // there with no further move and keeps frame 9.
  k.tickAt(1000 + 20 * 55 + 54);
  EXPECT_FALSE(a->playing());
  EXPECT_EQ(moves, 20);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(a->currentFrame(), 9);
  EXPECT_EQ(Kadu::shown(*d), 9);
  a->disappear();
  EXPECT_EQ(Kadu::shown(*d), -1);
  // Disappearing clears the picture but leaves the displayer attached for later draws.
  EXPECT_EQ(a->imageOutput().displayerSize(), 1);
}

TEST(KaduAnimation, SinglePassEndsAfterFramesTimesInterval) {
  Kadu k;
  auto a = k.make(16);
  bool at15 = false;
  a->addFrameScript(15, Script([&](ScriptMovie&) { at15 = true; }));
  a->loopPlay(1);
  // Frame 15 is due after 15 * 55 = 825 ms, so 824 is one millisecond short.
  k.tickAt(1000 + 824);
  EXPECT_FALSE(at15);
  k.tickAt(1000 + 825);
  EXPECT_TRUE(at15);
  EXPECT_TRUE(a->playing());
  // The last frame is held for its own full interval, so 16 frames last 16 * 55 = 880 ms.
  k.tickAt(1000 + 16 * 55);
  EXPECT_FALSE(a->playing());
  EXPECT_EQ(a->currentFrame(), 15);
}

TEST(KaduAnimation, LoopPlayOnAPlayingAnimationOnlyRestartsThePassCount) {
  Kadu k;
  auto a = k.make(4);
  int plays = 0;
  a->addPlayScript(Script([&](ScriptMovie&) { ++plays; }));
  a->loopPlay(1);
  k.tickAt(1000 + 3 * 55);
  ASSERT_EQ(a->currentPlayTimes, 1);
  // The pass is already complete here. The second call runs the play scripts again and sets the
  // count back to 0, but neither moves the frame nor adds a step.
  a->loopPlay(1);
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(a->currentFrame(), 3);
  EXPECT_EQ(a->currentPlayTimes, 0);
  k.tickAt(1000 + 4 * 55);  // frame 0 starts the restarted pass instead of stopping
  EXPECT_TRUE(a->playing());
  EXPECT_EQ(a->currentFrame(), 0);
}

TEST(KaduAnimation, OneFrameSinglePassStopsInsideItsStartBeforeThePlayScripts) {
  Kadu k;
  auto a = k.make(1);
  auto d = std::make_shared<Displayer>();
  a->imageOutput().addDisplayer(d);
  std::vector<std::string> order;
  a->addStopScript(Script([&](ScriptMovie&) { order.push_back("stop"); }));
  a->addPlayScript(Script([&](ScriptMovie&) { order.push_back("play"); }));
  // With one frame, the first is also the last, so the single pass is over before anything is
  // drawn. The play scripts still run, after the stop scripts.
  a->loopPlay(1);
  EXPECT_EQ(order, (std::vector<std::string>{"stop", "play"}));
  EXPECT_FALSE(a->playing());
  EXPECT_EQ(a->draws, 0);
  EXPECT_EQ(Kadu::shown(*d), -1);
  EXPECT_FALSE(k.timer->hasEventListener(AnimationTimerEvent::ANIMATION_TIMER));
}

TEST(KaduAnimation, ScriptsStopAndRescriptDuringATick) {
  Kadu k;
  auto a = k.make(10);
  auto b = k.make(10);
  std::vector<std::string> log;
  // A stop in the middle of the catch-up ends it: no step after frame 2, and the stop frame is still drawn.
  Script stopper([&](ScriptMovie& m) { m.stop(); });
  a->addFrameScript(2, stopper);
  a->addStopScript(Script([&](ScriptMovie& m) { log.push_back("a stopped at " + std::to_string(m.currentFrame())); }));
  // A script that removes itself runs once.
  Script* self = nullptr;
  Script once([&](ScriptMovie& m) {
    log.push_back("b once");
    static_cast<ScriptMovie&>(m).removeObserver(*self);
  });
  self = &once;
  b->addObserver(once);
  a->play();
  b->play();
  k.tickAt(1000 + 5 * 55);
  // The observer of b ran inside play(), before the tick, so its line comes first.
  EXPECT_EQ(log, (std::vector<std::string>{"b once", "a stopped at 2"}));
  EXPECT_EQ(a->currentFrame(), 2);
  // One draw from play() and one for the tick that stopped at frame 2.
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(b->currentFrame(), 5);
  a->stop();  // stop scripts run also on a stopped movie
  EXPECT_EQ(log.back(), "a stopped at 2");
  EXPECT_EQ(log.size(), 3u);
}

TEST(KaduAnimation, ScriptRemovalTakesOutTheFirstOccurrenceOnly) {
  Kadu k;
  auto a = k.make(5);
  int runs = 0;
  Script s([&](ScriptMovie&) { ++runs; });
  a->addFrameScript(1, s);
  a->addFrameScript(1, s);
  a->removeFrameScript(1, s);
  a->removeFrameScript(3, s);  // never added there: nothing happens
  a->addFrameScript(7, s);     // beyond the last frame: never reached
  a->play();
  // Ten steps over five frames visit 1, 2, 3, 4, 0 twice.
  k.tickAt(1000 + 10 * 55);
  EXPECT_EQ(runs, 2);  // frame 1 in both passes, once each
}

TEST(KaduAnimation, StoppedAndResetAnimationsRestartWhereTheyShould) {
  struct Case {
    const char* name;
    bool reset;
    int expectedFrame;
  };
  for (const Case& c : {Case{"continues after stop", false, 3}, Case{"reset starts at 0", true, 0}}) {
    Kadu k;
    auto a = k.make(10);
    a->play();
    k.tickAt(1000 + 2 * 55);
    a->stop();
    EXPECT_EQ(a->currentFrame(), 2) << c.name;
    if (c.reset) a->resetFrame();
    // Playing again steps at once from the frame held, without a tick: 2 becomes 3. After a reset
    // the step leads to frame 0, as on a new animation.
    a->play();
    EXPECT_EQ(a->currentFrame(), c.expectedFrame) << c.name;
  }
}

TEST(KaduAnimation, MirroringRedrawsAtTheMirrorOffsetWithTheOffsetsAdded) {
  Kadu k;
  // 40 is the mirror offset, 55 the interval, 5 and 7 the offsets added to x and y.
  Animation a(clipClass("frame_fx", 3), 40, k.timer, 55, 5, 7);
  auto d = std::make_shared<Displayer>();
  a.imageOutput().addDisplayer(d);
  a.moveFrame(1, true);
  ASSERT_TRUE(d->clip());
  EXPECT_DOUBLE_EQ(d->clip()->x(), 5);
  EXPECT_DOUBLE_EQ(d->clip()->scaleX(), 1);
  // The change redraws at once, with no tick: x becomes 5 + 40 = 45, y stays 7, and the clip is
  // flipped by a scale of −1.
  a.setMirrored(true);
  EXPECT_DOUBLE_EQ(d->clip()->x(), 45);
  EXPECT_DOUBLE_EQ(d->clip()->y(), 7);
  EXPECT_DOUBLE_EQ(d->clip()->scaleX(), -1);
  EXPECT_EQ(Kadu::shown(*d), 1);
  // The clip must not run by itself, or it would drift from the frame the animation chose.
  EXPECT_FALSE(d->clip()->isPlaying());
}

TEST(KaduAnimation, AClassWithoutFramesPlaysNothingAndEndsInsideItsStart) {
  for (int times : {1, 0}) {
    SCOPED_TRACE(times);
    Kadu k;
    auto a = k.make(0);
    std::vector<std::string> order;
    a->addStopScript(Script([&](ScriptMovie&) { order.push_back("stop"); }));
    a->addPlayScript(Script([&](ScriptMovie&) { order.push_back("play"); }));
    a->loopPlay(times);
    EXPECT_EQ(order, (std::vector<std::string>{"stop", "play"}));
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(k.timer->hasEventListener(AnimationTimerEvent::ANIMATION_TIMER));
    // No listener is left on the timer, so even a long wait changes nothing.
    k.tickAt(2000);
    EXPECT_EQ(a->currentFrame(), -1);
    EXPECT_EQ(a->draws, 0);
  }
}

TEST(KaduMovie, AMoviePausedBeforeItPlaysHoldsItsFirstFrameUntilResumed) {
  Kadu k;
  auto a = k.make(10);
  a->pause();
  a->play();
  EXPECT_TRUE(a->paused());
  k.tickAt(2000);
  EXPECT_EQ(a->currentFrame(), 0);
  a->resume();
  // The 1000 ms of pause consumed 18 intervals and carry 10, so 55 more make 65: one step, not
  // two.
  k.tickAt(2055);
  EXPECT_EQ(a->currentFrame(), 1);
}

TEST(KaduOutput, DisplayersKeepWhatTheirLastSourceDrew) {
  Kadu k;
  Animation a(clipClass("frame_a", 5), 0, k.timer, 55), b(clipClass("frame_b", 5), 0, k.timer, 55);
  auto shared = std::make_shared<Displayer>();
  a.imageOutput().addDisplayer(shared);
  b.imageOutput().addDisplayer(shared);
  a.moveFrame(1, true);
  auto clipOfA = shared->clip();
  a.moveFrame(3, true);
  EXPECT_EQ(shared->clip(), clipOfA);  // same class: the instance is only seeked
  b.moveFrame(2, true);
  EXPECT_NE(shared->clip(), clipOfA);
  // The shared displayer is still attached to a, but its picture belongs to b, so a may not clear
  // it.
  a.disappear();  // a did not draw last
  EXPECT_EQ(Kadu::shown(*shared), 2);
  EXPECT_EQ(shared->source(), &b.imageOutput());

  auto kept = std::make_shared<Displayer>(), cleared = std::make_shared<Displayer>();
  a.imageOutput().addDisplayer(kept);
  a.moveFrame(4, true);
  a.imageOutput().removeDisplayer(kept);
  a.imageOutput().removeDisplayer(kept);  // not there any more: nothing happens
  EXPECT_EQ(Kadu::shown(*kept), 4);
  a.imageOutput().addDisplayer(cleared);
  a.moveFrame(0, true);
  // Unlike removing a displayer, which leaves its picture, this wipes the pictures and empties the
  // list.
  a.imageOutput().clearDisplayers();
  EXPECT_EQ(Kadu::shown(*cleared), -1);
  EXPECT_EQ(a.imageOutput().displayerSize(), 0);
}

TEST(KaduTimer, TicksCarryTheClockReadAtEachTick) {
  rt::Loop loop;
  int64_t now = 5'000'000'000;  // beyond 32 bits
  // Each reading advances the clock, so consecutive values in the result show one reading per tick
  // and none by start().
  AnimationTimer t([&] { return now++; });
  std::vector<int64_t> seen;
  t.addEventListener(AnimationTimerEvent::ANIMATION_TIMER,
                     [&](rt::Event& e) { seen.push_back(static_cast<AnimationTimerEvent&>(e).currentTime); });
  EXPECT_FALSE(t.running());
  t.start();
  EXPECT_TRUE(t.running());
  loop.advance(3);
  t.stop();
  // After stop() the loop goes on, but no fourth value may appear.
  loop.advance(3);
  EXPECT_EQ(seen, (std::vector<int64_t>{5'000'000'000, 5'000'000'001, 5'000'000'002}));
  EXPECT_FALSE(t.running());
}
