// The territory battlefield: joining or watching opens the camps over the map, the member pushes keep them
// current, the countdown runs to the battle, and leaving closes the window while the countdown goes on.
#include "TerritoryScreen.h"
#include "data/ArmyBattleData.h"
#include "util/ModelManager.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/armyBattle/fight/ArmyBattleFightUI.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Label.h"

using territorytest::TerritoryScreen;
using testsupport::json;

namespace {

class Battlefield : public TerritoryScreen {
protected:
  /// Territory 3 opens at 21:00 and fights 300 s later, at 21:05:00.
  static constexpr int32_t kFightAt = 21 * 3600 + 300;

  tarvek::ArmyBattleFightView::UI& field() { return battlefield().view().window(); }
  /// Signs in that many seconds before territory 3's battle and opens the map, so the open times are known.
  void signInBeforeTheBattle(int32_t secondsLeft) {
    signInAt(kFightAt - secondsLeft);
    open();
  }
  void join(int32_t id = 3, bool joining = true) {
    codes();
    battlefield().showWindow(id, joining);
    ASSERT_TRUE(waitFor([&] { return settled() && battlefield().view().windowIfBuilt(); }));
    driver.frame(2);
  }
  std::string digits() {
    std::string out;
    for (auto* clip : {field().clip_count_down_time1, field().clip_count_down_time2, field().clip_count_down_time3,
                       field().clip_count_down_time4})
      out += std::to_string(clip->frame());
    return out;
  }
  /// "name rank" of a camp list's filled rows, in order.
  static std::vector<std::string> rowsOf(ulvar::URepeatTouchScrollList* list) {
    std::vector<std::string> out;
    const rt::Value items = list->array();
    for (size_t i = 0; i < items.length(); ++i)
      out.push_back(items[i]["name"].toString() + " " + std::to_string(items[i]["militaryRankType"].toInt32()));
    return out;
  }
  void pushMember(const char* type, const char* corps, const char* name, int rank = 0) {
    server.push(-3020, rt::Value::object({{"type", type}, {"corpsName", corps}, {"name", name}, {"militaryRankType", rank}}));
    settle();
  }
  bool fieldShown() { return field().parent() != nullptr; }
};

}  // namespace

TEST_F(Battlefield, JoiningOpensTheCampsOverTheMapAndCountsDown) {
  signInBeforeTheBattle(75);
  join();
  EXPECT_EQ(codes(), (std::vector<int>{3003}));
  EXPECT_EQ(lastRequest().args["id"].toInt32(), 3);
  EXPECT_TRUE(fieldShown());
  EXPECT_FALSE(map().view().mouseEnabled()) << "the map takes no tap under the battlefield";
  EXPECT_EQ(field().label_up->text(), "曹魏 3人");
  EXPECT_EQ(field().label_down->text(), "东吴 3人");
  EXPECT_EQ(rowsOf(field().list_role_up), (std::vector<std::string>{"关羽 4", "张飞 2", "赵云 0"}));
  EXPECT_TRUE(battlefield().isCountDown());
  // 75 seconds: 01:15.
  EXPECT_TRUE(field().box_count_down->visible());
  EXPECT_FALSE(field().box_boom->visible());
  EXPECT_EQ(digits(), "0115");
  driver.screenshot("territory_countdown");
  driver.advance(1000);
  EXPECT_EQ(digits(), "0114");
  // The world moves one member in after 2 s and one out after 4 s.
  driver.advance(3500);
  settle();
  EXPECT_EQ(rowsOf(field().list_role_up), (std::vector<std::string>{"关羽 4", "张飞 2", "赵云 0", "马超 1"}));
  EXPECT_EQ(field().label_down->text(), "东吴 2人");

  // Watching again restarts from the clock; the tick still runs once a second.
  join(3, false);
  EXPECT_EQ(codes(), (std::vector<int>{3004}));
  const int32_t left = battlefield().lastTime();
  driver.advance(1000);
  EXPECT_EQ(battlefield().lastTime(), left - 1);
  driver.advance(1000);
  EXPECT_EQ(battlefield().lastTime(), left - 2);
}

TEST_F(Battlefield, TheLastSecondsPlayTheAnimationThenTheIconsShow) {
  signInBeforeTheBattle(6);
  join();
  std::vector<std::string> shown;
  for (int i = 0; i < 3 && field().box_count_down->visible(); ++i) {
    shown.push_back(digits());
    driver.advance(1000);
    driver.frame();
  }
  // The tick that finds 3 seconds left plays the animation; the digits last showed 4.
  EXPECT_EQ(shown, (std::vector<std::string>{"0006", "0005", "0004"}));
  EXPECT_FALSE(field().box_count_down->visible());
  EXPECT_TRUE(field().frame_count_down->visible());
  EXPECT_TRUE(battlefield().isCountDown());
  ASSERT_TRUE(waitFor([&] { return !battlefield().isCountDown(); }));
  EXPECT_FALSE(field().frame_count_down->visible());
  EXPECT_TRUE(field().box_boom->visible());
}

TEST_F(Battlefield, CountdownsFromTheClockAsTheBattlesDayHasIt) {
  struct Case {
    const char* name;
    int openMinute, prepare;
    int32_t now;  // second of the server day
    const char* digits;  // "" for the animation at once
  };
  const Case cases[] = {
      {"an hour", 21 * 60, 300, 21 * 3600 + 300 - 3600, "6000"},
      {"past midnight, from the day before", 23 * 60 + 50, 3600, 23 * 3600 + 55 * 60, "5500"},
      {"past midnight, after it", 23 * 60 + 50, 3600, 10 * 60, "4000"},
      {"at three seconds", 21 * 60, 300, 21 * 3600 + 297, ""},
      {"after the start", 21 * 60, 300, 21 * 3600 + 400, ""},
  };
  signInBeforeTheBattle(600);
  auto& store = *tarvek::ModelManager::store<tarvek::ArmyBattleData>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.territoryOpenTimeDic[3] = rt::Value(c.openMinute);
    store.territoryGlobalConfigInfo.set("prepareFightDuration", c.prepare);
    // The server clock as a new reading of it sets it.
    server.push(30, rt::Value(kDayStart + c.now));
    settle();
    join();
    if (*c.digits) {
      EXPECT_TRUE(field().box_count_down->visible());
      EXPECT_EQ(digits(), c.digits);
    } else {
      EXPECT_FALSE(field().box_count_down->visible());
      EXPECT_TRUE(field().frame_count_down->visible());
    }
  }
}

TEST_F(Battlefield, MemberPushesChangeTheCampTheyName) {
  server.answer(3003, json(R"({"corps": [
      {"corpsName": "蜀汉", "joinBattleRoleSet": [{"name": "关羽", "militaryRankType": 4}, {"name": "张飞", "militaryRankType": 2}]},
      {"corpsName": "曹魏", "joinBattleRoleSet": [{"name": "许褚", "militaryRankType": 3}]}]})"));
  signInBeforeTheBattle(600);
  // Before any camps are held: nothing to change.
  pushMember("add", "蜀汉", "马超");
  EXPECT_TRUE(battlefield().warInfo().empty());
  join();
  struct Case {
    const char* name;
    const char* type;
    const char* corps;
    const char* member;
    std::vector<std::string> up, down;
  };
  const Case cases[] = {
      {"add", "add", "蜀汉", "马超", {"关羽 4", "张飞 2", "马超 1"}, {"许褚 3"}},
      {"add again", "add", "蜀汉", "马超", {"关羽 4", "张飞 2", "马超 1"}, {"许褚 3"}},
      {"leave, not listed", "leave", "曹魏", "典韦", {"关羽 4", "张飞 2", "马超 1"}, {"许褚 3"}},
      {"leave", "leave", "蜀汉", "张飞", {"关羽 4", "马超 1"}, {"许褚 3"}},
      {"a third corps", "add", "东吴", "孙策", {"关羽 4", "马超 1"}, {"许褚 3"}},
      {"another type", "kick", "曹魏", "许褚", {"关羽 4", "马超 1"}, {"许褚 3"}},
      {"the lower camp", "add", "曹魏", "典韦", {"关羽 4", "马超 1"}, {"许褚 3", "典韦 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pushMember(c.type, c.corps, c.member, 1);
    EXPECT_EQ(rowsOf(field().list_role_up), c.up);
    EXPECT_EQ(rowsOf(field().list_role_down), c.down);
  }
  EXPECT_EQ(field().label_up->text(), "蜀汉 2人");
  // A reply without camps opens nothing and keeps what is held.
  server.answer(3004, json(R"({"corps": []})"));
  driver.tap(*field().btn_exit);
  settle();
  join(3, false);
  EXPECT_FALSE(fieldShown());
  EXPECT_EQ(battlefield().warInfo().size(), 2u);
  // A single camp leaves the lower label empty.
  server.answer(3004, json(R"({"corps": [{"corpsName": "蜀汉", "joinBattleRoleSet": []}]})"));
  join(3, false);
  EXPECT_EQ(field().label_up->text(), "蜀汉 0人");
  EXPECT_EQ(field().label_down->text(), "");
}

TEST_F(Battlefield, LeavingClosesTheWindowAndTheCountdownGoesOn) {
  signInBeforeTheBattle(600);
  join();
  codes();
  ASSERT_TRUE(driver.tap(*field().btn_exit));
  settle();
  EXPECT_EQ(codes(), (std::vector<int>{3005}));
  EXPECT_EQ(lastRequest().args["id"].toInt32(), 3);
  EXPECT_FALSE(fieldShown());
  EXPECT_TRUE(map().view().mouseEnabled());
  const int32_t left = battlefield().lastTime();
  driver.advance(3000);
  EXPECT_EQ(battlefield().lastTime(), left - 3);
  EXPECT_TRUE(battlefield().isCountDown());
  // A refused leave keeps the window.
  join();
  server.fail(3005, 1);
  driver.tap(*field().btn_exit);
  settle();
  EXPECT_TRUE(fieldShown());
  EXPECT_FALSE(map().view().mouseEnabled());
}
