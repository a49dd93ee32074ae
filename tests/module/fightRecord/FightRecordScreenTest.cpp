// The fight records window as a player meets it: opened from the settings hub or the arena, rows tapped
// through the hit test, against the fake game server over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "data/FightRecordData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/fight/FightController.h"
#include "module/fightRecord/FightRecordController.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "runtime/core/Json.h"
#include "support/FakeGameServer.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "module/main/MainWorld.h"
#include "ulvar/core/components/Box.h"

using rt::Value;
using tarvek::FightRecordController;

namespace {

constexpr const char* kRecords = R"([
  {"id": 41, "enemyRoleName": "关羽", "enemyLevel": 12, "enemyWinFightCount": 2, "enemyTotalFightCount": 3,
   "time": 100, "contestType": 2, "result": true},
  {"id": 42, "enemyRoleName": "张飞", "enemyLevel": 8, "enemyWinFightCount": 0, "enemyTotalFightCount": 0,
   "time": 1700000100, "contestType": 1, "result": false},
  {"id": 43, "enemyRoleName": "关羽", "enemyLevel": 12, "enemyWinFightCount": 2, "enemyTotalFightCount": 3,
   "time": 200, "contestType": 2, "result": false}])";

// The world signed in against the fake server, the main window up; the records' own commands answered from
// what each test sets.
class RecordsScreen : public maintest::MainWorld {
protected:
  RecordsScreen() {
    server.answer(102, testsupport::FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
      Reply r;
      r.content = Value::array();
      Value names = req.args["names"];
      for (size_t i = 0; i < names.length(); ++i)
        if (Value role = roles[names[i].toString()]; role.isObject()) r.content.push(role);
      return r;
    }));
    roles.set("赵云", testsupport::json(R"({"name": "赵云", "modelId": 101, "totalFightCount": 4, "winFightCount": 2,
                                            "learnTotalFightCount": 3, "learnWinFightCount": 1})"));
    roles.set("关羽", testsupport::json(R"({"name": "关羽", "modelId": 102})"));
    roles.set("张飞", testsupport::json(R"({"name": "张飞", "modelId": 777})"));
    server.answer(1301, testsupport::json(kRecords));
    server.answer(1102, Value::null());
    openMain();
    showHome();
  }
  /// A stand-in for the home page at the bottom of the page stack, as the settings hub is reached from it.
  void showHome() { mainWindow().addPageWindow(home, "MAIN", rt::Handler(this, &RecordsScreen::showHome)); }

  /// "code args" of the requests since the last call.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    const auto& all = server.requests();
    for (size_t i = seen; i < all.size(); ++i) out.push_back(std::to_string(all[i].code) + " " + rt::toJson(all[i].args));
    seen = all.size();
    return out;
  }
  FightRecordController& records() { return *controllers().fightRecordController; }
  bool busy() { return loader().isShowing(); }
  /// Opens the window and waits until the replies have all come and the list is drawn.
  void open(bool arena, size_t expectRequests = 5) {
    requests();
    if (arena) records().showReportWindow();
    else records().showWindow();
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= seen + expectRequests && server.idle(); }));
    driver.frame(4);
    ASSERT_FALSE(busy());
  }
  tarvek::module::fightRecord::FightRecordUI& page() { return *records().view().page.ui(); }
  /// The rows that show a record, top down.
  std::vector<tarvek::FightRecordView::Row*> shownRows() {
    std::vector<tarvek::FightRecordView::Row*> out;
    for (auto& item : page().list_records->items()) {
      auto* row = dynamic_cast<tarvek::FightRecordView::Row*>(item.get());
      if (row && row->visible() && row->data.isObject()) out.push_back(row);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return out;
  }
  tarvek::FightRecordView::Row& rowOf(int id) {
    for (auto* row : shownRows())
      if (row->data["id"].toInt32() == id) return *row;
    ADD_FAILURE() << "no row shows record " << id;
    return *shownRows().front();
  }
  /// What each row shows, top down: "name level rate fights time win/lost free/rank head".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (auto* row : shownRows()) {
      const std::string head = row->data["headUrl"].toString();
      out.push_back(row->label_name->text() + " " + row->label_level->text() + " " + row->label_win_rate->text() +
                    " " + row->label_fight_times->text() + " " + row->label_time->text() + " " +
                    (row->image_fightWin->visible() ? "win" : "lost") + " " +
                    (row->image_fightRank->visible() ? "rank" : "free") + " " +
                    head);
    }
    return out;
  }

  using Request = testsupport::FakeGameServer::Request;
  using Reply = testsupport::FakeGameServer::Reply;
  Value roles = Value::object();
  size_t seen = 0;
  ulvar::ComponentPtr home = ulvar::make<ulvar::Box>();
};

}  // namespace

TEST_F(RecordsScreen, AllRecordsNewestFirstWithTheirRivalsAskedOnce) {
  open(false, 4);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(102 {"names":["赵云"]})", "901 null", R"(1301 {"ids":null})",
                                                  R"(102 {"names":["张飞","关羽"]})"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"张飞 8 0% 0 11/14 22:15 lost free ",
                                              "关羽 12 66% 3 01/01 00:03 lost rank assets/icons/s_102.png",
                                              "关羽 12 66% 3 01/01 00:01 win rank assets/icons/s_102.png"}));
  auto& own = *page().item_my_record;
  EXPECT_EQ(own.label_name->text(), "赵云");
  EXPECT_EQ(own.label_level->text(), "3");
  EXPECT_EQ(own.label_win_rate->text(), "42%");
  EXPECT_EQ(own.label_fight_times->text(), "7");
  EXPECT_FALSE(own.box_other->visible());
  EXPECT_FALSE(own.btn_replay->visible());
  EXPECT_FALSE(own.label_time->visible());
  EXPECT_TRUE(own.image_myself->visible());
  EXPECT_TRUE(page().parent());
  driver.screenshot("fight_records_all_newest_first");
}

TEST_F(RecordsScreen, ArenaModeListsRankedFightsOnlyAndAReplayComesBackToAllRecords) {
  open(true, 4);
  EXPECT_EQ(requests().back(), R"(102 {"names":["关羽"]})");
  EXPECT_EQ(rows(), (std::vector<std::string>{"关羽 12 66% 3 01/01 00:03 lost rank assets/icons/s_102.png",
                                              "关羽 12 66% 3 01/01 00:01 win rank assets/icons/s_102.png"}));
  driver.screenshot("fight_records_arena_only");

  auto& fight = *controllers().fightController;
  ASSERT_TRUE(driver.tap(*rowOf(41).btn_replay));
  EXPECT_TRUE(busy()) << "the screen waits for the replay";
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "fight_records"; }));
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(1303 {"id":41})"}));
  // The server plays back the recorded battle, not an empty one.
  EXPECT_EQ(world->data()->getSubData<tarvek::FightRecordData>()->playBackInfo["actionList"].length(),
            testsupport::loadJsonFixture("battles/campaign.json")["actionList"].length());
  EXPECT_EQ(fight.fightId(), "");
  EXPECT_TRUE(fight.fightEndHandler().sameAs(rt::Handler(&records(), &FightRecordController::showWindow)));

  // The battle's end opens the window again with every record.
  fight.fightEndHandler().execute();
  ASSERT_TRUE(waitFor([&] { return server.requests().size() >= seen + 4 && server.idle(); }));
  driver.frame(4);
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(RecordsScreen, AReplayTappedAgainWhileItsReplyIsOutIsAskedOnce) {
  open(false, 4);
  Reply slow;
  slow.content = testsupport::loadJsonFixture("battles/campaign.json");
  slow.delayMs = 9000;
  server.answer(1303, slow);
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(driver.tap(*rowOf(41).btn_replay));
  driver.frame();
  driver.tap(*rowOf(41).btn_replay);
  // The overlay's limit gives the input back and the wait up: the late reply starts nothing, a new tap asks again.
  loop.advance(7500);
  for (int i = 0; i < 5 && alerts().alertShowing(); ++i) alerts().tap(), driver.frame();
  EXPECT_EQ(server.requestsOf(1303).size(), 1u);
  loop.advance(2000);
  ASSERT_TRUE(waitFor([&] { return server.idle(); }));
  EXPECT_NE(fight.fightType(), "fight_records") << "the given-up reply starts no replay";
  server.answer(1303, testsupport::loadJsonFixture("battles/campaign.json"));
  driver.tap(*rowOf(41).btn_replay);
  driver.tap(*rowOf(42).btn_replay);
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "fight_records" && server.idle(); }));
  EXPECT_EQ(server.requestsOf(1303).size(), 2u);
}

TEST_F(RecordsScreen, AFriendRequestGoesToTheSelectedRowsRival) {
  open(false, 4);
  requests();
  ASSERT_TRUE(driver.tap("btn_add_friend"));
  driver.frame();
  EXPECT_TRUE(requests().empty());  // nothing selected

  ASSERT_TRUE(driver.tap(*rowOf(43).label_name));
  driver.frame(3);
  int selected = 0;
  for (auto* row : shownRows()) {
    EXPECT_EQ(row->image_selected->visible(), row->selected()) << row->label_name->text();
    EXPECT_NE(row->image_unselected->visible(), row->selected());
    selected += row->selected();
  }
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(rowOf(43).selected());
  EXPECT_TRUE(requests().empty());
  driver.screenshot("fight_records_row_selected");

  ASSERT_TRUE(driver.tap("btn_add_friend"));
  EXPECT_TRUE(busy());
  ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
  EXPECT_FALSE(busy());
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(1102 {"names":["关羽"]})"}));
  driver.frame();
  EXPECT_EQ(driver.text("text_content"), "好友申请成功!");
  driver.screenshot("fight_records_friend_request_sent");
  driver.tapAt(320, 480);  // a text alert without buttons closes on a tap
  driver.frame();
  ASSERT_FALSE(alerts().alertShowing());

  // Refused: the central alert shows the error's text, never the success.
  server.fail(1102, 2902, 1);
  ASSERT_TRUE(driver.tap("btn_add_friend"));
  ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
  EXPECT_FALSE(busy());
  driver.frame();
  EXPECT_NE(driver.text("text_content"), "好友申请成功!");
}

TEST_F(RecordsScreen, AFailedListOrNoRecordsLeaveTheListEmptyAndTheOwnRowFilled) {
  server.fail(1301, 3, 1);
  open(false, 3);
  driver.frame(10);
  EXPECT_EQ(requests().size(), 3u);  // no rivals asked
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(page().item_my_record->label_win_rate->text(), "42%");
  EXPECT_EQ(page().item_my_record->label_name->text(), "赵云");
  driver.tapAt(320, 480);  // the failure's alert
  driver.screenshot("fight_records_failed_list");

  mainWindow().goBack();
  // The page left drops its window once the home page is back.
  EXPECT_TRUE(waitFor([&] { return records().view().page.ui() == nullptr; }));

  server.answer(1301, Value::array());
  open(false, 4);
  EXPECT_EQ(requests().back(), R"(102 {"names":[]})");
  EXPECT_TRUE(rows().empty());
}
