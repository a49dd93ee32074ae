/*
 * Runs tweens on a virtual clock and checks where their targets stand, which handlers ran and how
 * many tweens are left. A test fills in a TweenVars, hands it to Tween::to with a target and a
 * duration in seconds, then moves the loop on in milliseconds. Nothing changes inside the call
 * that starts a tween, so values are read only after the loop has advanced. Midway values are
 * compared within about one frame or against the time of the last update, end values exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"

using rt::Ease;
using rt::Point;
using rt::Tween;
using rt::TweenVars;
using rt::Value;

namespace {

// The loop runs 30 frames a second on the virtual clock; tweens move only on frames.
class TweenTest : public ::testing::Test {
protected:
  // A new fixture is made for each test, so each has its own loop with the clock at zero; the
  // curve test below relies on that when it takes loop.now() as the tween's elapsed time.
  rt::Loop loop;
};

TweenVars to(std::initializer_list<std::pair<std::string, double>> props, Ease ease = Ease::Linear) {
  TweenVars v;
  v.to = props;
  v.ease = ease;
  return v;
}

}  // namespace

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOneExactly) {
  struct Case {
    Ease ease;
    double at25;
  };
  // At a quarter of the time: 0.25 * 0.25 = 0.0625 for QuadIn, 1 - 0.75 * 0.75 = 0.4375 for
  // QuadOut, and 2 * 0.0625 = 0.125 for the first half of QuadInOut.
  const Case cases[] = {{Ease::Linear, 0.25}, {Ease::QuadIn, 0.0625}, {Ease::QuadOut, 0.4375}, {Ease::QuadInOut, 0.125}};
  for (const auto& c : cases) {
    EXPECT_EQ(rt::applyEase(c.ease, 0), 0);
    EXPECT_EQ(rt::applyEase(c.ease, 1), 1);
    EXPECT_DOUBLE_EQ(rt::applyEase(c.ease, 0.25), c.at25);
  }
}

TEST_F(TweenTest, RecordPropertyReachesItsEndValueExactlyWithStepsThenCompletion) {
  Value record = Value::object({{"hp", 100}, {"at", 7}});
  std::vector<std::string> log;
  // 0.3 is chosen because plain interpolation misses it: 100 + (0.3 - 100) in doubles gives
  // 0.29999999999999716. The exact comparisons below pass only if the last step lands on the end
  // value itself.
  TweenVars v = to({{"hp", 0.3}});
  v.onUpdate = rt::Handler([&] { log.push_back("step " + rt::numberToString(record["hp"].toNumber())); });
  v.onComplete = rt::Handler([&] { log.push_back("complete"); });
  auto t = Tween::to(rt::tweenTarget(record), 0.1, v);
  EXPECT_TRUE(log.empty()) << "nothing happens inside the call";
  loop.advance(1000);
  ASSERT_GE(log.size(), 3u);
  // The step that reaches the end value is reported before the completion, so onUpdate sees the
  // final state too.
  EXPECT_EQ(log[log.size() - 2], "step 0.3");
  EXPECT_EQ(log.back(), "complete");
  EXPECT_EQ(record["hp"].toNumber(), 0.3);
  EXPECT_EQ(record["at"].toInt32(), 7);
  EXPECT_TRUE(t->completed());
  EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, DisplayObjectMovesLinearlyAndQuadraticOutDecelerates) {
  auto linear = std::make_shared<rt::Sprite>();
  auto eased = std::make_shared<rt::Sprite>();
  Tween::to(rt::tweenTarget(linear), 1, to({{"x", 300}, {"alpha", 0}}));
  Tween::to(rt::tweenTarget(eased), 1, to({{"x", 300}}, Ease::QuadOut));
  loop.advance(500);
  // At half time: linear is half way, quadratic ease-out three quarters.
  EXPECT_NEAR(linear->x(), 150, 300.0 / 30);
  // The tolerances are one frame of movement, since the last frame may lie up to 1/30 s before the
  // half: 10 pixels of 300, or 1/30 of alpha.
  EXPECT_NEAR(linear->alpha(), 0.5, 1.0 / 30);
  // Quadratic ease-out at half time: 300 * (1 - 0.5 * 0.5) = 225.
  EXPECT_NEAR(eased->x(), 225, 300.0 / 30);
  loop.advance(600);
  EXPECT_EQ(linear->x(), 300);
  EXPECT_EQ(linear->alpha(), 0);
  EXPECT_EQ(eased->x(), 300);
}

TEST_F(TweenTest, ZeroDurationCompletesWithTheNextFrameNeverInsideTheCall) {
  Value r = Value::object({{"v", 1}});
  int completions = 0;
  TweenVars v = to({{"v", 5}});
  v.onComplete = rt::Handler([&] { ++completions; });
  Tween::to(rt::tweenTarget(r), 0, v);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(r["v"].toNumber(), 1);
  loop.tick();  // not a frame yet
  EXPECT_EQ(completions, 0);
  loop.advance(1000.0 / 30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(r["v"].toNumber(), 5);
}

TEST_F(TweenTest, KillFromInsideAStepEndsTheTweenWithoutCompletion) {
  auto s = std::make_shared<rt::Sprite>();
  // Declared ahead of the handler, which captures it by reference. It is assigned when Tween::to
  // returns, in time because no step runs inside that call.
  rt::TweenPtr t;
  int steps = 0, completions = 0;
  TweenVars v = to({{"y", 100}});
  v.onUpdate = rt::Handler([&] {
    if (++steps == 3) t->kill();
  });
  v.onComplete = rt::Handler([&] { ++completions; });
  t = Tween::to(rt::tweenTarget(s), 0.5, v);
  loop.advance(2000);
  // Half a second holds about 15 frames, so the tween is killed early and the count would show a
  // step that ran after the kill.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(t->active());
  EXPECT_GT(s->y(), 0);
  EXPECT_LT(s->y(), 100) << "a killed tween stays where it was";
}

TEST_F(TweenTest, PausedTweenHoldsAndResumesForItsRemainingTime) {
  Value r = Value::object({{"v", 0}});
  bool done = false;
  TweenVars v = to({{"v", 100}});
  v.onComplete = rt::Handler([&] { done = true; });
  auto t = Tween::to(rt::tweenTarget(r), 1, v);
  loop.advance(400);
  t->pause();
  // The value is compared with itself after the pause, so even a small drift during those five
  // seconds fails.
  double held = r["v"].toNumber();
  EXPECT_NEAR(held, 40, 100.0 / 30);
  loop.advance(5000);
  EXPECT_EQ(r["v"].toNumber(), held);
  EXPECT_FALSE(done);
  t->resume();
  // 400 ms before the pause and 500 after it make 900 of 1000, hence about 90; the 200 ms that
  // follow pass the end.
  loop.advance(500);
  EXPECT_FALSE(done) << "0.6 s of the tween were left";
  EXPECT_NEAR(r["v"].toNumber(), 90, 100.0 / 30 + 0.01);
  loop.advance(200);
  EXPECT_TRUE(done);
  EXPECT_EQ(r["v"].toNumber(), 100);
}

TEST_F(TweenTest, BezierAndPolylinePositionsAtChosenTimes) {
  // Positions are checked against the time of the last update, which the frames set.
  double curveTime = 0, shakeTime = 0;
  auto curve = std::make_shared<rt::Sprite>();
  TweenVars cv = to({{"x", 200}, {"y", 0}}, Ease::QuadOut);
  // The curve leaves (0, 0), bends towards (100, 200) and ends at (200, 0), so y rises and comes
  // back although its start and end values are equal.
  cv.bezierControl = Point{100, 200};
  cv.onUpdate = rt::Handler([&] { curveTime = loop.now(); });
  Tween::to(rt::tweenTarget(curve), 1.2, cv);
  auto shake = std::make_shared<rt::Sprite>();
  shake->setX(10);
  TweenVars pv;
  pv.ease = Ease::Linear;
  pv.path = {{10, 0}, {10, 30}, {40, 30}, {40, 0}};  // 90 pixels from where it stands, 100 px/s
  pv.onUpdate = rt::Handler([&] { shakeTime = loop.now(); });
  Tween::to(rt::tweenTarget(shake), 0.9, pv);

  // Quadratic Bezier with the eased time as its parameter; the start point is zero, so its term
  // drops out. At 600 ms, t = 0.5 gives e = 0.75 and u = 0.25, so the point is (150, 75).
  auto bezierAt = [](double ms) {
    double t = ms / 1200, e = t * (2 - t), u = 1 - e;
    return Point{2 * u * e * 100 + e * e * 200, 2 * u * e * 200};
  };
  // Three legs of 30 pixels, down, right and up, at a tenth of a pixel per millisecond. At 450 ms
  // d = 45, which is 15 into the second leg: (25, 30).
  auto polylineAt = [](double ms) {
    double d = ms / 10;  // pixels travelled
    if (d <= 30) return Point{10, d};
    if (d <= 60) return Point{10 + (d - 30), 30};
    return Point{40, 30 - (d - 60)};
  };
  for (double at : {310.0, 450.0, 720.0}) {
    SCOPED_TRACE(at);
    loop.advance(at - loop.now());
    Point c = bezierAt(curveTime), p = polylineAt(shakeTime);
    // The last update must be no more than a frame (33.3 ms) old. Without this, a tween that had
    // stopped would still agree with its own old time.
    EXPECT_GT(curveTime, at - 34);
    EXPECT_NEAR(curve->x(), c.x, 1e-6);
    EXPECT_NEAR(curve->y(), c.y, 1e-6);
    EXPECT_NEAR(shake->x(), p.x, 1e-6);
    EXPECT_NEAR(shake->y(), p.y, 1e-6);
  }
  loop.advance(1000);
  EXPECT_EQ(curve->x(), 200);
  EXPECT_EQ(curve->y(), 0);
  EXPECT_EQ(shake->x(), 40);
  EXPECT_EQ(shake->y(), 0);
}

TEST_F(TweenTest, ScalingAndRotationAboutAPointKeepThatPointInPlace) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, double>> to;
  };
  const std::vector<Case> cases = {
      {"shrink to a tenth", {{"scaleX", 0.1}, {"scaleY", 0.1}}},
      {"quarter turn", {{"rotation", 90}}},
      {"grow while turning", {{"scaleX", 2}, {"scaleY", 2}, {"rotation", 45}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto holder = std::make_shared<rt::Sprite>();
    auto d = std::make_shared<rt::Sprite>();
    holder->addChild(d);
    d->setX(50);
    d->setY(20);
    TweenVars v;
    v.to = c.to;
    v.pivot = Point{256, 272};  // in the holder's space
    Tween::to(rt::tweenTarget(d), 0.5, v);
    // At the start d is neither scaled nor turned, so taking its position off is enough: (206,
    // 252). Its matrix must keep sending that point to (256, 272) while x and y change to make up
    // for it; at a tenth of the scale d ends at (235.4, 246.8).
    const Point local = {256 - 50, 272 - 20};  // the pivot in d's own space at the start
    // The checks fall at 200, 400 and 600 ms: two on the way and one after the 500 ms tween has
    // ended.
    for (int i = 0; i < 3; ++i) {
      loop.advance(200);
      Point now = d->matrix().transformPoint(local);
      EXPECT_NEAR(now.x, 256, 1e-9);
      EXPECT_NEAR(now.y, 272, 1e-9);
    }
    for (auto& [name, value] : c.to) EXPECT_EQ(rt::tweenTarget(d)->get(name), value) << name;
  }
}

TEST_F(TweenTest, GroupStopLeavesOtherTweensRunning) {
  rt::Lifetime screenA, screenB;
  Value a = Value::object({{"v", 0}}), b = Value::object({{"v", 0}});
  bool aDone = false, bDone = false, callRan = false;
  TweenVars va = to({{"v", 1}});
  va.owner = screenA;
  va.onComplete = rt::Handler([&] { aDone = true; });
  TweenVars vb = to({{"v", 1}});
  vb.owner = screenB;
  vb.onComplete = rt::Handler([&] { bDone = true; });
  Tween::to(rt::tweenTarget(a), 0.5, va);
  Tween::to(rt::tweenTarget(b), 0.5, vb);
  Tween::delayedCall(0.3, rt::Handler([&] { callRan = true; }), screenA);
  loop.advance(100);
  // The delayed call counts as running along with the tween, so the owner's count is two and
  // killOwner must end both.
  EXPECT_EQ(Tween::runningCount(screenA), 2u);
  Tween::killOwner(screenA);
  EXPECT_EQ(Tween::runningCount(screenA), 0u);
  EXPECT_EQ(Tween::runningCount(screenB), 1u);
  loop.advance(1000);
  EXPECT_FALSE(aDone);
  EXPECT_FALSE(callRan);
  EXPECT_TRUE(bDone);
  EXPECT_EQ(b["v"].toNumber(), 1);
}

TEST_F(TweenTest, DelayedCallsAndDelayedTweensWaitTheirTime) {
  std::vector<std::string> log;
  double calledAt = -1;
  Tween::delayedCall(0.5, rt::Handler([&] {
    calledAt = loop.now();
    log.push_back("call");
  }));
  Value r = Value::object({{"v", 0}});
  TweenVars v = to({{"v", 10}});
  v.delay = 0.2;
  v.from = {{"v", 5}};
  v.onUpdate = rt::Handler([&] {
    // Logs one entry for the tween, however many steps it takes, by skipping while the newest
    // entry is already a first step. The tween is over at about 300 ms, before the call adds its
    // own entry.
    if (log.empty() || log.back().rfind("first", 0) != 0) log.push_back("first step " + r["v"].toString());
  });
  Tween::to(rt::tweenTarget(r), 0.1, v);
  loop.advance(150);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(r["v"].toNumber(), 0) << "the start value is set by the first step";
  loop.advance(1000);
  ASSERT_EQ(log.size(), 2u);
  // Only the beginning is compared, as the first frame after the delay may already be a little
  // past 5.
  EXPECT_EQ(log[0].rfind("first step 5", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "call");
  EXPECT_GE(calledAt, 500);
  EXPECT_LT(calledAt, 500 + 1000.0 / 30) << "with the first frame after its time";
  EXPECT_EQ(r["v"].toNumber(), 10);
}

TEST_F(TweenTest, XAndYTweensOfOneObjectRunSideBySideAndGoneTargetsEndQuietly) {
  auto s = std::make_shared<rt::Sprite>();
  Tween::to(rt::tweenTarget(s), 0.2, to({{"x", 50}}));
  Tween::to(rt::tweenTarget(s), 0.4, to({{"y", 80}}));
  loop.advance(500);
  EXPECT_EQ(s->x(), 50);
  EXPECT_EQ(s->y(), 80);

  bool done = false;
  auto gone = std::make_shared<rt::Sprite>();
  TweenVars v = to({{"x", 5}});
  v.onComplete = rt::Handler([&] { done = true; });
  Tween::to(rt::tweenTarget(gone), 0.2, v);
  // Drops the test's only reference while the tween runs. The tween must not keep the sprite
  // alive, and it ends without calling onComplete.
  gone.reset();
  loop.advance(500);
  EXPECT_FALSE(done);
  EXPECT_EQ(Tween::runningCount(), 0u);

  auto k = std::make_shared<rt::Sprite>();
  Tween::to(rt::tweenTarget(k), 1, to({{"x", 5}}));
  Tween::to(rt::tweenTarget(k), 1, to({{"y", 5}}));
  // One call ends both tweens of the object, whichever property they move.
  Tween::killTweensOf(k.get());
  EXPECT_EQ(Tween::runningCount(), 0u);
}
