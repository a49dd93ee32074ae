/*
 * Checks a recorded campaign battle as data, without playing it. One test builds both camps from
 * the record's opening state and looks for configured names, effects and directions. The other
 * walks the action list in order, remembering the zone each card has reached and judging later
 * card actions by it. Both share a fixture that loads the record and a model over a test world.
 * Order matters in the walk: whether a move or a skill is legal depends on the moves before it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "module/fight/player/FightPlayerModel.h"
#include "module/fight/player/battle/constant/ActionType.h"
#include "module/util/UrlManager.h"
#include "support/StoreWorld.h"

using namespace tarvek;

namespace {

constexpr const char* kCampaign = "battles/campaign.json";

struct CampaignRecord : ::testing::Test {
  CampaignRecord() { UrlManager::init("/nonexistent/storage", "/opt/game"); }
  testsupport::StoreWorld world{testsupport::kFacadeWorld};
  // Members are initialised in declaration order, so the world must stay above the model that
  // takes its address.
  FightPlayerModel model{&world.data};
  rt::Value record = testsupport::loadJsonFixture(kCampaign);
};

// Which camp a soldier id belongs to and what kind it is, from init.
std::map<std::string, std::pair<int, std::string>> soldiersOf(const rt::Value& init) {
  // Both camps go into one map keyed by id, such as c1 to {1, "card"} and b2 to {2, "beauty"}. Ids
  // must therefore be unique across camps, or the later entry replaces the earlier one.
  std::map<std::string, std::pair<int, std::string>> out;
  for (int camp : {1, 2}) {
    rt::Value m = init[camp == 1 ? "m1" : "m2"];
    out[m["hero"]["id"].str()] = {camp, "hero"};
    // A camp may come without a beauty; without this check an entry with no real id would be
    // added.
    if (m["beauty"].has("id")) out[m["beauty"]["id"].str()] = {camp, "beauty"};
    for (size_t i = 0; i < m["cardList"].length(); ++i) out[m["cardList"][i]["id"].str()] = {camp, "card"};
    for (size_t i = 0; i < m["runeList"].length(); ++i) out[m["runeList"][i]["id"].str()] = {camp, "rune"};
  }
  return out;
}

}  // namespace

TEST_F(CampaignRecord, CampsBuildFromTheFixtureWorld) {
  rt::Value own = model.initCamp(record["init"]["m1"]);
  rt::Value enemy = model.initCamp(record["init"]["m2"]);
  ASSERT_EQ(own["card"].length(), 4u);
  ASSERT_EQ(enemy["card"].length(), 3u);
  for (const rt::Value& camp : {own, enemy})
    for (size_t i = 0; i < camp["card"].length(); ++i) {
      rt::Value card = camp["card"][i];
      // The name stands for the card's configuration: an empty one means the id led to no
      // configured card.
      EXPECT_FALSE(card["name"].str().empty()) << card["id"].str() << " has no configured card";
      EXPECT_GT(card["ap"].toInt32(), 0) << card["id"].str();
    }
  EXPECT_EQ(own["rune"][0]["runeType"].toInt32(), 1);  // fire
  EXPECT_EQ(own["rune"][1]["runeType"].toInt32(), 4);  // wind
  EXPECT_EQ(own["beauty"]["beautyEffectUrl"].str(), "fight/diaoChan");
  EXPECT_EQ(own["beauty"]["maxRage"].toInt32(), 100);
  EXPECT_EQ(enemy["beauty"]["id"].str(), "b2");
  EXPECT_EQ(enemy["beauty"]["beautyEffectUrl"].str(), "fight/diaoChan");
  // The direction follows the camp: "1" for the own side, "2" for the enemy.
  EXPECT_EQ(own["hero"]["urlDirection"].str(), "1");
  EXPECT_EQ(enemy["card"][0]["urlDirection"].str(), "2");
}

// The record keeps the rules the playback holds it to, so a replay of it runs to its end: every type, known ids,
// moves only between the zones a card may pass, card actions only on the field, skills whose rows name what
// their hit or standing effect needs, and attributes each kind takes.
TEST_F(CampaignRecord, EveryActionIsOneThePlaybackCanPlay) {
  auto soldiers = soldiersOf(record["init"]);
  // Pairs of from and to. The empty zone is a card that has not moved yet, so its first move must
  // be to the heap. A usual path is heap, hand, fight, die; going from fight back to hand is not
  // listed and would fail.
  const std::set<std::pair<std::string, std::string>> moves = {
      {"", "heap"},  {"fight", "heap"}, {"die", "heap"},  {"heap", "hand"},
      {"die", "hand"}, {"hand", "fight"}, {"die", "fight"}, {"fight", "die"}};
  // Heroes have "ap" where cards have "at". The empty set for runes makes any attribute set on a
  // rune fail.
  const std::map<std::string, std::set<std::string>> attributes = {
      {"hero", {"hp", "maxHp", "ap"}}, {"card", {"hp", "maxHp", "at"}}, {"beauty", {"rage"}}, {"rune", {}}};
  // A card not seen before reads as the empty string, which matches the first pair in the move
  // table.
  std::map<std::string, std::string> zone;
  std::set<std::string> types;
  std::set<int> sponsorCamps;
  std::set<std::string> covered;  // the cases the record is meant to hold besides the plain ones
  rt::Value actions = record["actionList"];
  ASSERT_GE(actions.length(), 60u);
  ASSERT_LE(actions.length(), 100u);

  // Only cards can be off the field. An unknown id has no kind and passes too, so the callers also
  // check that the id is known or that it is a card.
  auto onField = [&](const std::string& id) {
    return soldiers[id].second != "card" || zone[id] == "fight";
  };
  for (size_t i = 0; i < actions.length(); ++i) {
    rt::Value a = actions[i];
    const std::string type = a["type"].str();
    const std::string at = "action " + std::to_string(i) + " (" + type + ")";
    types.insert(type);
    if (type == ActionType::MOVE_CARD) {
      const std::string id = a["cardId"].str(), to = a["to"].str();
      ASSERT_EQ(soldiers[id].second, "card") << at;
      // Skipped before the zone changes: a card in hand that goes to "prepare" still counts as in
      // hand, so its next move to the field is legal.
      if (to == "prepare") continue;
      // This must hold before the zone is updated, and it stops the test on failure, since later
      // checks would rest on a wrong zone.
      ASSERT_TRUE(moves.count({zone[id], to})) << at << ": " << id << " from '" << zone[id] << "' to " << to;
      if (zone[id] == "die" && to == "fight") covered.insert("die to fight");
      zone[id] = to;
    } else if (type == ActionType::SET_ATTRIBUTE) {
      const std::string id = a["soldierId"].str();
      ASSERT_TRUE(soldiers.count(id)) << at;
      EXPECT_TRUE(attributes.at(soldiers[id].second).count(a["attribute"].str())) << at;
      EXPECT_TRUE(onField(id)) << at << ": " << id << " is not on the field";
      EXPECT_TRUE(a["value"].isNumber()) << at;
    } else if (type == ActionType::USE_SKILL) {
      const std::string id = a["sponsorId"].str();
      ASSERT_TRUE(soldiers.count(id)) << at;
      EXPECT_TRUE(onField(id)) << at;
      sponsorCamps.insert(soldiers[id].first);
      rt::Value targets = a["targetList"];
      // An empty list is legal: the loop below does nothing, but the skill row is still checked.
      if (targets.length() == 0) covered.insert("empty target list");
      if (soldiers[id].second == "beauty" && soldiers[id].first == 2) covered.insert("enemy beauty");
      for (size_t t = 0; t < targets.length(); ++t) {
        const std::string target = targets[t].str();
        const std::string kind = soldiers[target].second;
        // Counts only a card aiming at another soldier of its camp, such as c4 on c1; a card
        // aiming at itself does not.
        if (soldiers[id].second == "card" && soldiers[target].first == soldiers[id].first && target != id)
          covered.insert("own camp target");
        // Heroes can be hit at any time and cards only on the field. Beauties, runes and unknown
        // ids fail.
        EXPECT_TRUE(kind == "hero" || (kind == "card" && zone[target] == "fight")) << at << ": target " << target;
      }
      rt::Value row = model.getSkillVo(a["skillConfigId"].toInt32());
      EXPECT_TRUE(row.has("useSkillEffect") && row.has("useSkillSound")) << at << ": a hit needs its effect and sound";
    } else if (type == ActionType::MODIFY_SKILL) {
      const std::string id = a["soldierId"].str();
      EXPECT_EQ(soldiers[id].second, "card") << at;
      EXPECT_TRUE(onField(id)) << at;
      EXPECT_TRUE(a["operate"].str() == "add" || a["operate"].str() == "remove") << at;
      EXPECT_TRUE(model.getSkillVo(a["skillConfigId"].toInt32()).has("ownSkillEffect")) << at;
    } else if (type == ActionType::COUNTER_SUPPRESS) {
      const std::string id = a["sponsorId"].str();
      EXPECT_EQ(soldiers[id].second, "card") << at;
      EXPECT_TRUE(onField(id)) << at;
    } else if (type == ActionType::SET_ROUND) {
      EXPECT_TRUE(a["round"].isNumber()) << at;
    } else {
      // Whatever is left must be a tidy, so an unknown action type fails here.
      EXPECT_EQ(type, ActionType::TIDY) << at;
    }
  }
  // Compared as whole sets, so a type missing from the record fails as surely as an extra one.
  EXPECT_EQ(types, (std::set<std::string>{"moveCard", "setAttribute", "setRound", "tidy", "useSkill", "modifySkill",
                                          "counterSuppress"}));
  EXPECT_EQ(sponsorCamps, (std::set<int>{1, 2}));
  // Keeps the rare cases in the record: an edit that drops one, such as the card returning from
  // die to fight, fails here.
  EXPECT_EQ(covered, (std::set<std::string>{"die to fight", "empty target list", "enemy beauty", "own camp target"}));
}
