// The territory war on the fake server: the states of 3001 follow the server clock (bids until noon, then
// waiting, the battlefield open from its minute, the battle after the preparation, the occupation after it),
// 3002 adds the corps' bid, 3003 and 3004 give the two camps and then move members with -3020, and every
// battle that starts pushes its record as -3021.
#include <algorithm>
#include <map>

#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

// Server times are in seconds, and a day is taken as the remainder by this, without any time zone
// shift.
constexpr int32_t kDay = 86400;
constexpr int32_t kNoon = 12 * 3600;
constexpr int kNotTakingBids = 3002;
constexpr int kBelowMinimum = 3004;
constexpr int kAlreadyBidding = 3005;

/// The two bids with the greatest amounts, the earlier first on a tie.
std::vector<rt::Value> topTwo(const rt::Value& bids) {
  std::vector<rt::Value> rows;
  for (size_t i = 0; i < bids.length(); ++i) rows.push_back(bids[i]);
  // The stable sort keeps bids of equal amount in the order they were made, which is what lets the
  // earlier one win a tie.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const rt::Value& a, const rt::Value& b) { return a["bidAmount"].toNumber() > b["bidAmount"].toNumber(); });
  // Fewer than two bids give a shorter list, so callers must check the size before using the
  // second.
  if (rows.size() > 2) rows.resize(2);
  return rows;
}

}  // namespace

void FixtureWorld::setServerTime(int32_t seconds) {
  // The clock is set by giving it a new start and stamping the loop time, after which robberNow()
  // runs on from there. The territory and the robbers share this clock; serverNow() has a separate
  // one. A loop must be current.
  robberClock_ = seconds;
  robberClockAt_ = rt::Loop::current().now();
}

int32_t FixtureWorld::territoryState(int32_t configId, int32_t now) const {
  // A state fixed for the territory overrides the clock entirely.
  if (auto fixed = territoryFixed_.find(configId); fixed != territoryFixed_.end()) return fixed->second;
  // The second remainder keeps the time of day in range for negative times too: -1 becomes 86399.
  const int32_t t = ((now % kDay) + kDay) % kDay;
  auto it = territoryOpen_.find(configId);
  // Opening times are minutes of the day. A territory missing from the schedule counts as opening
  // at 0, so after noon it is never waiting in state 4.
  const int32_t open = (it == territoryOpen_.end() ? 0 : it->second) * 60;
  const int32_t fight = open + territoryGlobal_["prepareFightDuration"].toInt32();
  const int32_t occupied = fight + kTerritoryFightSeconds;
  // The tests run in time order, each relying on the earlier ones having failed. With an opening
  // minute of 780 and a preparation of 300 seconds, the state is 3 before 43200, 4 until 46800, 5
  // until 47100, then 6 for the fight, 7 for the occupation and 2 for the rest of the day.
  if (t < kNoon) return 3;
  if (t < open) return 4;
  if (t < fight) return 5;
  if (t < occupied) return 6;
  if (t < occupied + territoryGlobal_["captureTerritoryDuration"].toInt32()) return 7;
  return 2;
}

rt::Value FixtureWorld::territoryCamps(int32_t configId) const {
  rt::Value camps = rt::Value::array();
  // The camps are the two leading bidders at the moment of the call, so a lone bidder gives one
  // camp and no bids give none.
  const auto top = topTwo(territoryBids_[std::to_string(configId)]);
  for (size_t i = 0; i < top.size(); ++i) {
    // Each camp's members are those of the record's camp at the same place.
    rt::Value members = copyOf(territoryRecord_["init"]["corps"][i]["joinBattleRoleSet"]);
    rt::Value shown = rt::Value::array();
    // Members are cut down to the two fields the reply carries.
    for (size_t k = 0; k < members.length(); ++k)
      shown.push(rt::Value::object({{"name", members[k]["name"]}, {"militaryRankType", members[k]["militaryRankType"]}}));
    camps.push(rt::Value::object({{"corpsName", top[i]["corpsName"]}, {"joinBattleRoleSet", shown}}));
  }
  return camps;
}

rt::Value FixtureWorld::territoryInfo() {
  const int32_t now = robberNow();
  // Midnight of the current server day, from which today's opening and start times are counted.
  const int32_t dayStart = now - ((now % kDay) + kDay) % kDay;
  // Territories are grouped by opening minute, and the ordered map makes the schedule come out
  // from the earliest to the latest.
  std::map<int32_t, rt::Value> byMinute;
  rt::Value states = rt::Value::array();
  for (size_t i = 0; i < territoryConfig_.length(); ++i) {
    const int32_t id = territoryConfig_[i]["configId"].toInt32();
    const int32_t minute = territoryOpen_.count(id) ? territoryOpen_.at(id) : 0;
    // Only scheduled territories enter the groups; the others still get a state row, with minute
    // 0.
    if (territoryOpen_.count(id)) {
      if (!byMinute.count(minute)) byMinute[minute] = rt::Value::array();
      byMinute[minute].push(id);
    }
    const int32_t state = territoryState(id, now);
    rt::Value row = rt::Value::object({{"configId", id}, {"state", state},
                                       {"territoryBidUnitList", copyOf(territoryBids_[std::to_string(id)])}});
    if (state == 7) {
      // The top bidder won; with no bids, the holder the fixture names.
      const auto top = topTwo(territoryBids_[std::to_string(id)]);
      const rt::Value held = territoryHolders_[std::to_string(id)];
      // With neither a bid nor a holder, the winner is reported as an empty name and emblem 0.
      rt::Value name(""), emblem(0);
      if (!top.empty()) {
        name = top[0]["corpsName"];
        emblem = top[0]["corpsEmblemModelId"];
      } else if (held.isObject()) {
        name = held["winCorpsName"];
        emblem = held["winCorpsEmblemModelId"];
      }
      row.set("winCorpsName", name);
      row.set("winCorpsEmblemModelId", emblem);
      // A territory held in this state has no real battle behind it, so its occupation is given as
      // begun a minute ago. Otherwise it began when today's fight ended: opening, plus
      // preparation, plus the fight itself.
      row.set("beginCaptureTime", territoryFixed_.count(id) ? now - 60
                                                            : dayStart + minute * 60 +
                                                                  territoryGlobal_["prepareFightDuration"].toInt32() +
                                                                  kTerritoryFightSeconds);
    }
    // A battle yet to start today pushes its record when it starts (one held waiting or ready too, when its
    // battlefield has an opening time).
    if (state <= 5 && state >= 4 && (!territoryFixed_.count(id) || territoryOpen_.count(id)))
      scheduleTerritoryBattle(id, dayStart + minute * 60 + territoryGlobal_["prepareFightDuration"].toInt32());
    states.push(row);
  }
  rt::Value schedule = rt::Value::array();
  // Scheduling happens while 3001 is being answered, so a battle's record is pushed only if the
  // states were asked for between noon and its start.
  for (const auto& [minute, ids] : byMinute)
    schedule.push(rt::Value::object({{"battlefieldOpenTime", minute}, {"territory", ids}}));
  return rt::Value::object({{"allocateTerritorySet", schedule}, {"territorySet", states}});
}

void FixtureWorld::scheduleTerritoryBattle(int32_t configId, int32_t startsAt) {
  // 3001 may be asked many times before a battle, and each asks for the same one again. The pair
  // of territory and start time is remembered, so one battle gets one timer while the next day's
  // gets its own.
  if (!territoryBattles_.insert({configId, startsAt}).second) return;
  // A start already past runs with no delay. The wait is worked out here once, so moving the clock
  // later with setServerTime() doesn't shift a timer already set.
  const double ms = std::max(0, startsAt - robberNow()) * 1000.0;
  // The timer may fire after the world is gone. The expired token then stops it before it touches
  // any member.
  std::weak_ptr<int> alive = territoryAlive_;
  rt::Loop::current().setTimeout(ms, [this, alive, configId] {
    if (alive.expired()) return;
    // Bids are read when the battle starts, not when it was scheduled, and without two corps there
    // is no battle to push.
    const auto top = topTwo(territoryBids_[std::to_string(configId)]);
    if (top.size() < 2) return;
    // The record is copied first because the corps' names and ids are written into it; the
    // fixture's own record must stay as it is for other battles.
    rt::Value record = copyOf(territoryRecord_);
    for (size_t i = 0; i < 2; ++i) {
      record["init"]["corps"][i].set("corpsId", top[i]["corpsId"]);
      record["init"]["corps"][i].set("corpsName", top[i]["corpsName"]);
    }
    // The higher bidder wins, which matches the holder that territoryInfo() names during the
    // occupation.
    record.set("winCorpsId", top[0]["corpsId"]);
    server.push(-3021, record);
  });
}

void FixtureWorld::answerTerritory(const std::string& folder) {
  territoryConfig_ = fixture(folder, "3000.json");
  territoryGlobal_ = fixture(folder, "3010.json");
  territoryRecord_ = fixture(folder, "-3021.json");
  const rt::Value info = fixture(folder, "3001.json");
  // Without the configuration, the global settings or the states, none of the territory requests
  // is registered here.
  if (!territoryConfig_.isArray() || !territoryGlobal_.isObject() || !info.isObject()) return;
  territoryBids_ = rt::Value::object();
  // Every configured territory starts with an empty list, so the bid and state code can look one
  // up by id without checking for it.
  for (size_t i = 0; i < territoryConfig_.length(); ++i)
    territoryBids_.set(std::to_string(territoryConfig_[i]["configId"].toInt32()), rt::Value::array());
  const rt::Value rows = info["territorySet"];
  territoryHolders_ = rt::Value::object();
  for (size_t i = 0; i < rows.length(); ++i) {
    const std::string id = std::to_string(rows[i]["configId"].toInt32());
    // The fixture's bids are copied because 3002 adds to these lists.
    if (rows[i]["territoryBidUnitList"].isArray()) territoryBids_.set(id, copyOf(rows[i]["territoryBidUnitList"]));
    // The fixture's winner is kept apart from the bids, as it counts only for a territory without
    // any.
    if (rows[i].has("winCorpsName"))
      territoryHolders_.set(id, rt::Value::object({{"winCorpsName", rows[i]["winCorpsName"]},
                                                   {"winCorpsEmblemModelId", rows[i]["winCorpsEmblemModelId"]}}));
  }
  const rt::Value schedule = info["allocateTerritorySet"];
  for (size_t i = 0; i < schedule.length(); ++i)
    for (size_t k = 0; k < schedule[i]["territory"].length(); ++k)
      territoryOpen_[schedule[i]["territory"][k].toInt32()] = schedule[i]["battlefieldOpenTime"].toInt32();

  server.answer(3001, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(territoryInfo());
  }));
  server.answer(3002, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const int32_t id = req.args["id"].toInt32();
    const rt::Value config = byConfigId(territoryConfig_, id);
    const std::string key = std::to_string(id);
    // The checks go from the territory to the amount to the corps, and the first that fails
    // decides the error. The territory must exist and be in the bidding state.
    if (!config.isObject() || territoryState(id, robberNow()) != 3) return replyOf(rt::Value::null(), kNotTakingBids);
    const double amount = rt::stringToNumber(req.args["amount"].toString());
    // A bid of exactly the minimum is accepted.
    if (amount < config["bidConsumes"][0]["amount"].toNumber()) return replyOf(rt::Value::null(), kBelowMinimum);
    const int32_t corpsId = corps["corpsId"].toInt32();
    // A corps may bid on one territory at a time, so the lists of all territories are searched,
    // not just this one's. A bid can't be raised either, since the corps' own earlier bid is found
    // too.
    for (size_t i = 0; i < territoryConfig_.length(); ++i) {
      const rt::Value bids = territoryBids_[std::to_string(territoryConfig_[i]["configId"].toInt32())];
      for (size_t k = 0; k < bids.length(); ++k)
        if (bids[k]["corpsId"].toInt32() == corpsId) return replyOf(rt::Value::null(), kAlreadyBidding);
    }
    // The new bid goes to the end of the list, behind any equal one, and so loses a tie.
    territoryBids_[key].push(rt::Value::object({{"corpsId", corpsId},
                                                {"corpsName", corpsDetail["name"]},
                                                {"bidAmount", amount},
                                                {"corpsEmblemModelId", corpsDetail["emblemModelId"]},
                                                {"memberCount", corpsDetail["memberCount"]},
                                                {"maxMemberCount", corpsDetail["maxMemberCount"]},
                                                {"leaderRoleName", corpsDetail["leaderRoleName"]}}));
    return replyOf(rt::Value::null());
  }));
  // Joining and watching give the camps; a few seconds later one member comes and one goes.
  auto campsReply = [this](const Request& req) -> std::optional<Reply> {
    // The moves are only pushed and never stored, so asking again gives the record's members
    // unchanged and starts a new pair of timers.
    rt::Value camps = territoryCamps(req.args["id"].toInt32());
    if (camps.length() == 2) {
      std::weak_ptr<int> alive = territoryAlive_;
      const rt::Value first = camps[0]["corpsName"], second = camps[1]["corpsName"];
      // The one who leaves is the last member shown in the second camp, so the client can find the
      // name in the reply it just got; the newcomer joins the first camp.
      const rt::Value leaving = camps[1]["joinBattleRoleSet"][camps[1]["joinBattleRoleSet"].length() - 1];
      rt::Loop::current().setTimeout(2000, [this, alive, first] {
        if (!alive.expired())
          server.push(-3020, rt::Value::object({{"type", "add"}, {"corpsName", first}, {"name", "马超"},
                                                {"militaryRankType", 1}}));
      });
      rt::Loop::current().setTimeout(4000, [this, alive, second, leaving] {
        if (!alive.expired())
          server.push(-3020, rt::Value::object({{"type", "leave"}, {"corpsName", second}, {"name", leaving["name"]},
                                                {"militaryRankType", leaving["militaryRankType"]}}));
      });
    }
    return replyOf(rt::Value::object({{"corps", camps}}));
  };
  server.answer(3003, FakeGameServer::Responder(campsReply));
  server.answer(3004, FakeGameServer::Responder(campsReply));
  server.answer(3005, replyOf(rt::Value::null()));
}

}  // namespace testsupport
