// Cultivation, evolution and refresh, selling and the fragments in the fixture world. 240 rolls the set
// deltas for a pill, 241 writes the card's last roll into its record; 211 and 221 consume the material; 203
// and 303 take what they sell and credit its price; 201 with ids gives only those cards, as the real server does.
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"

namespace testsupport {

namespace {

using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

/// What the world answers a request naming an item the player does not own, or a roll that is not there.
constexpr int kRefused = 1;
constexpr int kNoPills = 504;
constexpr int32_t kPillTerm = 5, kGoldTerm = 1;

/// Takes the items of the ids from the owned ones; false, and nothing taken, when an id is not owned.
bool removeAll(rt::Value& owned, const rt::Value& ids) {
  if (!ids.isArray() || ids.length() == 0) return false;
  for (size_t k = 0; k < ids.length(); ++k)
    if (indexOfId(owned, ids[k].toInt32()) < 0) return false;
  owned = withoutIds(owned, ids);
  return true;
}

}  // namespace

void FixtureWorld::answerEvo(const std::string& folder) {
  cultivateRoll_ = rt::Value::object({{"atDelta", 12}, {"hpDelta", -5}});
  fragments_ = fixture(folder, "3301.json");
  server.answer(201, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const rt::Value& ids = req.args["ids"];
    if (!ids.isArray()) return replyOf(copyOf(ownedCards_));
    rt::Value some = rt::Value::array();
    for (size_t k = 0; k < ids.length(); ++k)
      if (int i = indexOfId(ownedCards_, ids[k].toInt32()); i >= 0) some.push(ownedCards_[static_cast<size_t>(i)]);
    return replyOf(copyOf(some));
  }));
  server.answer(240, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const int32_t id = req.args["id"].toInt32();
    if (indexOfId(ownedCards_, id) < 0) return replyOf(rt::Value::null(), kRefused);
    if (currency(kPillTerm) <= 0) return replyOf(rt::Value::null(), kNoPills);
    addCurrency(kPillTerm, -1);
    pendingRolls_[id] = copyOf(cultivateRoll_);
    return replyOf(copyOf(cultivateRoll_));
  }));
  server.answer(241, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const int32_t id = req.args["id"].toInt32();
    const int i = indexOfId(ownedCards_, id);
    auto roll = pendingRolls_.find(id);
    if (i < 0 || roll == pendingRolls_.end()) return replyOf(rt::Value::null(), kRefused);
    rt::Value force = ownedCards_[static_cast<size_t>(i)]["fightForce"];
    force.set("at", force["at"].toInt32() + roll->second["atDelta"].toInt32());
    force.set("hp", force["hp"].toInt32() + roll->second["hpDelta"].toInt32());
    pendingRolls_.erase(roll);
    return replyOf(rt::Value::null());
  }));
  // Evolve and refresh: the material goes, another card of the aim's configuration; the reply is its errno.
  auto consume = [this](const rt::Value& stuff, int32_t aim) -> std::optional<Reply> {
    const int a = indexOfId(ownedCards_, aim);
    if (a < 0 || !stuff.isArray() || stuff.length() != 1 || stuff[0].toInt32() == aim) return replyOf(rt::Value::null(), kRefused);
    const int m = indexOfId(ownedCards_, stuff[0].toInt32());
    if (m < 0 || ownedCards_[static_cast<size_t>(m)]["configId"].toInt32() !=
                     ownedCards_[static_cast<size_t>(a)]["configId"].toInt32())
      return replyOf(rt::Value::null(), kRefused);
    removeAll(ownedCards_, stuff);
    return replyOf(rt::Value::null());
  };
  server.answer(211, FakeGameServer::Responder([consume](const Request& req) {
    rt::Value stuff = rt::Value::array();
    stuff.push(req.args["stuffId"]);
    return consume(stuff, req.args["aimId"].toInt32());
  }));
  server.answer(221, FakeGameServer::Responder([consume](const Request& req) {
    return consume(req.args["stuffIds"], req.args["aimId"].toInt32());
  }));
  // Each item sold pays its price by the configuration: its whole experience (that of the levels reached
  // included) times the ratio of its stars, plus the row's base price.
  auto sell = [this](rt::Value& owned, int32_t spriteType, rt::Value FixtureWorld::*configs) {
    return FakeGameServer::Responder([this, &owned, spriteType, configs](const Request& req) -> std::optional<Reply> {
      const rt::Value& ids = req.args["ids"];
      rt::Value ratio;
      for (size_t i = 0; i < sellRules_.length(); ++i)
        if (sellRules_[i]["spriteType"].toInt32() == spriteType) ratio = sellRules_[i]["sellingPriceRatioPerStar"];
      int32_t gold = 0;
      for (size_t k = 0; k < ids.length(); ++k) {
        const int i = indexOfId(owned, ids[k].toInt32());
        if (i < 0) continue;
        const rt::Value item = owned[static_cast<size_t>(i)];
        const rt::Value row = byConfigId(this->*configs, item["configId"].toInt32());
        int32_t experience = item["experience"].toInt32();
        if (row.isUndefined()) {
          gold += experience;
          continue;
        }
        for (size_t l = 0; l < row["maxExps"].length() && static_cast<int32_t>(l) <= item["level"].toInt32(); ++l)
          experience += row["maxExps"][l].toInt32();
        const int32_t bits = row["starLevelType"].toInt32();
        const size_t stars = bits == 16 ? 5 : bits == 8 ? 4 : bits == 4 ? 3 : bits == 2 ? 2 : bits == 1 ? 1 : 0;
        const rt::Value r = ratio[stars];
        gold += static_cast<int32_t>(experience * (r.isNumber() ? r.toNumber() : 0)) + row["basePrice"].toInt32();
      }
      if (!removeAll(owned, ids)) return replyOf(rt::Value::null(), kRefused);
      addCurrency(kGoldTerm, gold);
      return replyOf(rt::Value::null());
    });
  };
  server.answer(203, sell(ownedCards_, 1, &FixtureWorld::cardConfigs_));
  server.answer(303, sell(ownedRunes_, 2, &FixtureWorld::runeConfigs_));
  server.answer(3301, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(fragments_));
  }));
}

}  // namespace testsupport
