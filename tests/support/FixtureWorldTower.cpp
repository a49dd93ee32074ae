// The tower on the fixture world: 1502 and 1508 answer the state as the player changed it; 1503 opens the
// current chest and names a turntable sector in turn; 1504 starts the recorded battle against the current
// guard, whose result push -1505 beats the guard (the last one passes the tower); 1506 resets a tower.
#include <string>

#include "runtime/core/Json.h"
#include "support/FakeBattleServer.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

Reply refused() {
  Reply r;
  r.errorNo = FixtureWorld::kTowerRefused;
  return r;
}

/// The layer of the tower the player stands on: the first whose guard is not beaten.
rt::Value currentLayer(const rt::Value& tower) {
  const rt::Value layers = tower["magicTowerLayers"];
  for (size_t i = 0; i < layers.length(); ++i)
    if (!layers[i]["magicTowerLayerPass"].toBoolean()) return layers[i];
  return rt::Value();
}
}  // namespace

void FixtureWorld::settleTowerFights() {
  std::vector<TowerFight> open;
  for (const auto& f : towerFights_) {
    const auto* state = server.battles().state(f.fightId);
    if (!state || state->resultPushes == 0) {
      open.push_back(f);
      continue;
    }
    rt::Value tower = byConfigId(towerStates_, f.towerId);
    rt::Value layer = byConfigId(tower["magicTowerLayers"], f.layerId);
    if (!layer.isObject()) continue;
    layer.set("magicTowerLayerPass", true);
    if (!currentLayer(tower).isObject()) tower.set("magicTowerPass", true);
  }
  towerFights_ = std::move(open);
}

void FixtureWorld::answerTower(const std::string& folder) {
  towerStates_ = copyOf(fixture(folder, "1502.json"));
  towerRecord_ = copyOf(fixture(folder, "1508.json"));
  const rt::Value layerConfig = fixture(folder, "1501.json");
  if (!towerStates_.isArray() || !towerRecord_.isObject()) return;
  server.answer(1502, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    settleTowerFights();
    return replyOf(copyOf(towerStates_));
  }));
  server.answer(1508, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(towerRecord_));
  }));
  // The current chest only: the next closed one of the layer the player stands on.
  server.answer(1503, FakeGameServer::Responder([this, layerConfig](const Request& req) -> std::optional<Reply> {
    settleTowerFights();
    rt::Value tower = byConfigId(towerStates_, req.args["towerId"].toInt32());
    rt::Value layer = currentLayer(tower);
    const int32_t layerId = req.args["layerId"].toInt32();
    if (!layer.isObject() || layer["configId"].toInt32() != layerId) return refused();
    const int32_t opened = layer["turntableIndex"].toInt32();
    const rt::Value chests = byConfigId(layerConfig, layerId)["turnTable"];
    if (opened >= static_cast<int32_t>(chests.length())) return refused();
    layer.set("turntableIndex", opened + 1);
    const rt::Value fixed = chests[static_cast<size_t>(opened)]["fixedRewards"];
    rt::Value rewards = rt::Value::object(
        {{"experience", fixed["experience"][0]["min"]},
         {"consumes", rt::Value::array({rt::Value::object({{"term", 1}, {"amount", fixed["currency"][0]["min"]}})})}});
    return replyOf(rt::Value::object({{"rewardIndex", opened % 4}, {"rewards", rewards}, {"passRewards", rt::Value::object()}}));
  }));
  // The current guard, once its layer's chests are open.
  server.answer(1504, FakeGameServer::Responder([this, layerConfig](const Request& req) -> std::optional<Reply> {
    settleTowerFights();
    const int32_t towerId = req.args["towerId"].toInt32(), layerId = req.args["layerId"].toInt32();
    rt::Value layer = currentLayer(byConfigId(towerStates_, towerId));
    if (!layer.isObject() || layer["configId"].toInt32() != layerId) return refused();
    if (layer["turntableIndex"].toInt32() < static_cast<int32_t>(byConfigId(layerConfig, layerId)["turnTable"].length()))
      return refused();
    const std::string fightId = "tower-" + std::to_string(++towerFightCount_);
    server.battles().add(FakeBattleServer::campaign(fightId, -1505));
    towerFights_.push_back({fightId, towerId, layerId});
    return replyOf(rt::Value::object({{"fightId", fightId}}));
  }));
  server.answer(1506, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    settleTowerFights();
    rt::Value tower = byConfigId(towerStates_, req.args["towerId"].toInt32());
    if (!tower.isObject()) return refused();
    tower.set("magicTowerPass", false);
    tower.set("turntableIndex", 0);
    rt::Value layers = tower["magicTowerLayers"];
    for (size_t i = 0; i < layers.length(); ++i) {
      rt::Value layer = layers[i];
      layer.set("turntableIndex", 0);
      layer.set("magicTowerLayerPass", false);
    }
    towerRecord_.set("resetCount", towerRecord_["resetCount"].toInt32() + 1);
    return replyOf(rt::Value::null());
  }));
}

}  // namespace testsupport
