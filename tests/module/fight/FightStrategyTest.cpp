// The strategy page of a stage as a player meets it, against the fake game server: the reports listed, a row's
// play button replaying its battle, the page asked again on return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/fight/FightController.h"
#include "module/fight/FightStrategy.h"
#include "module/fight/FightView.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "ulvar/core/components/Box.h"
#include "util/ModelManager.h"

using rt::Value;
using tarvek::FightStrategy;
using tarvek::FightView;

namespace {

// Stands in for the battle control: records the battles started.
class RecordingFight : public tarvek::FightController {
public:
  using FightController::FightController;
  // Keeps just the type and id, joined by one space, and drops both handlers, so no battle view
  // opens and neither callback runs. An empty id leaves the trailing space, as in "records ".
  void showView(const std::string& fightType, const std::string& fightId, const rt::Handler&,
                const rt::Handler&) override {
    started.push_back(fightType + " " + fightId);
  }
  std::vector<std::string> started;
};

// All the reports share one stage, so only their place in the list tells them apart. The null in
// the middle makes place and shown row differ: 司马懿 is the second row but has index 2.
constexpr const char* kReports = R"([
  {"dungeonIndex": 2, "battleIndex": 4, "level": 31, "name": "诸葛亮", "modelId": 101},
  null,
  {"dungeonIndex": 2, "battleIndex": 4, "level": 18, "name": "司马懿", "modelId": 999}])";

class StrategyPage : public maintest::MainWorld {
protected:
  // Answers for 720 and 721 are set before anything can ask for them. The recorder replaces the
  // fight controller before the strategy is built, so the strategy meets the recorder however
  // early it reads that pointer.
  StrategyPage() {
    server.answer(720, testsupport::json(kReports));
    server.answer(721, testsupport::loadJsonFixture("battles/campaign.json"));
    openMain();
    showHome();
    realFight = controllers().fightController;
    fight = std::make_unique<RecordingFight>(world->command(), tarvek::ModelManager::getInstance(),
                                             &windows(), &world->resourceContainer(), &controllers());
    controllers().fightController = fight.get();
    strategy = std::make_unique<FightStrategy>(world->command(), tarvek::ModelManager::getInstance(),
                                               &controllers(), &view);
  }
  // This body runs before the members are destroyed, so the shared container points at the real
  // controller again by the time the recorder is freed and the base class tears down.
  ~StrategyPage() override { controllers().fightController = realFight; }
  void showHome() { mainWindow().addPageWindow(home, "MAIN", rt::Handler(this, &StrategyPage::showHome)); }

  // Returns the requests sent since the last call, each as its code and its JSON arguments, and
  // moves the mark forward. Calling it and ignoring the result sets a new starting point.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    const auto& all = server.requests();
    for (size_t i = seen; i < all.size(); ++i) out.push_back(std::to_string(all[i].code) + " " + rt::toJson(all[i].args));
    seen = all.size();
    return out;
  }
  // Counts from the mark that requests() leaves, not from this call: with the mark at 5, settle(1)
  // waits for a sixth request and an idle server. The extra frames let the page lay out its rows
  // from the reply.
  void settle(size_t expect) {
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= seen + expect && server.idle(); }));
    driver.frame(4);
  }
  // The pointers are borrowed from the list, so fetch them again after anything that may rebuild
  // or drop the page. The page must be open, since its ui is dereferenced here.
  std::vector<FightView::StrategyRow*> rows() {
    std::vector<FightView::StrategyRow*> out;
    for (auto& item : view.strategy.ui()->list_records->items()) {
      auto* row = dynamic_cast<FightView::StrategyRow*>(item.get());
      // Cells that are hidden or hold no record are left out, so the result counts the reports a
      // player can see.
      if (row && row->visible() && row->data.isObject()) out.push_back(row);
    }
    // Sorted by height because the tests index rows from the top of the screen, whatever order the
    // list keeps its cells in.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return out;
  }
  // Each row becomes one string, such as "诸葛亮 Lv.31 head:assets/icons/s_101.png", with " locked"
  // added when the head's lock box shows. An empty asset ends the string at "head:".
  std::vector<std::string> shownRows() {
    std::vector<std::string> out;
    for (auto* row : rows())
      out.push_back(row->label_name->text() + " " + row->label_level->text() + " head:" +
                    (row->data["asset"].toString()) + (row->item_head->box_lock->visible() ? " locked" : ""));
    return out;
  }

  tarvek::FightController* realFight = nullptr;
  std::unique_ptr<RecordingFight> fight;
  FightView view;
  // Declared after the recorder and the view, so it is destroyed before both and its pointer to
  // the view stays valid for its whole life.
  std::unique_ptr<FightStrategy> strategy;
  size_t seen = 0;
  ulvar::ComponentPtr home = ulvar::make<ulvar::Box>();
};

}  // namespace

TEST_F(StrategyPage, ReportsListedWithTheirPositionsAndPlayedFromTheButton) {
  // Discards what opening the main screen sent, so the next list holds the page's own request and
  // nothing else.
  requests();
  strategy->showStrategy(2, 4);
  settle(1);
  EXPECT_EQ(requests(), std::vector<std::string>{R"(720 {"dungeonIndex":2,"battleIndex":4})"});
  ASSERT_TRUE(view.strategy.ui()->parent());
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"诸葛亮 Lv.31 head:assets/icons/s_101.png", "司马懿 Lv.18 head:"}));
  // The index comes from the position in the reply, null included: 0 for the first row, 2 for the
  // second. The replay request below sends the same 2 as exampleIndex.
  EXPECT_EQ(rows()[1]->data["recordIndex"].toInt32(), 2) << "the empty report counts";
  driver.screenshot("fight_strategy_page");

  // A tap on the row outside its play button does nothing.
  auto* second = rows()[1];
  // The point (300, 20) is in the row's own coordinates and is converted to stage coordinates for
  // the tap.
  driver.tapAt(second->localToGlobal({300, 20}).x, second->localToGlobal({300, 20}).y);
  driver.frame(2);
  EXPECT_TRUE(requests().empty());

  ASSERT_TRUE(driver.tap(*rows()[1]->btn_play));
  settle(1);
  EXPECT_EQ(requests(), std::vector<std::string>{R"(721 {"dungeonIndex":2,"battleIndex":4,"exampleIndex":2})"});
  // The replay is started with type "records" and an empty id, hence the blank at the end.
  EXPECT_EQ(fight->started, std::vector<std::string>{"records "});
}

TEST_F(StrategyPage, ASecondReplayAfterABattleSendsThePagesOwnPositions) {
  strategy->showStrategy(2, 4);
  settle(1);
  ASSERT_TRUE(driver.tap(*rows()[0]->btn_play));
  settle(1);
  // The battle control's stage id is -1 after every result: the page sends its own positions.
  requests();
  ASSERT_TRUE(driver.tap(*rows()[1]->btn_play));
  settle(1);
  EXPECT_EQ(requests(), std::vector<std::string>{R"(721 {"dungeonIndex":2,"battleIndex":4,"exampleIndex":2})"});
  // One start for each tap, so the first replay does not block the second.
  EXPECT_EQ(fight->started.size(), 2u);
}

TEST_F(StrategyPage, AReplayTappedAgainWhileItsReplyIsOutIsAskedOnce) {
  strategy->showStrategy(2, 4);
  settle(1);
  testsupport::FakeGameServer::Reply slow;
  slow.content = testsupport::loadJsonFixture("battles/campaign.json");
  // Longer than the 7500 ms advanced below, so the wait is given up before the reply comes. The
  // further 2000 ms bring the total to 9500, past the delay.
  slow.delayMs = 9000;
  server.answer(721, slow);
  ASSERT_TRUE(driver.tap(*rows()[0]->btn_play));
  driver.frame();
  // The result is ignored because the tap need not reach the button while the wait is on; the
  // request count below is what matters.
  driver.tap(*rows()[0]->btn_play);
  // The overlay's limit gives the input back and the wait up: the late reply starts nothing, a new tap asks again.
  loop.advance(7500);
  // Closes whatever alerts the given-up wait left, at most five, so an alert that keeps returning
  // cannot hang the test.
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) alerts().tap(), driver.frame();
  EXPECT_EQ(server.requestsOf(721).size(), 1u);
  loop.advance(2000);
  ASSERT_TRUE(waitFor([&] { return server.idle(); }));
  EXPECT_TRUE(fight->started.empty()) << "the given-up reply starts no replay";
  server.answer(721, testsupport::loadJsonFixture("battles/campaign.json"));
  // Two taps on different rows with no frame between them: the first one asks and the second is
  // dropped, giving one start and, with the earlier request, two requests in total.
  driver.tap(*rows()[0]->btn_play);
  driver.tap(*rows()[1]->btn_play);
  ASSERT_TRUE(waitFor([&] { return !fight->started.empty() && server.idle(); }));
  EXPECT_EQ(fight->started.size(), 1u);
  EXPECT_EQ(server.requestsOf(721).size(), 2u);
}

TEST_F(StrategyPage, AFailedReplayStartsNothingAndAReturnAsksAgain) {
  strategy->showStrategy(2, 4);
  settle(1);
  server.fail(721, 1);
  requests();
  ASSERT_TRUE(driver.tap(*rows()[0]->btn_play));
  settle(1);
  EXPECT_TRUE(fight->started.empty());
  EXPECT_TRUE(view.strategy.ui()->parent()) << "the page stays";

  // A page above it and back: 720 again, rows rebuilt from the new list.
  server.answer(720, testsupport::json(R"([{"dungeonIndex": 2, "battleIndex": 4, "level": 5, "name": "孙权", "modelId": 102}])"));
  mainWindow().addPageWindow(ulvar::make<ulvar::Box>(), "PANEL", rt::Handler([] {}));
  // With the ui gone, rows() and shownRows() cannot be used until the page has come back.
  EXPECT_EQ(view.strategy.ui(), nullptr) << "dropped when hidden";
  // Moves the mark past the failed replay, so settle(1) waits for the request that the return
  // itself sends.
  requests();
  mainWindow().goBack();
  settle(1);
  EXPECT_EQ(requests(), std::vector<std::string>{R"(720 {"dungeonIndex":2,"battleIndex":4})"});
  EXPECT_EQ(shownRows(), std::vector<std::string>{"孙权 Lv.5 head:assets/icons/s_102.png"});
}
