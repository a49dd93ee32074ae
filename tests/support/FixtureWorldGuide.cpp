// The tutorial's campaign on the fixture world: a role created here (13) is a new hero of level 1, whose won
// campaign battles raise it to levels 2 and 3 (the value push goes out right before the result), and whose
// first and third stages of the first chapter are battles paced for the tutorial's counts.
#include <string>

#include "core/GameCommand.h"
#include "support/FakeBattleServer.h"
#include "support/FixtureWorld.h"

namespace testsupport {

namespace {
// The level the wins raise a new hero to at most: the fixture hero's own.
constexpr int32_t kNewHeroTopLevel = 3;
}  // namespace

std::optional<int32_t> FixtureWorld::newHeroLevel(const std::string& account) const {
  auto it = newHeroes_.find(account);
  if (it == newHeroes_.end()) return std::nullopt;
  return it->second;
}

FakeBattleServer::Battle FixtureWorld::stageBattle(const std::string& account, size_t dungeonIndex,
                                                   size_t battleIndex, const std::string& fightId) {
  const bool newHero = newHeroes_.count(account) > 0;
  FakeBattleServer::Battle battle = FakeBattleServer::campaign(fightId, -712);
  if (newHero && dungeonIndex == 0 && battleIndex == 0) {
    // Count 44 falls before the first turn, whose second card the tutorial points at; count 70 after the
    // first round falls before the second turn, with two cards in hand.
    battle = FakeBattleServer::paced(
        fightId, {{30, {{"stage1_card_1", 7}, {"stage1_card_2", 6}}}, {40, {{"stage1_card_3", 2}}}, {10, {}}});
  } else if (newHero && dungeonIndex == 0 && battleIndex == 2) {
    // Count 44 falls before the first turn.
    battle = FakeBattleServer::paced(fightId, {{30, {{"stage3_card_1", 7}, {"stage3_card_2", 2}}}, {10, {}}});
  }
  if (newHero)
    battle.beforeResult = [this, account] {
      int32_t& level = newHeroes_[account];
      if (level >= kNewHeroTopLevel) return;
      ++level;
      server.push(tarvek::GameCommand::UPDATE_NOTIFY, rt::Value::object({{"level", level}, {"experience", 0}}));
    };
  return battle;
}

}  // namespace testsupport
