#include "support/FakeBattleServer.h"

#include <set>

#include "support/FakeGameServer.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {

using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

Reply refused() {
  Reply r;
  r.errorNo = FakeBattleServer::kRefused;
  return r;
}

Reply done() {
  Reply r;
  r.content = rt::Value::null();
  return r;
}

rt::Value moveCard(const std::string& id, const char* to) {
  return rt::Value::object({{"type", "moveCard"}, {"cardId", id}, {"to", to}});
}

}  // namespace

FakeBattleServer::FakeBattleServer(FakeGameServer& server) : server_(server) {
  server_.answer(1900, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    auto it = battles_.find(req.args["fightId"].toString());
    if (it == battles_.end()) return refused();
    Entry& e = it->second;
    State& s = e.state;
    rt::Value content = rt::Value::object();
    rt::Value actions = rt::Value::array();
    if (s.finished || s.turnOpen) {
      // Polled again after the end, or while the player still has to choose: nothing new.
      content.set("finish", s.finished);
    } else {
      if (s.delivered == 0 || e.battle.initEveryStretch) content.set("init", e.battle.init);
      for (const auto& id : e.pendingMoves) actions.push(moveCard(id, "fight"));
      e.pendingMoves.clear();
      const rt::Value stretch = s.delivered < e.battle.stretches.size() ? e.battle.stretches[s.delivered] : rt::Value();
      for (size_t i = 0; i < stretch.length(); ++i) actions.push(stretch[i]);
      ++s.delivered;
      s.finished = s.delivered >= e.battle.stretches.size();
      s.turnOpen = !s.finished && !s.automatic;
      content.set("finish", s.finished);
      if (s.finished) {
        rt::Value result = e.battle.result;
        if (result.isUndefined()) result = loadJsonFixture(std::to_string(e.battle.resultCode) + ".json");
        server_.push(e.battle.resultCode, result);
        ++s.resultPushes;
      }
    }
    content.set("actionList", actions);
    Reply r;
    r.content = content;
    r.delayMs = pollDelayMs_;
    return r;
  }));

  server_.answer(1901, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    auto it = battles_.find(req.args["fightId"].toString());
    if (it == battles_.end()) return refused();
    State& s = it->second.state;
    s.automatic = true;
    s.turnOpen = false;
    return done();
  }));

  server_.answer(1902, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    auto it = battles_.find(req.args["fightId"].toString());
    if (it == battles_.end() || !it->second.state.turnOpen) return refused();
    Entry& e = it->second;
    std::vector<std::string> chosen;
    rt::Value ids = req.args["handCardIds"];
    for (size_t i = 0; i < ids.length(); ++i) chosen.push_back(ids[i].toString());
    e.state.chosen.push_back(chosen);
    e.state.turnOpen = false;
    if (e.battle.playsChosenCards) e.pendingMoves = chosen;
    return done();
  }));
}

void FakeBattleServer::add(Battle battle) {
  std::string id = battle.fightId;
  battles_[id] = Entry{std::move(battle), State{}, {}};
}

const FakeBattleServer::State* FakeBattleServer::state(const std::string& fightId) const {
  auto it = battles_.find(fightId);
  return it == battles_.end() ? nullptr : &it->second.state;
}

FakeBattleServer::Battle FakeBattleServer::fromRecord(const std::string& fightId, const rt::Value& record,
                                                      int resultCode) {
  Battle b;
  b.fightId = fightId;
  b.init = record["init"];
  b.resultCode = resultCode;
  b.playsChosenCards = false;
  std::set<std::string> own;
  rt::Value cards = b.init["m1"]["cardList"];
  for (size_t i = 0; i < cards.length(); ++i) own.insert(cards[i]["id"].toString());

  rt::Value actions = record["actionList"];
  rt::Value stretch = rt::Value::array();
  bool turnTaken = false;  // this round's turn has opened already
  for (size_t i = 0; i < actions.length(); ++i) {
    rt::Value a = actions[i];
    const std::string type = a["type"].toString();
    if (type == "setRound") turnTaken = false;
    if (!turnTaken && type == "moveCard" && a["to"].toString() == "fight" && own.count(a["cardId"].toString())) {
      b.stretches.push_back(stretch);
      stretch = rt::Value::array();
      turnTaken = true;
    }
    stretch.push(a);
  }
  b.stretches.push_back(stretch);
  return b;
}

FakeBattleServer::Battle FakeBattleServer::campaign(const std::string& fightId, int resultCode) {
  return fromRecord(fightId, loadJsonFixture("battles/campaign.json"), resultCode);
}

rt::Value FakeBattleServer::turn(const std::string& heroId, int ap, const std::vector<std::string>& drawn) {
  rt::Value out = rt::Value::array(
      {rt::Value::object({{"type", "setAttribute"}, {"soldierId", heroId}, {"attribute", "ap"}, {"value", ap}})});
  for (const auto& id : drawn) out.push(moveCard(id, "hand"));
  return out;
}

void FakeBattleServer::failPolls(int errorNo, int times) { server_.fail(1900, errorNo, times); }

void FakeBattleServer::refuseAuto(int errorNo) { server_.fail(1901, errorNo, 1); }

}  // namespace testsupport
