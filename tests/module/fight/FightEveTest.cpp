// The prologue battle against the fake game server: 4201, the hidden screen, silent at ratio 300 until the
// fixed first turn has been answered, then the screen and the ordinary turns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "module/fight/FightController.h"
#include "module/fight/FightEve.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "module/guide/GuideController.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "support/FakeBattleServer.h"
#include "ulvar/core/components/UMenuButton.h"

using tarvek::FightEve;
using tarvek::SoundEffect;

namespace {

// Fixture for FightEve on its own. The battle hooks are swapped for lambdas that write to log:
// prepare really runs the player controller, while fight starts nothing and only keeps its two
// callbacks. A test plays the battle by calling waitCallback for each turn and finishCallback for
// the end, so it decides when a turn begins.
class Prologue : public maintest::MainWorld {
protected:
  Prologue() {
    // The id comes as a number here, yet the tests expect the text "8801" in the fight call and in
    // the 1902 request, so the conversion is covered too.
    server.answer(4201, rt::Value(8801));
    server.answer(1902, rt::Value::null());
    openMain();
    eve = std::make_unique<FightEve>(world->command(), &controllers());
    auto& b = eve->battle;
    b.prepare = [this](FightEve::Callback ready, bool autoShow) {
      log.push_back(std::string("prepare autoShow ") + (autoShow ? "true" : "false"));
      // The player hands over the finished BattleUI, but the eve's callback takes no argument, so
      // the pointer is dropped in between.
      player().prepare([ready](tarvek::BattleUI*) { ready(); }, autoShow);
    };
    b.fight = [this](const std::string& id, FightEve::Callback finish, bool automatic, bool skippable,
                     FightEve::Callback wait) {
      log.push_back("fight " + id + (automatic ? " automatic" : "") + (skippable ? " skippable" : ""));
      // Both are stored without being run. Setting waitCallback last means that a test which sees
      // it filled also has finishCallback and the log line.
      finishCallback = finish;
      waitCallback = wait;
    };
    b.close = [this] { log.push_back("close"); };
    b.resumePoll = [this] { log.push_back("poll resumes"); };
    b.playerTurn = [this] { log.push_back("player turn"); };
    // False stands for an opening story that is still running; a test that wants the story over
    // sets it to true before eveFightShow.
    guide().guideMovieEnd = false;
    guide().guideFightReady = false;
  }
  ~Prologue() override {
    // The test with the failed 4201 leaves the player in "close" already, so closing is done only
    // from another state.
    if (player().state() != "close") player().close();
    // The silence flag is static and would carry over into the next test if it were left set.
    SoundEffect::reset();
  }
  tarvek::FightPlayerController& player() { return *controllers().fightPlayerController; }
  tarvek::GuideController& guide() { return *controllers().guideContriller; }
  // Lists the requests from index from onwards as code, space and arguments in JSON. Taking the
  // count just before eveFightShow keeps the requests of opening the main screen out of the
  // comparison.
  std::vector<std::string> requestsFrom(size_t from) {
    std::vector<std::string> out;
    const auto& all = server.requests();
    for (size_t i = from; i < all.size(); ++i) out.push_back(std::to_string(all[i].code) + " " + rt::toJson(all[i].args));
    return out;
  }
  // battleUI may still be null, and a screen that is prepared but hidden has no parent; both count
  // as not shown.
  bool screenShown() { return player().battleUI && player().battleUI->parent(); }

  std::unique_ptr<FightEve> eve;
  std::vector<std::string> log;
  FightEve::Callback finishCallback, waitCallback;
};

}  // namespace

// Follows one battle through two turns: the fixed turn goes out by itself as a 1902, the next is
// left to the player. Speed and silence are checked before, during and after the wait for the 1902
// reply.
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
  // With the fixture's immediate answer there would be no time between request and reply. The
  // delay of 1000 ms holds the 1902 open so that the state in between can be checked.
  late.delayMs = 1000;
  server.answer(1902, late);
  waitCallback();
  ASSERT_TRUE(waitFor([&] { return requestsFrom(from).size() == 2; }));
  EXPECT_EQ(requestsFrom(from).back(),
            R"(1902 {"fightId":"8801","handCardIds":["hero1_card_0","hero1_card_1","hero1_card_2"]})");
  driver.frame(3);
  EXPECT_TRUE(SoundEffect::silence) << "still silent while the 1902 is outstanding";
  EXPECT_EQ(player().accelerateRatio(), 300);
  // The count is already 1 before the reply arrives, so it goes up when the turn starts and not
  // when it is answered.
  EXPECT_EQ(eve->eveDirectFightTimes, 1);

  // Moves the clock on by the full delay of the reply, which makes it due.
  driver.advance(1000);
  ASSERT_TRUE(waitFor([&] { return guide().guideFightReady; }));
  EXPECT_EQ(log.back(), "poll resumes");
  EXPECT_FALSE(SoundEffect::silence);
  EXPECT_EQ(player().accelerateRatio(), 1.3);
  EXPECT_FALSE(screenShown()) << "the story has not ended: the tutorial shows it then";

  // Later turns are the player's own; the finish callback closes the battle without a result window.
  waitCallback();
  // The same callback now takes the other path because one turn has been counted: no second 1902
  // is sent, which the request count of 2 at the end confirms.
  EXPECT_EQ(log.back(), "player turn");
  EXPECT_EQ(eve->eveDirectFightTimes, 2);
  finishCallback();
  EXPECT_EQ(log.back(), "close");
  EXPECT_EQ(requestsFrom(from).size(), 2u);
}

// Differs from the test before in the story flag and in the 1902 being answered without delay.
// With the story over nobody else will show the screen, so the reply itself has to.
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

// The player must stay untouched when the battle id never arrives: an empty log means that not
// even prepare was called.
TEST_F(Prologue, AFailed4201StartsNoBattle) {
  server.fail(4201, 1);
  eve->eveFightShow();
  // There is no event to wait for when nothing should happen, so the test waits until the server
  // is idle and the loader gone. The two frames after it give a wrongly started battle time to
  // reach the log.
  ASSERT_TRUE(waitFor([&] { return server.idle() && !loader().isShowing(); }));
  driver.frame(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(player().state(), "close");
}

namespace {

// The prologue as the tutorial starts it: through the battle control itself, against the fake server's battles.
class RealPrologue : public maintest::MainWorld {
protected:
  RealPrologue() {
    // The music is read from a recording backend of the test's own, however the program was started.
    auto backend = std::make_unique<rt::RecordingSoundBackend>();
    // The plain pointer is taken before the move, since install takes over ownership. It may be
    // used only while this backend stays installed, which is until the destructor.
    sounds = backend.get();
    rt::SoundBackend::install(std::move(backend));
    server.answer(4201, rt::Value("8801"));
    openMain();
    controllers().guideContriller->guideMovieEnd = false;
    controllers().guideContriller->guideFightReady = false;
  }
  ~RealPrologue() override {
    SoundEffect::reset();
    rt::SoundBackend::install(nullptr);
  }
  tarvek::FightController& fight() { return *controllers().fightController; }
  tarvek::FightPlayerController& player() { return *controllers().fightPlayerController; }
  /// The tracks the music started since the last call, by file name.
  std::vector<std::string> musicStarted() {
    // Only log entries with the loop count below are taken as music, so sounds played with another
    // count are skipped. The path lies between "play " and " from ", and only its last part is
    // kept: "play x/bFight.mp3 from ..." gives bFight.mp3.
    std::vector<std::string> out;
    for (const auto& l : sounds->log())
      if (l.rfind("play ", 0) == 0 && l.find(" loops 2147483647") != std::string::npos)
        out.push_back(std::filesystem::path(l.substr(5, l.find(" from ") - 5)).filename().string());
    sounds->clearLog();
    return out;
  }
  rt::RecordingSoundBackend* sounds = nullptr;
};

}  // namespace

TEST_F(RealPrologue, RunsThroughTheBattleControlWithTheBattleTrackAndHandsTheSecondTurnToThePlayer) {
  auto b = testsupport::FakeBattleServer::campaign("8801");
  // resize would fill a shorter battle up with empty stretches, so the length is checked before
  // cutting to three.
  ASSERT_GE(b.stretches.size(), 3u);
  b.stretches.resize(3);
  server.battles().add(b);
  // Called for its clearing of the log: tracks started while the main screen opened must not be
  // counted below.
  musicStarted();
  // Each action notes the speed and the silence it played with.
  std::vector<std::pair<double, bool>> played;
  size_t firstStretch = b.stretches[0].length();
  // The callback is told the phase of an action; counting only "start" gives one entry per action,
  // which the size check below relies on.
  player().actionCallback = [&](const std::string& phase, const rt::Value&) {
    if (phase == "start") played.push_back({player().accelerateRatio(), SoundEffect::silence});
  };
  const size_t from = server.requests().size();
  fight().eveFightShow();
  ASSERT_TRUE(waitFor([&] { return fight().eve().eveDirectFightTimes == 2 && fight().directFight &&
                                   fight().directFight->directing; }));
  driver.frame();
  EXPECT_EQ(musicStarted(), std::vector<std::string>{"bFight.mp3"}) << "the prologue never passes showView";
  std::vector<std::string> asked;
  // Requests with code 1900 are left out, so their number and timing do not affect the comparison.
  for (size_t i = from; i < server.requests().size(); ++i)
    if (server.requests()[i].code != 1900) asked.push_back(std::to_string(server.requests()[i].code) + " " +
                                                           rt::toJson(server.requests()[i].args));
  EXPECT_EQ(asked, (std::vector<std::string>{
                       R"(4201 {"id":1})",
                       R"(1902 {"fightId":"8801","handCardIds":["hero1_card_0","hero1_card_1","hero1_card_2"]})"}));
  // Silent at 300 behind the story until the fixed turn's reply, then the battle's own speed and sound.
  ASSERT_EQ(played.size(), firstStretch + b.stretches[1].length());
  // The index alone tells the turn: entries below firstStretch belong to the part before the fixed
  // turn's reply. With a first stretch of 4 actions, entries 0 to 3 must be silent at 300 and
  // entry 4 audible at 1.3.
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(played[i].first, i < firstStretch ? 300 : 1.3);
    EXPECT_EQ(played[i].second, i < firstStretch);
  }
  EXPECT_TRUE(controllers().guideContriller->guideFightReady);
  EXPECT_EQ(player().battleUI->parent(), nullptr) << "the story has not ended: the tutorial shows the screen";
  // The second turn is the player's own: round over waits for a tap.
  EXPECT_FALSE(fight().battleUI->btn_round_over->disabled());
  // One choice has reached the server, that of the fixed turn. The second is still open, which is
  // why the third stretch has not been played.
  EXPECT_EQ(server.battles().state("8801")->chosen.size(), 1u);
  // The tutorial's closing story ends it: no result window.
  fight().close();
  driver.frame(2);
  EXPECT_EQ(player().state(), "close");
  EXPECT_EQ(fight().view().result.ui(), nullptr);
}
