/*
 * Plays scripted battles over a fake game server. A battle is a list of stretches of actions, and
 * its state says how many were handed out and whether the player's turn is open. A 1900 poll hands
 * out the next stretch and, unless it is the last or the battle is automatic, opens a turn;
 * further polls then bring nothing new until 1902 names the chosen cards or 1901 switches to
 * automatic. The last stretch pushes the result. The other functions build battles, from a
 * recording or by hand, to be passed to add.
 */
#include "support/FakeBattleServer.h"

#include <set>
#include <string_view>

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

// Filler: the enemy hero's action points set at once, every fourth action a hit on his life that plays for a
// moment, so a stretch runs quickly and still shows something.
void fillStretch(rt::Value& stretch, int actions, int& life) {
  // The caller owns the life so that it runs on from one stretch to the next. Six actions hold one
  // hit, at i = 3, taking 9000 to 8960; the others set action points from 0 to 6.
  for (int i = 0; i < actions; ++i) {
    if (i % 4 == 3) {
      life -= 40;
      stretch.push(rt::Value::object({{"type", "setAttribute"}, {"soldierId", "hero2"}, {"attribute", "hp"},
                                      {"value", life}}));
    } else {
      stretch.push(rt::Value::object({{"type", "setAttribute"}, {"soldierId", "hero2"}, {"attribute", "ap"},
                                      {"value", i % 7}}));
    }
  }
}

rt::Value battleHero(const char* id, const char* name, int hp) {
  // Heads of the fixture's model rows: the second camp's hero ("hero2", "h2") has the other one.
  const std::string_view ids(id);
  const int model = !ids.empty() && ids.back() == '2' ? 102 : 101;
  return rt::Value::object({{"id", id}, {"hp", hp}, {"maxHp", hp}, {"level", 1}, {"name", name}, {"modelId", model}});
}

rt::Value ownCard(const std::string& id, int configId) {
  return rt::Value::object({{"id", id}, {"hp", 300}, {"maxHp", 300}, {"level", 1}, {"at", 100}, {"configId", configId}});
}

// The player's camp is m1 and the enemy's m2. The enemy holds no cards, so the scripts act on him
// only through his attributes.
rt::Value battleInit(const rt::Value& own, const char* enemy, int enemyHp) {
  return rt::Value::object(
      {{"m1", rt::Value::object({{"hero", battleHero("hero1", "刘备", 3000)}, {"cardList", own},
                                 {"runeList", rt::Value::array()}, {"beauty", rt::Value::object()}})},
       {"m2", rt::Value::object({{"hero", battleHero("hero2", enemy, enemyHp)}, {"cardList", rt::Value::array()},
                                 {"runeList", rt::Value::array()}, {"beauty", rt::Value::object()}})}});
}

}  // namespace

// The handlers look a battle up by fightId when a request comes in, so battles may be added after
// this. They hold a pointer to this object, which must be alive whenever the server answers.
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
      // The set-up goes out with the first stretch only, unless the battle asks for it every time.
      if (s.delivered == 0 || e.battle.initEveryStretch) content.set("init", e.battle.init);
      // Cards chosen through 1902 reach the field ahead of the next stretch, so its tidy action
      // comes after them. Clearing the list keeps them from being played again.
      for (const auto& id : e.pendingMoves) actions.push(moveCard(id, "fight"));
      e.pendingMoves.clear();
      const rt::Value stretch = s.delivered < e.battle.stretches.size() ? e.battle.stretches[s.delivered] : rt::Value();
      for (size_t i = 0; i < stretch.length(); ++i) actions.push(stretch[i]);
      // With five stretches, polls one to four each leave a turn open and the fifth finishes.
      // Delivered is raised first so that the last stretch is seen as the last; a battle without
      // stretches finishes on its first poll.
      ++s.delivered;
      s.finished = s.delivered >= e.battle.stretches.size();
      s.turnOpen = !s.finished && !s.automatic;
      content.set("finish", s.finished);
      if (s.finished) {
        // The order matters: beforeResult runs before the result is read, the fixture named after
        // the result code fills in when none was set, and the server's hook gets the result last
        // before the push. Later polls take the branch above, so the result goes out once.
        if (e.battle.beforeResult) e.battle.beforeResult();
        rt::Value result = e.battle.result;
        if (result.isUndefined()) result = loadJsonFixture(std::to_string(e.battle.resultCode) + ".json");
        if (server_.battleResultHook()) server_.battleResultHook()(result);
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
    // Closing the open turn lets the next poll deliver at once, and the flag keeps later stretches
    // from opening another.
    s.automatic = true;
    s.turnOpen = false;
    return done();
  }));

  server_.answer(1902, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    auto it = battles_.find(req.args["fightId"].toString());
    // Cards are taken only while a turn is open, so a second choice for the same turn is refused.
    if (it == battles_.end() || !it->second.state.turnOpen) return refused();
    Entry& e = it->second;
    std::vector<std::string> chosen;
    rt::Value ids = req.args["handCardIds"];
    for (size_t i = 0; i < ids.length(); ++i) chosen.push_back(ids[i].toString());
    // The choice is recorded even when the battle does not play it, so a test can still read what
    // was sent.
    e.state.chosen.push_back(chosen);
    e.state.turnOpen = false;
    if (e.battle.playsChosenCards) e.pendingMoves = chosen;
    return done();
  }));
}

void FakeBattleServer::add(Battle battle) {
  // The id is copied out first because the battle is moved in the next statement. Adding an id
  // again replaces the battle and starts its state afresh.
  std::string id = battle.fightId;
  battles_[id] = Entry{std::move(battle), State{}, {}};
}

const FakeBattleServer::State* FakeBattleServer::state(const std::string& fightId) const {
  auto it = battles_.find(fightId);
  return it == battles_.end() ? nullptr : &it->second.state;
}

// Cuts a recorded action list where the player would have chosen: before the first of his own
// cards to enter the field in a round. For round 1, card a, card b, round 2, card c the stretches
// are [round 1], [a, b, round 2] and [c].
FakeBattleServer::Battle FakeBattleServer::fromRecord(const std::string& fightId, const rt::Value& record,
                                                      int resultCode) {
  Battle b;
  b.fightId = fightId;
  b.init = record["init"];
  b.resultCode = resultCode;
  // The recorded moves are already in the stretches; playing the chosen cards as well would put
  // cards on the field twice.
  b.playsChosenCards = false;
  // The ids of the player's cards tell his moves to the field from the enemy's, which must not cut
  // a stretch.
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
  // What follows the last cut is added even if there was no cut, so there is at least one stretch
  // and the battle can finish.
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

const std::vector<std::pair<std::string, int>>& FakeBattleServer::prologueCards() {
  // The fixed first turn's three, then the player's: slot order of each turn as the tutorial points at them.
  static const std::vector<std::pair<std::string, int>> cards = {
      {"hero1_card_0", 1001}, {"hero1_card_1", 1002}, {"hero1_card_2", 1004}, {"hero1_card_3", 1010},
      {"hero1_card_4", 1011}, {"hero1_card_5", 1009}, {"hero1_card_6", 1012}, {"hero1_card_7", 1013},
      {"hero1_card_8", 1014}};
  return cards;
}

FakeBattleServer::Battle FakeBattleServer::prologue(const std::string& fightId) {
  Battle b;
  b.fightId = fightId;
  rt::Value own = rt::Value::array();
  for (const auto& [id, configId] : prologueCards()) own.push(ownCard(id, configId));
  b.init = battleInit(own, "吕布", 9000);
  int life = 9000;
  // The five stretches share one life: 1 + 27 + 16 + 21 + 7 = 72 hits of 40 bring the enemy from
  // 9000 to 6120, so he never dies by the script.
  auto fill = [&life](rt::Value& stretch, int actions) { fillStretch(stretch, actions, life); };
  // Takes n cards from the fixed list; the calls below use 0-2, 3-5, 6-7 and 8, which deals each
  // of the nine once. from + n must stay within the list.
  auto cardsOf = [](size_t from, size_t n) {
    std::vector<std::string> ids;
    for (size_t i = from; i < from + n; ++i) ids.push_back(prologueCards()[i].first);
    return ids;
  };
  // Adds the actions one by one, so the stretch stays a flat list instead of holding a list
  // inside.
  auto then = [](rt::Value& stretch, const rt::Value& more) {
    for (size_t i = 0; i < more.length(); ++i) stretch.push(more[i]);
  };
  // A: to the fixed first turn (the counting may not have started yet).
  rt::Value a = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 1}})});
  for (const auto& [id, configId] : prologueCards()) a.push(moveCard(id, "heap"));
  fill(a, 6);
  then(a, turn("hero1", 10, cardsOf(0, 3)));
  // Each later stretch lays the rows out again once the cards played have gone to the field, as a server does.
  const rt::Value tidy = rt::Value::object({{"type", "tidy"}});
  // B: counts 110, 37 and 59, then the battle runs on to the player's first turn with three cards.
  rt::Value s1 = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 2}}), tidy});
  fill(s1, 110);
  then(s1, turn("hero1", 10, cardsOf(3, 3)));
  // C: counts 56 and 35, then two cards.
  rt::Value s2 = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 3}}), tidy});
  fill(s2, 64);
  then(s2, turn("hero1", 10, cardsOf(6, 2)));
  // D: count 138, then one card.
  rt::Value s3 = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 4}}), tidy});
  fill(s3, 84);
  then(s3, turn("hero1", 10, cardsOf(8, 1)));
  // E: count 10, where the closing text ends the battle.
  rt::Value s4 = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", 5}})});
  fill(s4, 30);
  // The last stretch deals no cards, because delivering it finishes the battle and no turn opens
  // after it.
  b.stretches = {a, s1, s2, s3, s4};
  return b;
}

// Builds a battle from a number of filler actions and the cards drawn for each stretch. Three
// entries give two turns, one after each of the first two stretches.
FakeBattleServer::Battle FakeBattleServer::paced(const std::string& fightId, const std::vector<Pace>& stretches,
                                                 int resultCode) {
  Battle b;
  b.fightId = fightId;
  b.resultCode = resultCode;
  rt::Value own = rt::Value::array();
  // The set-up must list the cards of all stretches from the start, since later actions name them
  // only by id.
  for (const auto& pace : stretches)
    for (const auto& [id, configId] : pace.drawn) own.push(ownCard(id, configId));
  b.init = battleInit(own, "黄巾贼", 2000);
  int life = 2000;
  for (size_t i = 0; i < stretches.size(); ++i) {
    rt::Value stretch = rt::Value::array({rt::Value::object({{"type", "setRound"}, {"round", int(i) + 1}})});
    if (i == 0)
      for (size_t k = 0; k < own.length(); ++k) stretch.push(moveCard(own[k]["id"].toString(), "heap"));
    else
      stretch.push(rt::Value::object({{"type", "tidy"}}));
    fillStretch(stretch, stretches[i].actions, life);
    // A deal only makes sense before an open turn, so cards named in the last entry stay in the
    // heap.
    if (i + 1 < stretches.size()) {
      std::vector<std::string> ids;
      for (const auto& card : stretches[i].drawn) ids.push_back(card.first);
      const rt::Value deal = turn("hero1", 10, ids);
      for (size_t k = 0; k < deal.length(); ++k) stretch.push(deal[k]);
    }
    b.stretches.push_back(stretch);
  }
  return b;
}

// No fightId goes with the failure: it is set for the request number, so it is not tied to one
// battle.
void FakeBattleServer::failPolls(int errorNo, int times) { server_.fail(1900, errorNo, times); }

void FakeBattleServer::refuseAuto(int errorNo) { server_.fail(1901, errorNo, 1); }

}  // namespace testsupport
