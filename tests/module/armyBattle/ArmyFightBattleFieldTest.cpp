// A battle record made into the replay's members and actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/armyBattle/fight/ArmyFightBattleField.h"
#include "runtime/core/Json.h"
#include "support/TestSupport.h"

using tarvek::ArmyFightAction;
using tarvek::ArmyFightBattleField;
using testsupport::json;

namespace {

// Flattens each action to its type, then a space and its arguments as JSON, so that a whole list
// is compared in one assertion and a mismatch prints readably. Null arguments add nothing: tidy
// comes out as the bare word.
std::vector<std::string> written(const std::vector<ArmyFightAction>& actions) {
  std::vector<std::string> out;
  for (const auto& a : actions) out.push_back(a.type + (a.args.isNull() ? "" : " " + rt::toJson(a.args)));
  return out;
}

// Two camps; 3 of the first never fights; the duel's snapshot lists 20 before 10.
const char* kRecord = R"({"init": {"corps": [
    {"corpsId": 7, "corpsName": "蜀汉", "joinBattleRoleSet": [{"roleId": 1, "name": "关羽", "militaryRankType": 4},
                                                             {"roleId": 3, "name": "赵云", "militaryRankType": 0}]},
    {"corpsId": 8, "corpsName": "曹魏", "joinBattleRoleSet": [{"roleId": 20, "name": "许褚", "militaryRankType": 3}]}]},
  "actionList": [
    {"type": "moveSoldier", "roleId": 1, "to": "2"},
    {"type": "moveSoldier", "roleId": 20, "to": "2"},
    {"type": "moveSoldier", "roleId": 99, "to": "2"},
    {"type": "setFightData", "data": [
      {"20": {"card_hp": 900, "hero_hp": 600}, "round": 0, "1": {"card_hp": 1000, "hero_hp": 500}},
      {"round": 1, "1": {"card_hp": 700, "hero_hp": 450}, "20": {"card_hp": 300, "hero_hp": 250}},
      {"round": 2, "1": {"card_hp": 400, "hero_hp": 200}, "20": {"card_hp": 0, "hero_hp": 100}}]},
    {"type": "moveSoldier", "roleId": 20, "to": "3"},
    {"type": "tidy"},
    {"type": "walk"},
    {"type": "moveSoldier", "roleId": 1, "to": "1"},
    {"type": "moveSoldier", "roleId": 1, "to": "3", "info": "连胜"}],
  "winCorpsId": 7})";

}  // namespace

// What is left out matters as much as what is made. Member 3 is missing from the line-up, role 99
// stands in no camp and gets no action, and neither the walk entry nor the move of 20 after its
// lost duel leaves a trace. The last two moves of 1 give a single outBattle.
TEST(ArmyFightBattleField, ActionsFollowTheRecordInTheSnapshotsOrder) {
  // Blood is the last snapshot minus the first, with round 1 skipped: 1 goes from 500 to 200 hero
  // points (-300) and from 1000 to 400 card points (-600), 20 from 600 to 100 (-500) and from 900
  // to 0 (-900).
  EXPECT_EQ(written(ArmyFightBattleField::makeActions(json(kRecord))),
            (std::vector<std::string>{
                R"(lineUp [["1"],["20"]])",
                R"(intoBattle "1")",
                R"(intoBattle "20")",
                // 20 is listed first, so it strikes first; the whole duel's change at once.
                R"(fightProcess {"attackerId":"20","hurtId":"1","heroBlood":-300,"cardBlood":-600})",
                R"(fightProcess {"attackerId":"1","hurtId":"20","heroBlood":-500,"cardBlood":-900})",
                R"(fightResult {"winner":"1","loser":"20"})",
                "tidy",
                R"(outBattle "1")",
            }));
}

// The loser hangs on the first listed alone: with its hero at 0 it loses even if the second has
// fallen too, and while it stands the second loses, even with all its points left.
TEST(ArmyFightBattleField, TheLoserIsTheFirstListedWhenItFallsElseTheSecond) {
  struct Case {
    const char* name;
    int firstCard, firstHero, secondCard, secondHero;
    const char* loser;
  };
  const Case cases[] = {
      {"both standing", 10, 10, 10, 10, "2"},
      {"both fallen", 0, 0, -5, 0, "1"},
      {"the first's hero fallen", 10, 0, 10, 10, "1"},
      {"only the second fallen", 10, 10, 0, 10, "2"},
  };
  for (const Case& c : cases) {
    // The second snapshot starts as an empty object and is replaced below with the case's closing
    // hit points; both members open at 50 and 50.
    rt::Value record = json(R"({"init": {"corps": [
        {"corpsId": 1, "joinBattleRoleSet": [{"roleId": 1}]}, {"corpsId": 2, "joinBattleRoleSet": [{"roleId": 2}]}]},
        "actionList": [{"type": "setFightData", "data": [
          {"1": {"card_hp": 50, "hero_hp": 50}, "2": {"card_hp": 50, "hero_hp": 50}}, {}]}]})");
    record["actionList"][0]["data"].setAt(1, rt::Value::object({
        {"1", rt::Value::object({{"card_hp", c.firstCard}, {"hero_hp", c.firstHero}})},
        {"2", rt::Value::object({{"card_hp", c.secondCard}, {"hero_hp", c.secondHero}})}}));
    const auto actions = ArmyFightBattleField::makeActions(record);
    // No soldier is moved here, so the list is the line-up, two blows and the result at index 3.
    // The assertion ends the test before that index could run past a shorter list.
    ASSERT_EQ(actions.size(), 4u) << c.name;
    EXPECT_EQ(actions[3].args["loser"].toString(), c.loser) << c.name;
  }
}

TEST(ArmyFightBattleField, MembersFieldsAndTheirFullHitPointsAtTheirFirstDuel) {
  rt::Value record = json(kRecord);
  // A second duel of 1 does not change its full hit points.
  record["actionList"].push(json(R"({"type": "setFightData", "data": [{"1": {"card_hp": 5, "hero_hp": 5},
                                                                        "20": {"card_hp": 5, "hero_hp": 5}}]})"));
  ArmyFightBattleField field = ArmyFightBattleField::build(record);
  ASSERT_EQ(field.corpsInfos.size(), 2u);
  EXPECT_EQ(field.corpsInfos[0].fighterIds, (std::vector<std::string>{"1", "3"}));
  // Each camp owns four fields, numbered on across the camps: 0 to 3 for the first, 4 to 7 for the
  // second.
  EXPECT_EQ(field.corpsInfos[0].fieldIds, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(field.corpsInfos[1].fieldIds, (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(field.corpsInfos[1].corpsName, "曹魏");
  const auto& guan = field.fighters.at("1");
  EXPECT_EQ(guan.corpsIndex, 0);
  EXPECT_EQ(guan.militaryRankType, 4);
  EXPECT_EQ(guan.card_max_hp, 1000);
  EXPECT_EQ(guan.hero_max_hp, 500);
  EXPECT_EQ(field.fighters.at("20").card_hp, 900);
  // -1 marks full hit points that no duel has set, which keeps them apart from a real 0.
  EXPECT_EQ(field.fighters.at("3").card_max_hp, -1) << "never fights";
  EXPECT_EQ(field.fighters.at("20").corpsIndex, 1);
  // Fields fill in order.
  field.fightFields[0].fighterId = "1";
  EXPECT_EQ(field.freeField(0)->id, 1);
  // An id that is not empty is enough to make a field taken, so "x" needs no member behind it.
  // With 0 to 3 taken the first camp gets a null pointer, while the second still starts at 4.
  for (int id : {1, 2, 3}) field.fightFields[id].fighterId = "x";
  EXPECT_EQ(field.freeField(0), nullptr);
  EXPECT_EQ(field.freeField(1)->id, 4);
}
