/*
 * Drives the Loop on its virtual clock and calls Handlers directly. Time moves when a test calls
 * advance or tick, so due times, frame counts and order can be stated exactly, with no real
 * waiting. The loop tests cover timers, posted calls, frame pacing and exceptions thrown by
 * callbacks; the handler tests cover how arguments are joined and when two handlers count as the
 * same.
 */
#include <gtest/gtest.h>

#include "runtime/core/Handler.h"
#include "runtime/core/Loop.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <functional>

#include "support/TestSupport.h"

using rt::Args;
using rt::Handler;
using rt::Loop;
using rt::Value;

TEST(Loop, TimersFireInDueOrderOnTheVirtualClock) {
  Loop loop;
  std::vector<std::string> fired;
  loop.setTimeout(30, [&] { fired.push_back("c"); });
  loop.setTimeout(10, [&] { fired.push_back("a"); });
  loop.setTimeout(10, [&] { fired.push_back("b"); });
  // The interval fires at 25 and 50 within the first 60 ms, on either side of "c" at 30. Its next
  // turn would be 75, but it is cleared at 60, so the later 100 ms add nothing.
  auto rep = loop.setInterval(25, [&] { fired.push_back("r" + std::to_string(int(loop.now()))); });
  loop.advance(60);
  loop.clearTimer(rep);
  loop.advance(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "r25", "c", "r50"}));
}

TEST(Loop, TimerClearedByAnotherTimerInTheSameTickDoesNotFire) {
  Loop loop;
  bool second = false;
  rt::TimerId b = 0;
  // The callback takes b by reference because the second timer's id is not known until the next
  // line; it reads the id when it fires.
  loop.setTimeout(5, [&] { loop.clearTimer(b); });
  b = loop.setTimeout(5, [&] { second = true; });
  loop.advance(10);
  EXPECT_FALSE(second);
}

TEST(Loop, PostedCallsRunInALaterTickAndFrameRateFollowsChanges) {
  Loop loop;
  bool ran = false;
  loop.post([&] { ran = true; });
  EXPECT_FALSE(ran);
  loop.tick();
  EXPECT_TRUE(ran);

  int frames = 0;
  loop.addFrameListener([&] { ++frames; });
  loop.advance(1000);
  // A thirtieth of a second is not a whole number of milliseconds, so the count may be off by one
  // frame.
  EXPECT_NEAR(frames, 30, 1);
  // At 0.01 frames a second one frame takes 100,000 ms: 99,000 ms give none and the next 1,000
  // give the first.
  loop.setFrameRate(0.01);
  frames = 0;
  loop.advance(99000);
  EXPECT_EQ(frames, 0);
  loop.advance(1000);
  EXPECT_EQ(frames, 1);
  // The new rate has to hold at once; waiting out another 100-second frame would leave the count
  // at 0.
  loop.setFrameRate(30);
  frames = 0;
  loop.advance(1000);
  EXPECT_NEAR(frames, 30, 1);
}

TEST(Loop, AnythingThrownAtAHandlerBoundaryIsTracedAndTheRestRun) {
  struct Case {
    const char* name;
    std::function<void(Loop&, std::function<void()>)> install;
  };
  // The names are part of the check: each one must appear in the trace as the place of the error,
  // as in "error in timer: broken".
  const Case cases[] = {
      {"timer", [](Loop& l, std::function<void()> f) { l.setTimeout(5, f); }},
      {"posted call", [](Loop& l, std::function<void()> f) { l.post(f); }},
      {"frame listener", [](Loop& l, std::function<void()> f) { l.addFrameListener(f); }},
      {"loop hook", [](Loop& l, std::function<void()> f) { l.addPhaseHook(rt::Phase::Tweens, [f](bool) { f(); }); }},
      {"io completion", [](Loop& l, std::function<void()> f) { asio::post(l.io(), f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loop loop;
    testsupport::TraceCapture trace;
    int after = 0;
    // An int has no what(), so it takes a different path from the runtime_error. The third
    // callback shows that those installed after a throwing one still run.
    c.install(loop, [] { throw 7; });
    c.install(loop, [] { throw std::runtime_error("broken"); });
    c.install(loop, [&] { ++after; });
    // 40 ms covers the 5 ms timer and at least one frame at about 30 a second. Listeners and hooks
    // may run more than once in that time, hence "at least 1" below.
    loop.advance(40);
    EXPECT_GE(after, 1);
    EXPECT_TRUE(trace.has(std::string("error in ") + c.name + ": an exception that is not a std::exception"));
    EXPECT_TRUE(trace.has(std::string("error in ") + c.name + ": broken"));
  }
}

namespace {
struct Target {
  std::vector<Args> calls;
  void record(const Args& a) { calls.push_back(a); }
  void other(const Args& a) {}
  void typed(int a, std::string b) { calls.push_back({a, b}); }
};
}  // namespace

TEST(Handler, ExecuteWithAppendsToBoundValuesWithoutGrowingThem) {
  Target t;
  Handler h(&t, &Target::record, {1});
  h.executeWith({2, 3});
  h.executeWith({4});
  h.executeWith(Args{});
  h.execute();
  ASSERT_EQ(t.calls.size(), 4u);
  EXPECT_EQ(t.calls[0], (Args{1, 2, 3}));
  EXPECT_EQ(t.calls[1], (Args{1, 4}));
  EXPECT_EQ(t.calls[2], (Args{1}));
  EXPECT_EQ(t.calls[3], (Args{1}));

  Handler unbound(&t, &Target::record);
  unbound.executeWith({Value("a"), Value("b")});
  EXPECT_EQ(t.calls.back(), (Args{"a", "b"}));

  // With no target, every form of call does nothing; the test passes by returning from them.
  Handler empty;
  empty.execute();
  empty.executeWith({1});
  empty.executeWith(nullptr);

  // A member with typed parameters gets the list spread over them: 7 becomes the int and "x" the
  // string.
  Handler typed(&t, &Target::typed);
  typed.executeWith({7, "x"});
  EXPECT_EQ(t.calls.back(), (Args{7, "x"}));
}

TEST(Handler, IdentityIsObjectAndMember) {
  Target a, b;
  EXPECT_TRUE(Handler(&a, &Target::record).sameAs(Handler(&a, &Target::record)));
  EXPECT_FALSE(Handler(&a, &Target::record).sameAs(Handler(&b, &Target::record)));
  EXPECT_FALSE(Handler(&a, &Target::record).sameAs(Handler(&a, &Target::other)));
  // Handlers made from a callable have no object and member to compare. A copy matches its source,
  // while one built separately does not, even with the same empty body.
  Handler once([](const Args&) {});
  Handler copy = once;
  EXPECT_TRUE(once.sameAs(copy));
  EXPECT_FALSE(once.sameAs(Handler([](const Args&) {})));
}
