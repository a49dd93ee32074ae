/*
 * Drives a callback join, a keyed record of running animations and tweens, and a scaling helper
 * with no real clock. The join cases run from a table of steps with the call count expected after
 * each. The Record tests share a fixture whose animations and tweens append a line to one log when
 * they stop or complete, so a test reads the log to learn what ended and what was cut short.
 * Animation time comes from a number the test sets, while tweens move on with the loop, so a test
 * that wants both to finish has to move both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kadu/timer/AnimationTimer.h"
#include "module/fight/player/battle/util/MulitCallback.h"
#include "module/fight/player/battle/util/Record.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/tween/TweenTarget.h"

using namespace tarvek;

TEST(MulitCallback, CallsBackOnceWhenEverythingAwaitedHappened) {
  struct Case {
    const char* name;
    int count;
    std::vector<std::string> steps;  // "add", "trigger", "invoke"
    std::vector<int> callsAfterEach;
  };
  const Case cases[] = {
      {"two awaited: the second trigger", 2, {"trigger", "trigger", "trigger"}, {0, 1, 1}},
      {"nothing awaited, closed by invoke", 0, {"invoke", "trigger", "invoke"}, {1, 1, 1}},
      {"counted up as work starts", 0, {"add", "add", "trigger", "invoke", "trigger"}, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    int calls = 0;
    // The count may start at 0 and grow. In the third case two adds make it 2, the first trigger
    // leaves one outstanding, invoke therefore calls nothing, and the last trigger makes the
    // single call. In the second case invoke finds nothing awaited and calls at once; later steps
    // must not call again.
    MulitCallback join([&] { ++calls; }, c.count);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      if (c.steps[i] == "add") join.addCount();
      else if (c.steps[i] == "trigger") join.trigger();
      else join.invoke();
      EXPECT_EQ(calls, c.callsAfterEach[i]) << c.name << " after step " << i;
    }
  }
}

namespace {

struct Recorded : ::testing::Test {
  std::shared_ptr<kadu::Animation> animation(std::vector<std::string>& out, const std::string& name) {
    kadu::ClipClass cls{"frame_x", [] {
                          auto c = std::make_shared<rt::TimelineClip>();
                          // Two frames, each with its own bitmap, so that the clip has a timeline
                          // to play through.
                          c->setTimeline({{{std::make_shared<rt::Bitmap>(rt::BitmapData::create(1, 1))}},
                                          {{std::make_shared<rt::Bitmap>(rt::BitmapData::create(2, 1))}}});
                          return c;
                        }};
    auto a = std::make_shared<kadu::Animation>(cls, 0, timer, 55);
    // The script holds the log by reference, so the vector has to outlive the animation; the
    // fixture's log does.
    a->addStopScript(kadu::Script([&out, name](kadu::ScriptMovie&) { out.push_back(name + " stopped"); }));
    return a;
  }
  rt::TweenPtr tween(std::vector<std::string>& out, const std::string& name) {
    auto target = rt::tweenTarget(holder);
    rt::TweenVars vars;
    vars.to = {{"x", 100}};
    vars.onComplete = rt::Handler([&out, name](const rt::Args&) { out.push_back(name + " completed"); });
    return rt::Tween::to(target, 1, vars);
  }

  rt::Loop loop;
  int64_t now = 0;
  // The timer reads now at the moment it is asked, so assigning now moves animation time.
  std::shared_ptr<kadu::AnimationTimer> timer = std::make_shared<kadu::AnimationTimer>([this] { return now; });
  std::shared_ptr<rt::Sprite> holder = std::make_shared<rt::Sprite>();
  Record record;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(Recorded, ASecondObjectUnderAKeyEndsTheFirst) {
  auto first = animation(log, "first"), second = animation(log, "second");
  first->play();
  record.recordAnimation("effect", first);
  record.recordAnimation("effect", first);  // the same one again: nothing happens
  EXPECT_TRUE(first->playing());
  record.recordAnimation("effect", second);
  EXPECT_FALSE(first->playing());
  EXPECT_EQ(log, (std::vector<std::string>{"first stopped"}));

  auto t1 = tween(log, "t1");
  record.recordTween("move", t1);
  record.recordTween("move", tween(log, "t2"));
  // Long enough for either tween to finish. A missing "t1 completed" therefore means that entering
  // t2 ended t1 without its completion handler.
  loop.advance(2000);
  EXPECT_EQ(log, (std::vector<std::string>{"first stopped", "t2 completed"}));
  EXPECT_FALSE(t1->active());
}

TEST_F(Recorded, PauseResumeAndStopReachEverythingEntered) {
  auto a = animation(log, "a");
  a->play();
  auto t = tween(log, "t");
  record.recordAnimation("a", a);
  record.recordTween("t", t);
  record.pause();
  EXPECT_TRUE(a->paused());
  EXPECT_TRUE(t->paused());
  record.resume();
  EXPECT_FALSE(a->paused());
  EXPECT_FALSE(t->paused());
  record.stop();
  EXPECT_FALSE(a->playing());
  EXPECT_FALSE(t->active());
  // Stopping runs an animation's stop script but not a tween's completion, and time passing
  // afterwards adds neither.
  loop.advance(2000);
  EXPECT_EQ(log, (std::vector<std::string>{"a stopped"}));
}

TEST_F(Recorded, WhatIsEnteredWhilePausedWaitsForTheResume) {
  timer->start();
  record.pause();
  auto before = animation(log, "before"), after = animation(log, "after");
  record.recordAnimation("a", before);  // entered, then played
  before->loopPlay(1);
  after->loopPlay(1);  // played, then entered
  record.recordAnimation("b", after);
  record.recordTween("t", tween(log, "t"));
  // Both clocks move past the ends while the record is paused; an entry that had missed the pause
  // would write to the log here.
  now = 5000;
  loop.advance(2000);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(before->paused());
  EXPECT_TRUE(after->paused());
  record.resume();
  now = 10000;
  loop.advance(2000);
  // Sorted because the order in which the three finish is not part of what is checked.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"after stopped", "before stopped", "t completed"}));
}

TEST(ScaleUtil, PlacesAndScalesByTheWindowFactors) {
  auto node = std::make_shared<rt::Sprite>();
  // A scale other than 1 shows that the helper sets the factor and does not multiply: 3 becomes 1.
  node->setScaleX(3);
  tarvek::ScaleUtil::scale(*node);
  EXPECT_DOUBLE_EQ(node->scaleX(), 1);
  EXPECT_DOUBLE_EQ(node->x(), 0);
  tarvek::ScaleUtil::scale(*node, rt::Point{169, 855});
  EXPECT_DOUBLE_EQ(node->x(), 169);
  EXPECT_DOUBLE_EQ(node->y(), 855);
}
