// The prologue battle against the fake game server: 4201, the hidden screen, silent at ratio 300 until the
// fixed first turn has been answered, then the screen and the ordinary turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "module/fight/FightEve.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "module/guide/GuideController.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"

using tarvek::FightEve;
using tarvek::SoundEffect;

namespace {

class Prologue : public maintest::MainWorld {
protected:
  Prologue() {
    server.answer(4201, rt::Value(8801));
    server.answer(1902, rt::Value::null());
    openMain();
    eve = std::make_unique<FightEve>(world->command(), &controllers());
    auto& b = eve->battle;
    b.prepare = [this](FightEve::Callback ready, bool autoShow) {
      log.push_back(std::string("prepare autoShow ") + (autoShow ? "true" : "false"));
      player().prepare([ready](tarvek::BattleUI*) { ready(); }, autoShow);
    };
    b.fight = [this](const std::string& id, FightEve::Callback finish, bool automatic, bool skippable,
                     FightEve::Callback wait) {
      log.push_back("fight " + id + (automatic ? " automatic" : "") + (skippable ? " skippable" : ""));
      finishCallback = finish;
      waitCallback = wait;
    };
    b.close = [this] { log.push_back("close"); };
    b.resumePoll = [this] { log.push_back("poll resumes"); };
    b.playerTurn = [this] { log.push_back("player turn"); };
    guide().guideMovieEnd = false;
    guide().guideFightReady = false;
  }
  ~Prologue() override {
    if (player().state() != "close") player().close();
    SoundEffect::reset();
  }
  tarvek::FightPlayerController& player() { return *controllers().fightPlayerController; }
  tarvek::GuideController& guide() { return *controllers().guideContriller; }
  std::vector<std::string> requestsFrom(size_t from) {
    std::vector<std::string> out;
    const auto& all = server.requests();
    for (size_t i = from; i < all.size(); ++i) out.push_back(std::to_string(all[i].code) + " " + rt::toJson(all[i].args));
    return out;
  }
  bool screenShown() { return player().battleUI && player().battleUI->parent(); }

  std::unique_ptr<FightEve> eve;
  std::vector<std::string> log;
  FightEve::Callback finishCallback, waitCallback;
};

}  // namespace

TEST_F(Prologue, SilentAtRatio300UntilTheFixedTurnIsAnswered) {
  const size_t from = server.requests().size();
  eve->eveFightShow();
  ASSERT_TRUE(waitFor([&] { return waitCallback != nullptr; }));
  EXPECT_EQ(requestsFrom(from), std::vector<std::string>{R"(4201 {"id":1})"});
  EXPECT_EQ(log, (std::vector<std::string>{"prepare autoShow false", "fight 8801 skippable"}));
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(SoundEffect::silence);
  EXPECT_EQ(player().accelerateRatio(), 300);
  EXPECT_FALSE(screenShown()) << "behind the opening story";

  // The first turn: the client plays for the player before anything can be tapped.
  testsupport::FakeGameServer::Reply late;
  late.delayMs = 1000;
  server.answer(1902, late);
  waitCallback();
  ASSERT_TRUE(waitFor([&] { return requestsFrom(from).size() == 2; }));
  EXPECT_EQ(requestsFrom(from).back(),
            R"(1902 {"fightId":"8801","handCardIds":["hero1_card_0","hero1_card_1","hero1_card_2"]})");
  driver.frame(3);
  EXPECT_TRUE(SoundEffect::silence) << "still silent while the 1902 is outstanding";
  EXPECT_EQ(player().accelerateRatio(), 300);
  EXPECT_EQ(eve->eveDirectFightTimes, 1);

  driver.advance(1000);
  ASSERT_TRUE(waitFor([&] { return guide().guideFightReady; }));
  EXPECT_EQ(log.back(), "poll resumes");
  EXPECT_FALSE(SoundEffect::silence);
  EXPECT_EQ(player().accelerateRatio(), 1.3);
  EXPECT_FALSE(screenShown()) << "the story has not ended: the tutorial shows it then";

  // Later turns are the player's own; the finish callback closes the battle without a result window.
  waitCallback();
  EXPECT_EQ(log.back(), "player turn");
  EXPECT_EQ(eve->eveDirectFightTimes, 2);
  finishCallback();
  EXPECT_EQ(log.back(), "close");
  EXPECT_EQ(requestsFrom(from).size(), 2u);
}

TEST_F(Prologue, TheScreenShowsAtTheFixedTurnsReplyWhenTheStoryHasEnded) {
  guide().guideMovieEnd = true;
  eve->eveFightShow();
  ASSERT_TRUE(waitFor([&] { return waitCallback != nullptr; }));
  waitCallback();
  ASSERT_TRUE(waitFor([&] { return guide().guideFightReady; }));
  driver.frame(2);
  EXPECT_TRUE(screenShown());
  driver.screenshot("fight_prologue_after_fixed_turn");
}

TEST_F(Prologue, AFailed4201StartsNoBattle) {
  server.fail(4201, 1);
  eve->eveFightShow();
  ASSERT_TRUE(waitFor([&] { return server.idle() && !loader().isShowing(); }));
  driver.frame(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(player().state(), "close");
}
