/*
 * Checks that EffectSteps.play runs each frame step once, in frame order, and then the stop
 * callback, for effects that are long enough, too short or absent. A hand-driven clock feeds the
 * animation timer while the loop ticks beside it, and every step writes its name into ran, whose
 * order is then compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kadu/timer/AnimationTimer.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"

using namespace tarvek;

namespace {

kadu::ClipClass clipClass(int frames) {
  // Every new instance gets its own timeline, in which frame i is a bitmap i pixels wide.
  return {"fx" + std::to_string(frames), [frames] {
            std::vector<rt::TimelineClip::Frame> f;
            for (int i = 1; i <= frames; ++i) f.push_back({{std::make_shared<rt::Bitmap>(rt::BitmapData::create(i, 1))}});
            auto c = std::make_shared<rt::TimelineClip>();
            c->setTimeline(std::move(f));
            return c;
          }};
}

struct Steps : ::testing::Test {
  rt::Loop loop;
  int64_t now = 0;
  std::shared_ptr<kadu::AnimationTimer> timer = std::make_shared<kadu::AnimationTimer>([this] { return now; });
  std::vector<std::string> ran;
  Steps() { timer->start(); }

  std::shared_ptr<kadu::Animation> effect(int frames) {
    return std::make_shared<kadu::Animation>(clipClass(frames), 0, timer, 55);
  }
  EffectSteps::FrameSteps steps() {
    // Listed with 15 before 10 on purpose: the expected order 10, 15 then shows that frame numbers
    // decide and not list order.
    return {{15, [this] { ran.push_back("15"); }}, {10, [this] { ran.push_back("10"); }}};
  }
  void run(int ms) {
    for (int i = 0; i < ms; ++i) {
      // The clock moves before the loop ticks, so the timer reads the new time within that same
      // tick.
      ++now;
      loop.advance(1);
    }
  }
};

}  // namespace

TEST_F(Steps, EveryStepRunsOnceInFrameOrderBeforeTheStopWhateverTheEffectsLength) {
  struct Case {
    const char* name;
    int frames;  // 0: no effect (a failed load)
    std::vector<std::string> beforeStop;
  };
  const Case cases[] = {
      {"long enough: on their frames", 20, {"10", "15"}},
      {"too short for frame 15: it runs at the stop", 12, {"10", "15"}},
      {"too short for both", 4, {"10", "15"}},
      {"no effect: all at once", 0, {"10", "15"}},
  };
  for (const Case& c : cases) {
    ran.clear();
    auto a = c.frames ? effect(c.frames) : nullptr;
    bool stopped = false;
    EffectSteps::play(a, steps(), [&] {
      ran.push_back("stop");
      stopped = true;
    });
    if (a) {
      // With an effect present, the stop must wait for the animation; only the null case finishes
      // inside play.
      EXPECT_FALSE(stopped) << c.name;
      // At 55 ms a frame, 20 frames need 1100 ms; two extra intervals make sure the end is
      // reached.
      run(55 * (c.frames + 2));
    }
    ASSERT_TRUE(stopped) << c.name;
    std::vector<std::string> want = c.beforeStop;
    want.push_back("stop");
    EXPECT_EQ(ran, want) << c.name;
    // Played again, nothing of the first run comes back.
    if (a) {
      ran.clear();
      a->loopPlay(1);
      run(55 * (c.frames + 2));
      EXPECT_TRUE(ran.empty()) << c.name;
    }
  }
}

TEST_F(Steps, AStepOnItsFrameRunsThereAndNotAgainAtTheStop) {
  auto a = effect(20);
  EffectSteps::play(a, steps(), [this] { ran.push_back("stop"); });
  // 606 ms is past frame 10 but short of frame 15, which cannot begin before 14 × 55 = 770 ms.
  run(55 * 11 + 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"10"}));
  a->stop();  // stopped early, as a battle stop does
  EXPECT_EQ(ran, (std::vector<std::string>{"10", "15", "stop"}));
}
