// Strengthening in the fixture world: 204 and 302 consume the materials they name and raise the main item
// one level (up to its highest), which the next 201 and 301 report.
#include <fstream>
#include <sstream>

#include "runtime/core/Json.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {

using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

/// What the world answers a strengthen that names an item the player does not own, or no material.
constexpr int kNotOwned = 1;

rt::Value listFixture(const std::string& folder, const std::string& name) {
  std::ifstream in(folder.empty() ? fixturePath(name) : folder + "/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  auto v = ss.str().empty() ? std::nullopt : rt::parseJson(ss.str(), name);
  return v && v->isArray() ? *v : rt::Value::array();
}

/// The highest level of a configuration id: the length of its maxExps less one.
int32_t topLevel(const rt::Value& configs, int32_t configId) {
  for (size_t i = 0; i < configs.length(); ++i)
    if (configs[i]["configId"].toInt32() == configId) {
      const rt::Value& exps = configs[i]["maxExps"];
      return exps.isArray() && exps.length() > 0 ? static_cast<int32_t>(exps.length()) - 1 : 0;
    }
  return 0;
}

}  // namespace

void FixtureWorld::answerStrength(const std::string& folder) {
  ownedCards_ = listFixture(folder, "201.json");
  ownedRunes_ = listFixture(folder, "301.json");
  cardConfigs_ = listFixture(folder, "200.json");
  runeConfigs_ = listFixture(folder, "300.json");
  sellRules_ = listFixture(folder, "202.json");
  auto strengthen = [folder](rt::Value& owned, const char* configName) {
    rt::Value configs = listFixture(folder, configName);
    return FakeGameServer::Responder([&owned, configs](const Request& req) -> std::optional<Reply> {
      const int32_t aim = req.args["aimId"].toInt32();
      const rt::Value& ids = req.args["ids"];
      const int main = indexOfId(owned, aim);
      if (main < 0 || !ids.isArray() || ids.length() == 0) return replyOf(rt::Value::null(), kNotOwned);
      for (size_t i = 0; i < ids.length(); ++i)
        if (ids[i].toInt32() == aim || indexOfId(owned, ids[i].toInt32()) < 0) return replyOf(rt::Value::null(), kNotOwned);
      rt::Value item = owned[static_cast<size_t>(main)];
      const int32_t top = topLevel(configs, item["configId"].toInt32());
      const int32_t level = item["level"].toInt32();
      if (level < top) {
        item.set("level", level + 1);
        item.set("experience", 0);
        rt::Value force = item["fightForce"];
        if (force.isObject()) {
          force.set("at", force["at"].toInt32() + 20);
          force.set("hp", force["hp"].toInt32() + 50);
        }
      }
      owned = withoutIds(owned, ids);
      return replyOf(rt::Value::null());
    });
  };
  // Every configuration ever owned: the fixture's set and what the player holds.
  auto everOwned = [folder](std::set<int32_t>& set, const char* name, const rt::Value& owned) {
    const rt::Value fixed = listFixture(folder, name);
    for (size_t i = 0; i < fixed.length(); ++i) set.insert(fixed[i].toInt32());
    for (size_t i = 0; i < owned.length(); ++i) set.insert(owned[i]["configId"].toInt32());
    return FakeGameServer::Responder([&set](const Request&) -> std::optional<Reply> {
      rt::Value ids = rt::Value::array();
      for (int32_t id : set) ids.push(id);
      return replyOf(ids);
    });
  };
  server.answer(230, everOwned(everOwnedCards_, "230.json", ownedCards_));
  server.answer(310, everOwned(everOwnedRunes_, "310.json", ownedRunes_));
  server.answer(204, strengthen(ownedCards_, "200.json"));
  server.answer(302, strengthen(ownedRunes_, "300.json"));
  server.answer(201, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(ownedCards_));
  }));
  server.answer(301, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(ownedRunes_));
  }));
}

}  // namespace testsupport
