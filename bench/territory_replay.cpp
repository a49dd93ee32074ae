// One frame of a territory battle's replay between two camps of 40 members: the line-up of all 80, then the
// duels with their moves, strikes, bars and streak texts, each frame the loop's work for 1/30 s and the stage
// drawn. Well under the 33 ms frame budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchStage.h"
#include "BuildSettings.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/util/UrlManager.h"
#include "support/StoreWorld.h"

namespace {

constexpr double kFrameMs = benchsupport::BenchStage::kFrameMs;
constexpr int kMembers = 40;

rt::Value hp(int card, int hero) { return rt::Value::object({{"card_hp", card}, {"hero_hp", hero}}); }

/// Both camps send four members onto their fields; each duel's loser leaves and the next of its camp comes.
rt::Value bigRecord() {
  rt::Value camps = rt::Value::array();
  for (int c = 0; c < 2; ++c) {
    rt::Value members = rt::Value::array();
    for (int i = 0; i < kMembers; ++i)
      members.push(rt::Value::object({{"roleId", (c + 1) * 1000 + i}, {"name", "将" + std::to_string(c * kMembers + i)},
                                      {"militaryRankType", i % 5}}));
    camps.push(rt::Value::object({{"corpsId", c + 1}, {"corpsName", c == 0 ? "蜀汉" : "曹魏"}, {"joinBattleRoleSet", members}}));
  }
  rt::Value actions = rt::Value::array();
  auto enter = [&](int id) { actions.push(rt::Value::object({{"type", "moveSoldier"}, {"roleId", id}, {"to", "2"}})); };
  int next[2] = {0, 0};
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 2; ++c) enter((c + 1) * 1000 + next[c]++);
  int front[2] = {1000, 2000};
  for (int duel = 0; duel < kMembers * 2 - 8; ++duel) {
    const int loserCamp = duel % 3 == 0 ? 0 : 1;
    rt::Value first = rt::Value::object({{std::to_string(front[0]), hp(900, 500)}, {std::to_string(front[1]), hp(800, 400)}});
    rt::Value last = rt::Value::object(
        {{std::to_string(front[0]), loserCamp == 0 ? hp(0, 100) : hp(300, 200)},
         {std::to_string(front[1]), loserCamp == 1 ? hp(0, 50) : hp(200, 100)}});
    actions.push(rt::Value::object({{"type", "setFightData"}, {"data", rt::Value::array({first, last})}}));
    actions.push(rt::Value::object({{"type", "moveSoldier"}, {"roleId", front[loserCamp]}, {"to", "3"}}));
    actions.push(rt::Value::object({{"type", "tidy"}}));
    if (next[loserCamp] < kMembers) {
      const int id = (loserCamp + 1) * 1000 + next[loserCamp]++;
      enter(id);
      front[loserCamp] = (loserCamp + 1) * 1000 + next[loserCamp] - 4;
    }
  }
  return rt::Value::object({{"init", rt::Value::object({{"corps", camps}})}, {"actionList", actions}, {"winCorpsId", 1}});
}

void BM_TerritoryReplayFrame(benchmark::State& state) {
  benchsupport::BenchStage stage({"public", "armyBattle"});
  tarvek::UrlManager::init(build::binaryDir, build::binaryDir);
  auto game = std::make_unique<tarvek::TarvekGameWorld>(stage.main.get());
  auto& k = *game->controllerContainer;
  auto& field = *k.armyBattleFightController;
  const rt::Value record = bigRecord();
  auto start = [&] {
    field.fightDataHandler(testsupport::reply(-3021, record), rt::Value());
    for (int i = 0; i < 300 && !field.battleField(); ++i) stage.loop.advance(kFrameMs);
  };
  start();
  if (!field.battleField()) {
    state.SkipWithError("the replay did not start");
    return;
  }
  int replays = 1;
  for (auto _ : state) {
    // Its end is the winner's alert; closing it clears the field for the next replay.
    if (!field.battleField() || k.alertController->alertShowing()) {
      state.PauseTiming();
      if (k.alertController->alertShowing()) k.alertController->tap();
      for (int i = 0; i < 3; ++i) stage.loop.advance(kFrameMs);
      start();
      ++replays;
      state.ResumeTiming();
    }
    stage.loop.advance(kFrameMs);
    stage.stage->draw();
  }
  state.counters["budget_ms"] = 1000.0 / 30;
  state.counters["replays"] = replays;
  state.counters["on_stage"] = field.view().windowIfBuilt() && field.view().windowIfBuilt()->stage() ? 1 : 0;
  game.reset();
  tarvek::UrlManager::urlBases.clear();
}

}  // namespace

BENCHMARK(BM_TerritoryReplayFrame)->Unit(benchmark::kMillisecond);
