// The map on the server clock: the 60-second refresh while the map is the page shown, the states turning at
// noon and at the open minute, and the occupation counting down in its alert.
#include <algorithm>

#include "TerritoryScreen.h"
#include "layouts/module/armyBattle/ArmyBattleJoinUI.h"

using territorytest::TerritoryScreen;
using testsupport::json;

namespace {

class MapClock : public TerritoryScreen {
protected:
  /// The codes of the map's chain among the requests since the last look.
  std::vector<int> chainCodes() {
    std::vector<int> out;
    for (int c : codes())
      if (c == 2901 || c == 3001 || c == 2918) out.push_back(c);
    return out;
  }
  void advance(double ms) {
    driver.advance(ms);
    settle();
  }
};

const std::vector<int> kChain{2901, 3001, 2918};

}  // namespace

TEST_F(MapClock, TheMapRefreshesEveryMinuteOnlyWhileItIsThePageShown) {
  signIn();
  open();
  codes();
  advance(59000);
  EXPECT_EQ(chainCodes(), std::vector<int>{});
  advance(2000);
  EXPECT_EQ(chainCodes(), kChain);
  EXPECT_FALSE(loader().isShowing()) << "refreshes run without the overlay";
  // Opening again while shown keeps the one timer.
  open();
  codes();
  advance(60000);
  EXPECT_EQ(chainCodes(), kChain);

  // A refresh whose reply comes after the map has gone does nothing: no map over the home page, no timer.
  server.answer(3001, testsupport::FakeGameServer::Responder(
                          [](const testsupport::FakeGameServer::Request&) { return std::nullopt; }));
  driver.advance(60000);
  ASSERT_TRUE(waitFor([&] { return !server.requests().empty() && server.requests().back().code == 3001; }));
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return homeShown() && !map().view().page.isShown(); }));
  const size_t left = server.requests().size();
  server.push(3001, testsupport::loadJsonFixture("3001.json"));
  driver.frame(10);
  const std::vector<int> after = codesFrom(left);
  EXPECT_EQ(std::count(after.begin(), after.end(), 2918), 0) << "the dropped chain went on";
  EXPECT_TRUE(homeShown());
  EXPECT_FALSE(map().view().page.isShown());
  codes();
  advance(180000);
  EXPECT_EQ(chainCodes(), std::vector<int>{});
}

TEST_F(MapClock, AtNoonTheBidListTurnsIntoTheBattleNotice) {
  signInAt(11 * 3600 + 59 * 60 + 30);
  open();
  tapSlot(2);
  ASSERT_TRUE(map().view().applyListWindowIfBuilt()) << "bids taken before noon";
  driver.tap(*map().view().applyListWindowIfBuilt()->btn_cancel);
  advance(60000);  // the refresh at 12:00:30
  tapSlot(2);
  EXPECT_EQ(alertText().rfind("该领地军团战场将于20:0开放,参加本次军团战战斗的军团为:\n", 0), 0u) << alertText();
  EXPECT_FALSE(map().view().applyListWindowIfBuilt());
  closeAlert();
}

TEST_F(MapClock, TheOpenMinuteGivesTheJoinWindow) {
  signInAt(20 * 3600 - 30);
  open();
  tapSlot(2);
  EXPECT_NE(alertText(), "");
  closeAlert();
  advance(60000);
  tapSlot(2);
  auto* join = map().view().joinWindowIfBuilt();
  ASSERT_TRUE(join);
  EXPECT_EQ(join->item_1->label_name->text(), "蜀汉");
  EXPECT_EQ(join->item_2->label_name->text(), "曹魏");
  EXPECT_FALSE(join->btn_join->disabled());
  driver.tap(*join->btn_close);
}

TEST_F(MapClock, TheOccupationCountsDownEachSecondAndOpensTheMapOnceAtItsEnd) {
  // Territory 2 opens at 20:00, fights at 20:05, is occupied from 20:06 for 1800 s: until 20:36:00.
  signInAt(20 * 3600 + 36 * 60 - 3);
  open();
  tapSlot(2);
  const std::string head = "该领地已经被 曹魏 军团占领\n 占领时间将于";
  const std::string tail = " 后结束\n占领期结束后可报名下一场军团战！";
  EXPECT_EQ(alertText(), head + "00小时00分03秒" + tail);
  EXPECT_FALSE(map().view().mouseEnabled());
  codes();
  advance(1000);
  EXPECT_EQ(alertText(), head + "00小时00分02秒" + tail);
  advance(1000);
  EXPECT_EQ(alertText(), head + "00小时00分01秒" + tail);
  EXPECT_EQ(chainCodes(), std::vector<int>{});
  // At 0 the map opens again behind the alert, which keeps its last text until it is closed; once.
  advance(1000);
  EXPECT_EQ(chainCodes(), kChain);
  EXPECT_EQ(alertText(), head + "00小时00分01秒" + tail);
  advance(5000);
  EXPECT_EQ(chainCodes(), std::vector<int>{});
  closeAlert();
  EXPECT_TRUE(map().view().mouseEnabled());

  // Tapped once it is over: no time in the text, and the map opens a second later.
  rt::Value states = testsupport::loadJsonFixture("3001.json");
  states["territorySet"][4].set("beginCaptureTime", kDayStart + 20 * 3600 + 36 * 60 + 3 - 1800);
  server.answer(3001, states);
  open();
  codes();
  tapSlot(5);
  EXPECT_EQ(alertText(), head + tail);
  advance(1100);
  EXPECT_EQ(chainCodes(), kChain);
  closeAlert();
}
