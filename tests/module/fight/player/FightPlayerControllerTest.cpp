// The playback controller as the battle control and the tutorial use it: its states, the hook and halt flag
// around every action, pause and resume in the middle of a show, and close in the middle of an action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/fight/player/BattleWorld.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/display/DecodePool.h"
#include "runtime/tween/Tween.h"

using namespace tarvek;

namespace {

class Playback : public battletest::BattleWorld {
protected:
  rt::Value record = testsupport::loadJsonFixture("battles/campaign.json");
  std::vector<std::string> calls;  // "start 3", "end 3"

  int indexOf(const rt::Value& action) const {
    rt::Value list = record["actionList"];
    for (size_t i = 0; i < list.length(); ++i)
      if (list[i] == action) return static_cast<int>(i);
    return -1;
  }
  /// The hook notes each call; then runs extra with the phase and index.
  void hook(std::function<void(const std::string&, int)> extra = {}) {
    playback().actionCallback = [this, extra](const std::string& phase, const rt::Value& action) {
      calls.push_back(phase + " " + std::to_string(indexOf(action)));
      if (extra) extra(phase, indexOf(action));
    };
  }
  bool called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
  Card& card(const char* id) { return *dynamic_cast<Card*>(field().getSoldier(id)); }
};

}  // namespace

TEST_F(Playback, CallsOutsideTheirStateRaiseAndAPrepareWhilePreparedIsIgnored) {
  EXPECT_THROW(playback().init(record["init"]), orvel::IllegalStateException);
  EXPECT_THROW(playback().play(record["actionList"], {}), orvel::IllegalStateException);
  EXPECT_THROW(playback().close(), orvel::IllegalStateException);
  open(record["init"], 1.3);
  bool again = false;
  playback().prepare([&](BattleUI*) { again = true; }, true);
  frame();
  EXPECT_FALSE(again);
  EXPECT_THROW(playback().init(record["init"]), orvel::IllegalStateException);
  EXPECT_EQ(playback().state(), "init");
  // The screen is shown over hidden lower layers, and they come back at close.
  EXPECT_FALSE(windows.getSystemLayer()->visible());
  EXPECT_EQ(playback().battleUI->parent(), windows.getPopWindowContainer().get());
  playback().close();
  EXPECT_TRUE(windows.getSystemLayer()->visible());
  EXPECT_EQ(playback().battleUI, nullptr);
  EXPECT_THROW(playback().close(), orvel::IllegalStateException);
  EXPECT_THROW(playback().play(record["actionList"], {}), orvel::IllegalStateException);
}

TEST_F(Playback, AnEmptyListCallsBackAtOnceAndTheStartAnimationWaitsForTheFirstAction) {
  open(record["init"], 2);
  int done = 0;
  playback().play(rt::Value::array(), [&] { ++done; });
  EXPECT_EQ(done, 1);
  // A list ending in a null ends there.
  playback().play(rt::Value::array({rt::Value::object({{"type", "tidy"}}), rt::Value(nullptr), record["actionList"][0]}),
                  [&] { ++done; });
  loop.advance(5);
  EXPECT_EQ(done, 1);  // the tidy waits for the start animation
  EXPECT_GT(field().effectLayer->numChildren(), 0);
  ASSERT_TRUE(runUntil([&] { return done == 2; }, 5000));
  EXPECT_EQ(field().data["round"].toInt32(), 0);  // the setRound after the null never ran
}

TEST_F(Playback, TheHaltFlagParksTheActionFromTheStartHookAndTheNextFromTheEndHook) {
  open(record["init"], 2);
  // Halted from the start hook of action 18 (a skill): nothing of it is asked for until the flag clears.
  hook([this](const std::string& phase, int i) {
    if ((phase == "start" && i == 18) || (phase == "end" && i == 20)) playback().setActionInterrupted(true);
  });
  bool done = false;
  playback().play(record["actionList"], [&] { done = true; });
  ASSERT_TRUE(runUntil([&] { return called("start 18"); }, 60000));
  runUntil([] { return false; }, 3000);
  EXPECT_EQ(calls.back(), "start 18");
  EXPECT_EQ(card("c1").location(), "fight");
  EXPECT_EQ(card("c1").displayObject->filters().size(), 0u);  // no lunge began
  playback().setActionInterrupted(false);
  EXPECT_TRUE(runUntil([&] { return card("c1").displayObject->filters().size() == 1; }, 500));
  ASSERT_TRUE(runUntil([&] { return called("end 20"); }, 60000));
  runUntil([] { return false; }, 3000);
  // Halted from the end hook: the next action's start hook waits.
  EXPECT_EQ(calls.back(), "end 20");
  EXPECT_FALSE(called("start 21"));
  playback().setActionInterrupted(true);  // already set: nothing more
  playback().setActionInterrupted(false);
  EXPECT_TRUE(called("start 21"));
  ASSERT_TRUE(runUntil([&] { return done; }, 600000));
}

TEST_F(Playback, CloseForgetsTheParkedStepButKeepsTheFlagForTheNextBattle) {
  open(record["init"], 2);
  hook([this](const std::string& phase, int i) {
    if (phase == "start" && i == 1) playback().setActionInterrupted(true);
  });
  playback().play(record["actionList"], [] {});
  ASSERT_TRUE(runUntil([&] { return called("start 1"); }, 5000));
  playback().close();
  EXPECT_TRUE(playback().actionInterrupted());
  // Nothing is parked any more: clearing and setting the flag runs nothing.
  playback().setActionInterrupted(false);
  playback().setActionInterrupted(true);
  EXPECT_EQ(calls.back(), "start 1");

  calls.clear();
  open(record["init"], 2);
  hook();
  bool done = false;
  playback().play(rt::Value::array({record["actionList"][0]}), [&] { done = true; });
  runUntil([] { return false; }, 3000);
  EXPECT_EQ(calls, (std::vector<std::string>{"start 0"}));
  EXPECT_EQ(field().data["round"].toInt32(), 0);
  playback().setActionInterrupted(false);
  ASSERT_TRUE(runUntil([&] { return done; }, 3000));
  EXPECT_EQ(field().data["round"].toInt32(), 1);
}

// A battle holds the pictures of the effects it plays, and each later one decodes those ahead as it opens; every
// battle lets them go at its close, so what stays between battles (the kit's cached skins) does not grow.
TEST_F(Playback, TheEffectPicturesOfEachBattleGoAtItsClose) {
  auto settled = [&] {
    runUntil([] { return false; }, 6000);  // pictures decoded at a package's load and never shown are let go
    return rt::DecodePool::liveSurfaces();
  };
  size_t between = 0;
  for (int battle = 1; battle <= 3; ++battle) {
    open(record["init"], 4);
    if (battle > 1) {
      EXPECT_GT(rt::DecodePool::liveSurfaces(), between) << "battle " << battle << " decoded nothing ahead";
    }
    bool done = false;
    playback().play(record["actionList"], [&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 600000)) << "battle " << battle;
    playback().close();
    if (battle == 1) {
      between = settled();
    } else {
      EXPECT_EQ(settled(), between) << "after battle " << battle;
    }
  }
}

TEST_F(Playback, PauseMidLungeHoldsEverythingAndResumeCompletes) {
  open(record["init"], 2);
  hook();
  bool done = false;
  playback().play(record["actionList"], [&] { done = true; });
  ASSERT_TRUE(runUntil([&] { return called("start 18"); }, 60000));
  Card& c1 = card("c1");
  Card& e1 = card("e1");
  const double homeX = c1.displayObject->x();
  // Out at the lunge point, in the pause before the way back; the blade light of skill 71 is up.
  ASSERT_TRUE(runUntil([&] { return c1.displayObject->x() == homeX + 70; }, 2000));
  loop.advance(40);
  bool bladeLight = false;
  for (int i = 0; i < field().effectLayer->numChildren(); ++i)
    bladeLight |= field().effectLayer->getChildAt(i)->blendMode() == rt::BlendMode::Add;
  EXPECT_TRUE(bladeLight);

  playback().pause();
  EXPECT_TRUE(playback().paused());
  const double clock = playback().battlePlayer->battlefield->battleUI->timer->currentTime();
  const double e1x = e1.displayObject->x(), e1y = e1.displayObject->y();
  const int layer = field().effectLayer->numChildren();
  runUntil([] { return false; }, 3000);
  EXPECT_EQ(c1.displayObject->x(), homeX + 70);
  EXPECT_EQ(c1.displayObject->filters().size(), 1u);
  EXPECT_EQ(e1.displayObject->x(), e1x);
  EXPECT_EQ(e1.displayObject->y(), e1y);
  EXPECT_EQ(field().effectLayer->numChildren(), layer);
  EXPECT_EQ(calls.back(), "start 18");
  // The battle clock runs on; paused animations let the time pass.
  EXPECT_GT(playback().battlePlayer->battlefield->battleUI->timer->currentTime(), clock + 5000);

  playback().resume();
  ASSERT_TRUE(runUntil([&] { return called("end 18"); }, 5000));
  EXPECT_EQ(c1.displayObject->x(), homeX);
  EXPECT_EQ(c1.displayObject->filters().size(), 0u);
  ASSERT_TRUE(runUntil([&] { return done; }, 600000));
}

TEST_F(Playback, APausedBattleHoldsWhatStartsWhilePausedAndHaltsAtTheFirstActionThatWaits) {
  open(record["init"], 2);
  rt::Value opening = rt::Value::array();
  for (size_t i = 0; i <= 10; ++i) opening.push(record["actionList"][i]);
  // Paused before anything plays: the start animation, begun while paused, holds the first action.
  playback().pause();
  hook([this](const std::string& phase, int i) {
    if (phase == "end" && i == 0) playback().pause();
  });
  bool done = false;
  playback().play(opening, [&] { done = true; });
  runUntil([] { return false; }, 5000);
  EXPECT_EQ(calls, std::vector<std::string>{"start 0"});
  playback().resume();
  ASSERT_TRUE(runUntil([&] { return called("end 0"); }, 5000));
  // Paused again from the end hook: the first moves to the heap and the action points need no time and complete;
  // the first draw to the hand starts its flight paused and the sequence waits there.
  runUntil([] { return false; }, 5000);
  EXPECT_FALSE(done);
  EXPECT_EQ(calls.back(), "start 9");
  EXPECT_TRUE(called("end 8"));
  playback().resume();
  ASSERT_TRUE(runUntil([&] { return done; }, 10000));
  EXPECT_EQ(calls.back(), "end 10");
}

TEST_F(Playback, CloseMidActionCallsNothingMore) {
  open(record["init"], 2);
  hook();
  bool done = false;
  playback().play(record["actionList"], [&] { done = true; });
  ASSERT_TRUE(runUntil([&] { return called("start 18"); }, 60000));
  loop.advance(50);
  const size_t before = calls.size();
  playback().close();
  runUntil([] { return false; }, 10000);
  EXPECT_EQ(calls.size(), before);
  EXPECT_FALSE(done);
  EXPECT_EQ(rt::Tween::runningCount(), 0u);
}
