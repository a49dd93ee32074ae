// The replay of a finished corps battle on the battlefield's window, timed on the virtual clock frame by frame.
#include <functional>
#include <set>

#include "TerritoryScreen.h"
#include "layouts/module/armyBattle/fight/ArmyBattleFightUI.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"
#include "support/TestSupport.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UProgressBar.h"

using territorytest::TerritoryScreen;
using testsupport::json;

namespace {

class Replay : public TerritoryScreen {
protected:
  tarvek::ArmyBattleFightView::UI& field() { return battlefield().view().window(); }
  const tarvek::ArmyFightFighter& fighter(const char* id) { return battlefield().battleField()->fighters.at(id); }
  void pushRecord(const rt::Value& record) {
    server.push(-3021, record);
    ASSERT_TRUE(waitFor([&] { return battlefield().playFightingCartoon(); }));
  }
  /// Waits until the replay is built and playing its first action.
  void waitForPlay() { ASSERT_TRUE(waitFor([&] { return battlefield().battleField() && settled(); })); }
  void step() { driver.advance(1000.0 / 30); }
  /// Frames on the virtual clock until pred holds, at most a minute of them.
  bool playUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 1800; ++i) {
      if (pred()) return true;
      step();
    }
    return pred();
  }
};

}  // namespace

TEST_F(Replay, ARecordBeforeAnyOpeningPlaysDuelByDuelAndNamesTheWinner) {
  signIn();
  pushRecord(testsupport::loadJsonFixture("-3021.json"));
  waitForPlay();
  EXPECT_EQ(popUps(), 1) << "the window is put up for the replay";
  EXPECT_FALSE(field().list_role_up->visible());
  EXPECT_FALSE(field().list_battle_down->visible());
  EXPECT_EQ(battlefield().actions().front().type, "lineUp");

  // The line-up takes 2.0 s with both camps filled.
  const double start = loop.now();
  while (loop.now() - start < 1900) step();
  EXPECT_EQ(battlefield().actionIndex(), 0u);
  while (loop.now() - start < 2100) step();
  EXPECT_GE(battlefield().actionIndex(), 1u);
  // 赵云 never reaches a field: one slot left of the first.
  EXPECT_NEAR(fighter("1003").inCampView->x(), 7.5 - 105, 1);
  driver.screenshot("territory_replay_lineup");

  // Frame by frame to the end: which bar drops first in the first duel, and every text a member shows.
  std::vector<std::string> firstDrops;
  std::vector<std::string> texts;
  bool shot = false;
  for (int i = 0; i < 3000 && !alerts().alertShowing(); ++i) {
    step();
    const auto* f = battlefield().battleField();
    if (!f) continue;
    for (const char* id : {"1001", "2001"}) {
      const auto& m = f->fighters.at(id);
      if (m.inFightView->progress_red->value() < 1 &&
          std::find(firstDrops.begin(), firstDrops.end(), id) == firstDrops.end())
        firstDrops.push_back(id);
    }
    for (const auto& [id, m] : f->fighters) {
      auto* label = m.inFightView->label_win_count;
      if (label->visible() && label->alpha() > 0 && (texts.empty() || texts.back() != label->text()))
        texts.push_back(label->text());
    }
    if (!shot && battlefield().actions()[battlefield().actionIndex()].type == "fightProcess") {
      driver.screenshot("territory_replay_duel");
      shot = true;
    }
  }
  // 关羽 (listed first) strikes first: 许褚's bars drop before his own.
  EXPECT_EQ(firstDrops, (std::vector<std::string>{"2001", "1001"}));
  // The first win shows nothing; the second 2连胜; the exit in glory.
  EXPECT_EQ(texts, (std::vector<std::string>{"2连胜", "荣归故里"}));
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_EQ(alertText(), "蜀汉取得胜利！");
  driver.screenshot("territory_replay_winner");

  // Another screen's tween runs on through the replay's clean-up.
  auto sprite = std::make_shared<rt::Sprite>();
  rt::Lifetime home;
  rt::TweenVars vars;
  vars.to = {{"x", 100}};
  vars.owner = home;
  auto tween = rt::Tween::to(rt::tweenTarget(sprite), 10, std::move(vars));
  closeAlert();
  EXPECT_TRUE(tween->active());
  EXPECT_EQ(rt::Tween::runningCount(battlefield().replayLife()), 0u);
  EXPECT_EQ(popUps(), 0);
  EXPECT_FALSE(battlefield().playFightingCartoon());
  EXPECT_TRUE(battlefield().record().isUndefined());
  EXPECT_FALSE(battlefield().battleField());
  EXPECT_TRUE(field().list_role_up->visible());
  for (int i = 0; i < field().numChildren(); ++i) {
    auto* child = field().getChildAt(i).get();
    EXPECT_FALSE(dynamic_cast<tarvek::module::armyBattle::fight::ArmyBattleFightItemRendererUI*>(child) ||
                 dynamic_cast<tarvek::module::armyBattle::fight::ArmyBattleFightWatchItemRendererUI*>(child))
        << "a member view left on the window";
  }
}

TEST_F(Replay, TheCountdownsEndStartsTheRecordHeldAndPushesWaitForTheReplay) {
  signInAt(21 * 3600 + 300 - 5);
  open();
  codes();
  battlefield().showWindow(3, true);
  ASSERT_TRUE(waitFor([&] { return settled() && battlefield().isCountDown(); }));
  const rt::Value record = testsupport::loadJsonFixture("-3021.json");
  server.push(-3021, record);
  settle();
  EXPECT_FALSE(battlefield().playFightingCartoon()) << "held until the countdown ends";
  ASSERT_TRUE(playUntil([&] { return battlefield().battleField() != nullptr; }));
  // Member pushes are ignored while it plays, and a second record waits for this one's end.
  const auto camps = battlefield().warInfo();
  server.push(-3020, json(R"({"type": "add", "corpsName": "曹魏", "name": "马超", "militaryRankType": 1})"));
  rt::Value single = json(R"({"init": {"corps": [{"corpsId": 5, "corpsName": "东吴", "joinBattleRoleSet": []}]},
                              "actionList": [], "winCorpsId": 5})");
  server.push(-3021, single);
  settle();
  EXPECT_EQ(battlefield().warInfo()[0].members.size(), camps[0].members.size());
  ASSERT_TRUE(playUntil([&] { return alerts().alertShowing(); }));
  EXPECT_EQ(alertText(), "蜀汉取得胜利！");
  closeAlert();
  // The single-camp record shows its winner at once, with nothing built.
  ASSERT_TRUE(playUntil([&] { return alerts().alertShowing(); }));
  EXPECT_EQ(alertText(), "东吴取得胜利！");
  EXPECT_FALSE(battlefield().battleField());
  closeAlert();
  // The world's own records of the battles of 21:05 (territories 1 and 3) came meanwhile and play last.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(playUntil([&] { return alerts().alertShowing(); }));
    EXPECT_EQ(alertText(), "曹魏取得胜利！");
    closeAlert();
  }
  EXPECT_FALSE(battlefield().playFightingCartoon());
  EXPECT_TRUE(map().view().mouseEnabled());
}

TEST_F(Replay, NamesAreShownAsTheyStandAndAFifthMemberStaysInCamp) {
  signIn();
  // Five members of one camp sent onto its four fields; a name with markup in it.
  rt::Value record = json(R"({"init": {"corps": [
      {"corpsId": 1, "corpsName": "<b>蜀&汉</b>", "joinBattleRoleSet": [
        {"roleId": 1, "name": "a"}, {"roleId": 2, "name": "b"}, {"roleId": 3, "name": "c"}, {"roleId": 4, "name": "d"},
        {"roleId": 5, "name": "e"}]},
      {"corpsId": 2, "corpsName": "曹魏", "joinBattleRoleSet": [{"roleId": 9, "name": "z"}]}]},
    "actionList": [], "winCorpsId": 1})");
  for (int id = 1; id <= 5; ++id)
    record["actionList"].push(rt::Value::object({{"type", "moveSoldier"}, {"roleId", id}, {"to", "2"}}));
  pushRecord(record);
  ASSERT_TRUE(playUntil([&] { return alerts().alertShowing(); }));
  EXPECT_EQ(alertText(), "&lt;b&gt;蜀&amp;汉&lt;/b&gt;取得胜利！");
  const auto* f = battlefield().battleField();
  ASSERT_TRUE(f);
  std::set<std::string> onFields;
  for (const auto& [id, field] : f->fightFields) onFields.insert(field.fighterId);
  EXPECT_EQ(onFields, (std::set<std::string>{"1", "2", "3", "4", ""}));
  EXPECT_EQ(f->corpsInfos[0].fighterIds, (std::vector<std::string>{"5"})) << "the fifth stays in camp";
  closeAlert();
}

TEST_F(Replay, ABarOfNothingStaysEmpty) {
  signIn();
  // 2 starts its only duel with no card hit points: its card bar shows nothing, not a division by zero.
  pushRecord(json(R"({"init": {"corps": [{"corpsId": 1, "corpsName": "蜀汉", "joinBattleRoleSet": [{"roleId": 1}]},
                                         {"corpsId": 2, "corpsName": "曹魏", "joinBattleRoleSet": [{"roleId": 2}]}]},
                      "actionList": [{"type": "moveSoldier", "roleId": 1, "to": "2"},
                                     {"type": "moveSoldier", "roleId": 2, "to": "2"},
                                     {"type": "setFightData", "data": [
                                       {"1": {"card_hp": 100, "hero_hp": 100}, "2": {"card_hp": 0, "hero_hp": 50}},
                                       {"1": {"card_hp": 90, "hero_hp": 100}, "2": {"card_hp": 0, "hero_hp": 40}}]}],
                      "winCorpsId": 1})"));
  waitForPlay();
  std::shared_ptr<tarvek::module::armyBattle::fight::ArmyBattleFightItemRendererUI> second = fighter("2").inFightView;
  ASSERT_TRUE(playUntil([&] { return alerts().alertShowing(); }));
  EXPECT_EQ(second->progress_blue->value(), 0);
  EXPECT_DOUBLE_EQ(second->progress_red->value(), 0.8);
  closeAlert();
}

TEST_F(Replay, LeavingWhileAClipPlaysStopsNeitherTheCountdownNorTheReplay) {
  // The exit takes the window off the stage, which stops its clips; what a clip was timing goes on.
  auto leave = [&] {
    ASSERT_TRUE(driver.tap(*field().btn_exit));
    settle();
    ASSERT_FALSE(field().stage()) << "the window has left";
  };
  signInAt(21 * 3600 + 300 - 5);
  open();
  battlefield().showWindow(3, true);
  ASSERT_TRUE(waitFor([&] { return settled() && battlefield().isCountDown(); }));
  server.push(-3021, testsupport::loadJsonFixture("-3021.json"));
  settle();

  // The last seconds' animation: left while it plays, the countdown still ends and the record held plays.
  ASSERT_TRUE(playUntil([&] { return field().frame_count_down->visible() && field().frame_count_down->stage(); }));
  leave();
  ASSERT_TRUE(playUntil([&] { return battlefield().battleField() != nullptr; })) << "the countdown never ended";
  EXPECT_FALSE(battlefield().isCountDown());

  // A duel's hit: left while it plays, the replay still runs to its winner.
  ASSERT_TRUE(playUntil([&] {
    const auto* f = battlefield().battleField();
    if (!f) return false;
    for (const auto& [id, m] : f->fighters)
      if (m.inFightView->frame_attack->visible() && m.inFightView->frame_attack->stage()) return true;
    return false;
  }));
  leave();
  ASSERT_TRUE(playUntil([&] { return alerts().alertShowing(); })) << "the replay never finished";
  EXPECT_EQ(alertText(), "蜀汉取得胜利！");
}
