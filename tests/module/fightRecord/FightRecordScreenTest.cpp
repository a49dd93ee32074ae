// The fight records window as a player meets it: opened from the settings hub or the arena, rows tapped
// through the hit test, replies handed in as the game server would send them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/fight/FightController.h"
#include "module/fightRecord/FightRecordController.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/util/UrlManager.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/core/Json.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "ulvar/KitFixture.h"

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

constexpr const char* kRivals = R"([{"name": "关羽", "modelId": 101}, {"name": "张飞", "modelId": 777}])";

class RecordsScreen : public kittest::KitFixture {
protected:
  RecordsScreen() {
    rt::setTraceSink([this](const std::string& line) { traces += line + "\n"; });
    stage->setColor(0x1B2430);
    tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
    auto owned = std::make_unique<testsupport::MemoryLink>();
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get(), std::move(owned));
    world->loginGame("zemra", "s1", "uid-77001", "auth-77001", "127.0.0.1", 1);
    link->written.clear();
    reply(800, testsupport::json(R"({"type": "model", "content": [
      {"ID": 900, "iconSmall": "head/h900.png"}, {"ID": 101, "iconSmall": "head/h101.png"}]})"));
    reply(901, testsupport::json(R"({"name": "主公", "level": 10, "modelId": 900})"));
  }
  ~RecordsScreen() override {
    world.reset();
    tarvek::UrlManager::urlBases.clear();
    rt::setTraceSink(nullptr);
  }

  void reply(int code, const Value& content, int errorNo = 0) {
    link->arrive(testsupport::FakeGameServer::replyFrame(code, content, errorNo));
    frame();
  }
  void reply(int code, const char* json, int errorNo = 0) { reply(code, testsupport::json(json), errorNo); }
  bool waitFor(const std::function<bool()>& done) {
    loop.runUntil([&] {
      frame();
      return done();
    }, 20000);
    return done();
  }
  /// "code args" of every request written since the last call.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    for (const auto& f : link->written) {
      Value v = rt::amf3::decode(f.data() + 4, f.size() - 4).value;
      out.push_back(std::to_string(v["cmd"].toInt32()) + " " + rt::toJson(v["args"]));
    }
    link->written.clear();
    return out;
  }
  tarvek::ControllerContainer& controllers() { return *world->controllerContainer; }
  FightRecordController& records() { return *controllers().fightRecordController; }
  bool busy() { return controllers().loaderController->isShowing(); }

  /// Opens the window through the chain of replies, up to the list filled from the records given.
  void open(bool arena, const char* recordRows = kRecords, const char* rivals = kRivals) {
    if (arena) records().showReportWindow();
    else records().showWindow();
    ASSERT_TRUE(busy());
    ASSERT_TRUE(waitFor([&] { return !link->written.empty(); }));
    ASSERT_EQ(requests(), (std::vector<std::string>{R"(102 {"names":["主公"]})"}));
    reply(102, R"([{"name": "主公", "totalFightCount": 4, "winFightCount": 2, "learnTotalFightCount": 3,
                   "learnWinFightCount": 1}])");
    ASSERT_FALSE(busy());
    ASSERT_EQ(requests(), (std::vector<std::string>{"901 null", R"(1301 {"ids":null})"}));
    reply(901, R"({"name": "主公", "level": 10, "modelId": 900})");
    reply(1301, recordRows);
    if (rivals) reply(102, rivals);
    driver.frame(3);
  }
  tarvek::module::fightRecord::FightRecordUI& ui() { return *records().view().page.ui(); }
  /// What each row of the list shows, top down: "name Lv rate times time win/lost free/rank head".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (auto* row : shownRows()) {
      const std::string head = row->item_head->image_head->url();
      out.push_back(row->label_name->text() + " " + row->label_level->text() + " " + row->label_win_rate->text() +
                    " " + row->label_fight_times->text() + " " + row->label_time->text() + " " +
                    (row->image_fightWin->visible() ? "win" : "lost") + " " +
                    (row->image_fightRank->visible() ? "rank" : "free") + " " +
                    head.substr(head.rfind('/') + 1));
    }
    return out;
  }

  /// The rows that show a record, top down.
  std::vector<tarvek::FightRecordView::Row*> shownRows() {
    std::vector<tarvek::FightRecordView::Row*> out;
    for (auto& item : ui().list_records->items()) {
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

  testsupport::MemoryLink* link = nullptr;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
  screens::ScreenDriver driver{*stage, loop};
  std::string traces;
};

}  // namespace

TEST_F(RecordsScreen, AllRecordsNewestFirstWithTheirRivalsAskedOnce) {
  open(false);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(102 {"names":["张飞","关羽"]})"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"张飞 8 0% 0 11/14 22:15 lost free ",
                                              "关羽 12 66% 3 01/01 00:03 lost rank h101.pkg",
                                              "关羽 12 66% 3 01/01 00:01 win rank h101.pkg"}));
  auto& own = *ui().item_my_record;
  EXPECT_EQ(own.label_name->text(), "主公");
  EXPECT_EQ(own.label_level->text(), "10");
  EXPECT_EQ(own.label_win_rate->text(), "42%");
  EXPECT_EQ(own.label_fight_times->text(), "7");
  EXPECT_FALSE(own.box_other->visible());
  EXPECT_FALSE(own.btn_replay->visible());
  EXPECT_FALSE(own.label_time->visible());
  EXPECT_TRUE(own.image_myself->visible());
  driver.screenshot("fight_records_all_newest_first");
}

TEST_F(RecordsScreen, ArenaModeListsRankedFightsOnlyAndAReplayComesBackToAllRecords) {
  open(true, kRecords, R"([{"name": "关羽", "modelId": 101}])");
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(102 {"names":["关羽"]})"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"关羽 12 66% 3 01/01 00:03 lost rank h101.pkg",
                                              "关羽 12 66% 3 01/01 00:01 win rank h101.pkg"}));
  driver.screenshot("fight_records_arena_only");

  ASSERT_TRUE(driver.tap(*rowOf(41).btn_replay));
  driver.frame();
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(1303 {"id":41})"}));
  EXPECT_FALSE(busy());
  reply(1303, testsupport::loadJsonFixture("battles/campaign.json"));
  auto& fight = *controllers().fightController;
  EXPECT_EQ(fight.fightType(), "fight_records");
  EXPECT_EQ(fight.fightId(), "");
  EXPECT_EQ(fight.fightEndHandler(), rt::Handler(&records(), &FightRecordController::showWindow));

  // The battle's end opens the window again with every record.
  fight.fightEndHandler().execute();
  ASSERT_TRUE(waitFor([&] { return !link->written.empty(); }));
  requests();
  reply(102, R"([])");
  requests();
  reply(1301, kRecords);
  reply(102, kRivals);
  driver.frame(3);
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(RecordsScreen, AFriendRequestGoesToTheSelectedRowsRival) {
  open(false);
  requests();
  ASSERT_TRUE(driver.tap("btn_add_friend"));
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
  EXPECT_TRUE(requests().empty());
  driver.screenshot("fight_records_row_selected");

  ASSERT_TRUE(driver.tap("btn_add_friend"));
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(1102 {"names":["关羽"]})"}));
  EXPECT_TRUE(busy());
  reply(1102, Value::null());
  EXPECT_FALSE(busy());
  driver.frame();
  EXPECT_EQ(driver.text("text_content"), "好友申请成功!");
  driver.screenshot("fight_records_friend_request_sent");
  driver.tapAt(320, 480);  // a text alert without buttons closes on a tap
  driver.frame();
  EXPECT_FALSE(controllers().alertController->alertShowing());

  // Refused: the central alert shows the error's text, never the success.
  ASSERT_TRUE(driver.tap("btn_add_friend"));
  reply(1102, Value::null(), 2902);
  EXPECT_FALSE(busy());
  driver.frame();
  ASSERT_TRUE(controllers().alertController->alertShowing());
  EXPECT_NE(driver.text("text_content"), "好友申请成功!");
}

TEST_F(RecordsScreen, AFailedListOrNoRecordsLeaveTheListEmptyAndTheOwnRowFilled) {
  records().showWindow();
  ASSERT_TRUE(waitFor([&] { return !link->written.empty(); }));
  requests();
  reply(102, "[]");  // no role record for the hero: no rate, no fights
  EXPECT_EQ(requests(), (std::vector<std::string>{"901 null", R"(1301 {"ids":null})"}));
  reply(1301, Value::null(), 3);
  reply(901, R"({"name": "主公", "level": 10, "modelId": 900})");
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(ui().item_my_record->label_win_rate->text(), "");
  EXPECT_EQ(ui().item_my_record->label_fight_times->text(), "0");
  EXPECT_EQ(ui().item_my_record->label_name->text(), "主公");
  driver.screenshot("fight_records_failed_list");

  controllers().mainController->goBack();
  EXPECT_EQ(records().view().page.ui(), nullptr);  // the page left drops its window

  open(false, "[]", nullptr);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(102 {"names":[]})"}));
  reply(102, "[]");
  EXPECT_TRUE(rows().empty());
}
