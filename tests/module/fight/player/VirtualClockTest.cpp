#include <gtest/gtest.h>

#include <vector>

#include "kadu/animation/Animation.h"
#include "kadu/timer/AnimationTimer.h"
#include "module/fight/player/VirtualClock.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"

using tarvek::VirtualClock;

TEST(VirtualClock, EachReadAddsTheRealStepTimesTheRatioWithoutTheFraction) {
  struct Step {
    double realMs;
    double ratio;
    int64_t added;
  };
  const Step steps[] = {{10, 2, 20}, {1, 1.3, 1}, {33, 1.3, 42}, {5, 300, 1500}, {0, 2, 0}};
  rt::Loop loop;
  loop.advance(100'000);  // uptime before the battle: the first read must not leap by it
  VirtualClock clock(1.3, loop);
  EXPECT_EQ(clock.read(), 0);
  int64_t expected = 0;
  for (const Step& s : steps) {
    loop.advance(s.realMs);
    clock.setAccelerateRatio(s.ratio);
    expected += s.added;
    EXPECT_EQ(clock.read(), expected) << s.realMs << " ms at " << s.ratio;
  }
}

// The timer reads the clock every real millisecond, so at 1.3 each read adds 1 ms; at 2 each adds 2.
TEST(VirtualClock, BattleEffectsStepOnTheReadsOfTheTimer) {
  rt::Loop loop;
  VirtualClock clock(1.3, loop);
  auto timer = std::make_shared<tarvek::kadu::AnimationTimer>([&] { return clock.read(); });
  timer->start();
  tarvek::kadu::ClipClass cls{"frame_fx", [] {
                                std::vector<rt::TimelineClip::Frame> f(40);
                                for (auto& fr : f) fr.content = {std::make_shared<rt::Bitmap>(rt::BitmapData::create(1, 1))};
                                auto c = std::make_shared<rt::TimelineClip>();
                                c->setTimeline(std::move(f));
                                return c;
                              }};
  tarvek::kadu::Animation a(cls, 0, timer, 1000 / 18);
  a.play();
  loop.advance(440);  // 440 reads of 1 ms: 8 frames
  EXPECT_EQ(a.currentFrame(), 8);
  clock.setAccelerateRatio(2);
  loop.advance(275);  // 275 reads of 2 ms: 990 virtual ms in all, 18 frames
  EXPECT_EQ(a.currentFrame(), 18);
}
