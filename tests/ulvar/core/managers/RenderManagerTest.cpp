#include "ulvar/core/managers/RenderManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../KitFixture.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Component.h"
#include "ulvar/core/events/UIEvent.h"

using ulvar::Args;
using ulvar::Handler;

namespace {

struct Recorder {
  std::vector<Args> calls;
  int requeue = 0;
  rt::Lifetime life;  // the object the method belongs to
  void hit(const Args& a) {
    calls.push_back(a);
    if (requeue-- > 0) ulvar::App::render().callLater(Handler(this, &Recorder::hit), Args{"again"});
  }
  Handler h() { return Handler(this, &Recorder::hit); }
};

class RenderManagerTest : public kittest::KitFixture {
protected:
  ulvar::RenderManager& render = ulvar::App::render();
};

}  // namespace

TEST_F(RenderManagerTest, DeferredCallCases) {
  struct Case {
    const char* name;
    std::function<void(Recorder&)> queue;
    std::vector<Args> atOnce;      // calls before any frame
    std::vector<Args> afterFrame;  // calls after the first frame
    std::vector<Args> afterTwo;    // calls after the second frame
  };
  const Case cases[] = {
      {"the values of the last call win and the method runs once",
       [](Recorder& r) {
         ulvar::App::render().callLater(r.h(), Args{1});
         ulvar::App::render().callLater(r.h(), Args{2});
       },
       {},
       {{2}},
       {{2}}},
      {"exeCallLater runs a pending call at once and the pass does not repeat it",
       [](Recorder& r) {
         ulvar::App::render().callLater(r.h());
         ulvar::App::render().exeCallLater(r.h());
       },
       {{}},
       {{}},
       {{}}},
      {"exeCallLater of a method that is not pending does nothing",
       [](Recorder& r) { ulvar::App::render().exeCallLater(r.h()); },
       {},
       {},
       {}},
      {"a method that queues itself again from its own call runs again, once",
       [](Recorder& r) {
         r.requeue = 1;
         ulvar::App::render().callLater(r.h(), Args{"first"});
       },
       {},
       {{"first"}, {"again"}},
       {{"first"}, {"again"}}},
      {"a call left pending by an object that went away is taken over by the new object at its address",
       [](Recorder& r) {
         auto gone = std::make_unique<rt::Lifetime>();
         ulvar::App::render().callLater(r.h(), Args{1}, *gone);
         gone.reset();
         ulvar::App::render().callLater(r.h(), Args{2}, r.life);
       },
       {},
       {{2}},
       {{2}}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Recorder r;
    tc.queue(r);
    EXPECT_EQ(r.calls, tc.atOnce);
    frame();
    EXPECT_EQ(r.calls, tc.afterFrame);
    frame();
    EXPECT_EQ(r.calls, tc.afterTwo);
    EXPECT_EQ(render.pendingCount(), 0u);
  }
}

TEST_F(RenderManagerTest, SameMethodOfTwoObjectsIsTwoCalls) {
  Recorder a, b;
  render.callLater(a.h(), Args{1});
  render.callLater(b.h(), Args{2});
  EXPECT_EQ(render.pendingCount(), 2u);
  frame();
  EXPECT_EQ(a.calls, (std::vector<Args>{{1}}));
  EXPECT_EQ(b.calls, (std::vector<Args>{{2}}));
}

TEST_F(RenderManagerTest, EveryPassEndsWithRenderCompletedOnTheStage) {
  int completed = 0;
  stage->addEventListener(ulvar::UIEvent::RENDER_COMPLETED, [&](rt::Event&) { ++completed; });
  Recorder r;
  render.callLater(r.h());
  frame();
  EXPECT_EQ(completed, 1);
  frame();
  EXPECT_EQ(completed, 1);  // nothing queued, no pass
}

TEST_F(RenderManagerTest, QueuedCallsRunBeforeTheFrameIsDrawn) {
  // A call queued from a timer of the same tick has run by the time the draw phase comes.
  Recorder r;
  bool ranBeforeDraw = false;
  loop.addPhaseHook(rt::Phase::Draw, [&](bool f) {
    if (f && !r.calls.empty()) ranBeforeDraw = true;
  });
  loop.setTimeout(5, [&] { render.callLater(r.h()); });
  frame();
  EXPECT_TRUE(ranBeforeDraw);
}

TEST_F(RenderManagerTest, PendingStepOfAComponentThatWentAwayIsDropped) {
  struct Counting : ulvar::Component {
    int* sizes;
    explicit Counting(int* s) : sizes(s) {}
    void changeSize() override { ++*sizes; }
  };
  int sizes = 0;
  {
    auto c = ulvar::make<Counting>(&sizes);
    c->setWidth(10);
  }
  frame();
  EXPECT_EQ(sizes, 0);
}
