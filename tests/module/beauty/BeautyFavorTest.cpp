// The favor roll on the virtual clock: the first roll's 2 s of blinking hearts, a roll asked again, the
// daily limit, settling with and without a level rise, and a roll left open on the server.
#include <gtest/gtest.h>

#include "extendComponents/UList.h"
#include "layouts/module/beauty/BeautyHeartItemRendererUI.h"
#include "module/beauty/BeautyWorld.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/UMenuButton.h"

namespace beautytest {
namespace {

// Runs favor rolls against a fake server whose results are queued beforehand, on a clock that the
// tests move by hand. Opening always starts on the same beauty, whose id 3 appears in the expected
// requests.
class BeautyFavor : public BeautyWorld {
protected:
  /// Signs in and opens on 小乔, owned, at the rolls given.
  void openOn(std::initializer_list<const char*> rolls) {
    // Rolls are handed out in the order queued, so a test needs one for each favor the server
    // grants.
    for (const char* r : rolls) fake->beautyRolls().push_back(testsupport::json(r));
    signIn();
    openBeauty();
    ASSERT_EQ(shown(), "小乔");
  }
  /// The hearts as 1 full, 0 empty.
  std::string hearts() {
    std::string out;
    const auto& items = page()->list_hearts->items();
    // Stops at the shorter of the two lengths, so a renderer without data behind it is not read.
    // The clip's frame is what is drawn, so this also works in the middle of a blink.
    for (size_t i = 0; i < items.size() && i < page()->list_hearts->array().length(); ++i) {
      auto* heart = static_cast<tarvek::module::beauty::BeautyHeartItemRendererUI*>(items[i].get());
      out += (out.empty() ? "" : " ") + std::to_string(heart->clip_heart->frame());
    }
    return out;
  }
  /// Taps the favor button and lets its replies arrive, the roll just begun.
  void favor() {
    driver.tap(*page()->btn_favor);
    // Returns as soon as the replies are in and the roll is running, leaving nearly the whole two
    // seconds for the test to step through.
    ASSERT_TRUE(loop.runUntil([this] { return server.idle() && !loader().isShowing() && beauty().view().rolling(); }, 3000));
  }
  /// The frame animations on the page that are not its own rings.
  int effects() {
    int n = 0;
    for (int i = 0; i < page()->numChildren(); ++i) {
      auto* clip = dynamic_cast<ulvar::FrameClip*>(page()->getChildAt(i).get());
      // Counts the page's direct children and leaves out the two rings that belong to it, so 0
      // means that no level effect is playing.
      n += clip && clip != page()->frame_center_glow && clip != page()->frame_set_glow;
    }
    return n;
  }
};

TEST_F(BeautyFavor, AFirstRollSettlesAfterTwoSecondsOfBlinking) {
  openOn({R"({"positions": [1, 0, 1, 0, 0], "experience": 30})"});
  const size_t from = server.requests().size();
  favor();
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(1711 {"id":3})", "500", R"(1701 {"ids":null})"}));
  EXPECT_TRUE(page()->box_favor->visible());
  EXPECT_FALSE(page()->box_items->visible());
  EXPECT_FALSE(ui().btn_back->visible());
  EXPECT_EQ(page()->label_left_times->text(), "3/5");
  const std::string first = hearts();
  // Where in the blink this sample falls is not fixed, so both phases pass; a mixed row would mean
  // that the result showed too early.
  EXPECT_TRUE(first == "1 1 1 1 1" || first == "0 0 0 0 0") << "all five blink together: " << first;
  loop.advance(1000);
  driver.frame();
  driver.screenshot("beauty_rolling");
  // 1000 + 850 = 1850 ms, short of the 2000. The 200 further down bring it to 2050, just past the
  // end.
  loop.advance(850);
  EXPECT_TRUE(beauty().view().rolling()) << "nothing settles before 2000 ms";
  const size_t rest = server.requests().size();
  driver.tap(*page()->btn_confirm);
  EXPECT_EQ(server.requests().size(), rest) << "rest ignored while rolling";
  loop.advance(200);
  driver.frame();
  EXPECT_FALSE(beauty().view().rolling());
  EXPECT_TRUE(page()->box_items->visible());
  EXPECT_EQ(hearts(), "1 0 1 0 0");
  EXPECT_EQ(page()->label_rewards->text(), "+30");
  EXPECT_FALSE(page()->btn_favor_again->disabled());
}

TEST_F(BeautyFavor, AgainShowsAtOnceAndFiveFullHeartsEndIt) {
  openOn({R"({"positions": [1, 1, 1, 1, 0], "experience": 40})", R"({"positions": [1, 1, 1, 1, 1], "experience": 80})"});
  favor();
  // Past the two seconds, as asking again is possible only once the first roll has settled.
  loop.advance(2100);
  driver.frame();
  EXPECT_EQ(hearts(), "1 1 1 1 0");
  ASSERT_FALSE(page()->btn_favor_again->disabled()) << "four full";
  const size_t from = server.requests().size();
  driver.tap(*page()->btn_favor_again);
  ASSERT_TRUE(loop.runUntil([this] { return server.idle() && !loader().isShowing(); }, 3000));
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(1711 {"id":3})", "500", R"(1701 {"ids":null})"}));
  EXPECT_FALSE(beauty().view().rolling()) << "no animation for a roll asked again";
  EXPECT_EQ(hearts(), "1 1 1 1 1");
  EXPECT_EQ(page()->label_rewards->text(), "+80");
  EXPECT_TRUE(page()->btn_favor_again->disabled());
  const size_t more = server.requests().size();
  // The button is disabled but tapped all the same, to prove that the tap sends nothing. The box
  // stays open because the roll still has to be confirmed.
  driver.tap(*page()->btn_favor_again);
  settle();
  EXPECT_EQ(server.requests().size(), more) << "five full: again sends nothing";
  EXPECT_TRUE(page()->box_favor->visible());
}

TEST_F(BeautyFavor, TheDailyLimitIsTheServersAndLeavesTheBoxClosed) {
  // 5 of 5 used leaves 0, yet the tap still goes out. The refusal ends the chain at 1711, without
  // the 500 and 1701 that follow a granted roll.
  fake->beauties()[0]["beautyTrainInfo"].set("favorCount", 5);
  openOn({});
  EXPECT_EQ(page()->label_left_times->text(), "0/5");
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_favor));
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(1711 {"id":3})"})) << "sent whatever the count";
  EXPECT_EQ(alertText(), "每天只有5次宠幸机会\n请明日再来！");
  EXPECT_FALSE(page()->box_favor->visible());
  EXPECT_FALSE(beauty().view().rolling());
}

TEST_F(BeautyFavor, SettlingBooksTheRollAndALevelRisePlaysTheEffectOnce) {
  struct Case {
    const char* roll;
    const char* level;
    int effects;
  };
  // Both cases run on one page, so experience adds up: 20 + 30 = 50 stays below 180, then 50 + 160
  // = 210 passes it and leaves 30 at level 2. Swapping the cases would break the expected levels.
  for (const Case& c : {Case{R"({"positions": [1, 0, 0, 0, 0], "experience": 30})", "Lv1", 0},
                        Case{R"({"positions": [1, 1, 0, 0, 0], "experience": 160})", "Lv2", 1}}) {
    SCOPED_TRACE(c.level);
    // The page is missing only on the first pass, which signs in and opens it; the second pass
    // just queues its roll.
    if (!page()) {
      // The effect's package, which the real start-up group loads.
      ASSERT_TRUE(loadPackage(std::string(build::binaryDir) + "/assets/frame_upgrade.pkg"));
      openOn({c.roll});
    } else {
      fake->beautyRolls().push_back(testsupport::json(c.roll));
    }
    favor();
    loop.advance(2100);
    settle();
    const size_t from = server.requests().size();
    ASSERT_TRUE(tapped(page()->btn_confirm));
    // Confirming books the roll with 1712 and then fetches this one beauty, where a favor fetches
    // with null ids.
    EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(1712 {"id":3})", R"(1701 {"ids":[3]})"}));
    EXPECT_FALSE(page()->box_favor->visible());
    EXPECT_EQ(page()->label_level->text(), c.level);
    // Must be read before the frames below run, as the effect removes itself.
    EXPECT_EQ(effects(), c.effects);
    // The effect goes after its last frame.
    driver.frame(30);
    EXPECT_EQ(effects(), 0);
  }
  EXPECT_EQ(beauty().view().shown()->experience, 30) << "20 + 30 + 160, less the 180 that level 1 needs";
}

TEST_F(BeautyFavor, ARollLeftOpenReopensOnShow) {
  struct Case {
    const char* positions;
    const char* hearts;
    bool againDisabled;
    bool logged;
  };
  signIn();
  // Three positions are filled up with empty hearts and seven are cut to five; both are logged.
  // Asking again is off when all five shown are full, and the well-formed first case must log
  // nothing.
  for (const Case& c : {Case{"[1, 1, 1, 1, 1]", "1 1 1 1 1", true, false},
                        Case{"[1, 1, 0]", "1 1 0 0 0", false, true},
                        Case{"[1, 1, 1, 1, 1, 1, 1]", "1 1 1 1 1", true, true}}) {
    SCOPED_TRACE(c.positions);
    // Cleared on each pass, so a message from the case before cannot satisfy this one.
    lines.clear();
    rt::Value train = fake->beauties()[0]["beautyTrainInfo"];
    train.set("positions", testsupport::json(c.positions));
    train.set("experience", 50);
    openBeauty();
    EXPECT_TRUE(page()->box_favor->visible());
    EXPECT_TRUE(page()->box_items->visible());
    // A roll found open shows its reward without the plus sign that a fresh one carries, such as
    // "+30".
    EXPECT_EQ(page()->label_rewards->text(), "50") << "the bare number";
    EXPECT_EQ(hearts(), c.hearts);
    EXPECT_EQ(page()->btn_favor_again->disabled(), c.againDisabled);
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("instead of five") != std::string::npos; }),
              c.logged);
    if (!c.logged) driver.screenshot("beauty_open_roll");
  }
}

// A favor tapped as the pager flings on, its reply coming before or after the pager settles on another beauty:
// her page gets no box (its buttons would refuse her) and the back button shows. The roll opens when the player
// pages back to the beauty it is for.
TEST_F(BeautyFavor, AFavorAnsweredWhileThePagerMovesOnOpensTheBoxOnlyOverHer) {
  struct Case {
    const char* name;
    double replyDelayMs;
  };
  // One roll for each case, as both favors are granted.
  openOn({R"({"positions": [1, 0, 1, 0, 0], "experience": 30})", R"({"positions": [1, 0, 1, 0, 0], "experience": 30})"});
  for (const Case& c : {Case{"answered as it moves", 0}, Case{"answered once it has settled", 1500}}) {
    SCOPED_TRACE(c.name);
    server.setReplyFilter([&](const testsupport::FakeGameServer::Request& r, testsupport::FakeGameServer::Reply& reply) {
      // Only the favor's reply is held back: 0 ms lets it arrive while the pager moves, 1500 ms
      // after it has come to rest.
      if (r.code == 1711) reply.delayMs = c.replyDelayMs;
      return true;
    });
    lines.clear();
    // Released in motion, the favor tapped a frame later.
    const rt::Point at = driver.centreOf(*page()->list_beauties);
    driver.dragAt(at.x, at.y, -398, 0, 6);
    loop.advance(33);
    const size_t from = server.requests().size();
    ASSERT_TRUE(driver.tap(*page()->btn_favor));
    // Waits for the replies and the pager together, since which of them ends first is what differs
    // between the cases.
    ASSERT_TRUE(loop.runUntil([this] { return server.idle() && !loader().isShowing() && !beauty().view().moving(); }, 5000));
    // Longer than a roll's two seconds, so a roll wrongly started over the other beauty would have
    // settled and opened its box by now.
    loop.advance(2500);
    settle();
    ASSERT_EQ(requestsFrom(from).front(), R"(1711 {"id":3})");
    ASSERT_NE(shown(), "小乔");
    EXPECT_FALSE(page()->box_favor->visible());
    EXPECT_TRUE(ui().btn_back->visible());
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("instead of five") != std::string::npos; }));
    // Paging back opens the roll from what the favor's reply left behind, already settled and with
    // no second 1711.
    goTo("小乔");
    EXPECT_TRUE(page()->box_favor->visible());
    EXPECT_EQ(hearts(), "1 0 1 0 0");
    const size_t rest = server.requests().size();
    // Books the roll, which also leaves the page on the first beauty with the box closed, as the
    // next case needs.
    ASSERT_TRUE(tapped(page()->btn_confirm));
    EXPECT_EQ(requestsFrom(rest).front(), R"(1712 {"id":3})");
    EXPECT_FALSE(page()->box_favor->visible());
  }
}

TEST_F(BeautyFavor, LeavingMidRollStopsItAndTheRollReopensNextTime) {
  openOn({R"({"positions": [0, 1, 0, 1, 0], "experience": 25})"});
  favor();
  loop.advance(500);
  mainWindow().goBack();
  settle();
  EXPECT_FALSE(beauty().view().page().isShown());
  // Well past the 1500 ms the roll had left, so a timer that outlived the page would have fired.
  loop.advance(3000);
  driver.frame();
  EXPECT_FALSE(beauty().view().rolling());
  // No 1712 was sent, so the server still holds the roll. It comes back settled, with the bare
  // number for its reward.
  openBeauty();
  EXPECT_TRUE(page()->box_favor->visible());
  EXPECT_EQ(hearts(), "0 1 0 1 0");
  EXPECT_EQ(page()->label_rewards->text(), "25");
}

TEST_F(BeautyFavor, AFailedHeaderRefreshLeavesNoFollowUpUndone) {
  // The 500 after a purchase or a favor fails: what the first reply did still shows, and the buy button
  // takes no second purchase.
  struct Case {
    const char* name;
    bool buys;
  };
  // One roll is enough: the second case buys and never favors.
  openOn({R"({"positions": [1, 0, 1, 0, 0], "experience": 30})"});
  for (const Case& c : {Case{"小乔", false}, Case{"貂蝉", true}}) {
    SCOPED_TRACE(c.name);
    goTo(c.name);
    // Makes the 500 fail once, after the favor or purchase itself has gone through.
    server.fail(500, 1, 1);
    driver.tap(c.buys ? *page()->btn_get_her : *page()->btn_favor);
    // Waits for the replies alone, because the favor case must still find the roll running below.
    ASSERT_TRUE(loop.runUntil([this] { return server.idle() && !loader().isShowing(); }, 3000));
    dismissAlert();
    if (c.buys) {
      EXPECT_TRUE(beauty().view().shown()->isEnable) << "shown owned";
      EXPECT_TRUE(page()->btn_favor->visible());
      // Counted after the first purchase, so any further 1702 from the second tap shows as a
      // difference.
      const size_t bought = server.requestsOf(1702).size();
      driver.tap(*page()->btn_get_her);
      settle();
      EXPECT_EQ(server.requestsOf(1702).size(), bought) << "no second purchase";
    } else {
      EXPECT_TRUE(page()->box_favor->visible()) << "the day's favor is spent: the roll shows";
      EXPECT_TRUE(beauty().view().rolling());
      EXPECT_EQ(page()->label_left_times->text(), "3/5");
      // Settled and booked, so the pager moves on.
      loop.advance(2100);
      settle();
      ASSERT_TRUE(tapped(page()->btn_confirm));
    }
  }
}

}  // namespace
}  // namespace beautytest
