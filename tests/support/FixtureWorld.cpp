/*
 * Registers handlers by request code on the fake server, which answer from fixture content and
 * from state that earlier requests changed. The constructor loads the fixtures, adds the login,
 * record, chat and hero handlers, then calls the answer methods, which do the same for mail,
 * friends, corps and the other areas. A request finds its player through its connection: 11 stores
 * the account name, and roles, records and write counts are kept under it. Mail, friends, corps
 * and stamina are held once per world, whichever account asks. Handlers capture this and read
 * members when a request arrives, so a test's change to that state shows in later replies.
 */
#include "support/FixtureWorld.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/GameCommand.h"
#include "runtime/core/Json.h"
#include "support/FakeBattleServer.h"
#include "support/FixtureReplies.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

/// The text of a fixture of the folder (the shared fixtures when empty), "" when there is none.
std::string fixtureText(const std::string& folder, const std::string& name) {
  // A file that cannot be opened puts no characters into the stream, so a missing file and an
  // empty one both come back as "" and callers need only the one test.
  std::ifstream in(folder.empty() ? fixturePath(name) : (std::filesystem::path(folder) / name).string());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// A fresh copy of a fixture's content on every call, so a reply changed for one player never leaks.
rt::Value parsed(const std::string& text) {
  // Gives null for empty or malformed text, where fixtureContent gives undefined; callers that
  // need a certain shape check isObject or isArray afterwards.
  if (text.empty()) return rt::Value::null();
  auto v = rt::parseJson(text, "fixture");
  return v ? *v : rt::Value::null();
}

// The content of a fixture file of the folder (a whole-reply file gives its content); undefined when none.
rt::Value fixtureContent(const std::string& folder, const std::string& name) {
  const std::string text = fixtureText(folder, name);
  if (text.empty()) return rt::Value();
  auto v = rt::parseJson(text, name);
  // A file that does not parse counts as absent, so the handlers that depend on it are left out or
  // start from empty state.
  if (!v) return rt::Value();
  // An object with an errno key is taken for a whole reply: {"errno": 0, "content": [1, 2]} gives
  // [1, 2], and the errno itself is dropped. Anything else is returned as it stands.
  return v->isObject() && v->has("errno") ? (*v)["content"] : *v;
}

/// The achievement that counts friends.
constexpr int32_t kFriendsAchievement = 5;

// For answers that succeed: errorNo keeps the default of Reply. Refusals go through replyOf, which
// sets it.
Reply content(rt::Value v) {
  Reply r;
  r.content = std::move(v);
  return r;
}
}  // namespace

FixtureWorld::FixtureWorld(FakeGameServer& server_, const std::string& folder) : server(server_) {
  // The fixtures go in first, and the handlers below are then laid over them for the codes whose
  // answer depends on state or on the request.
  server.loadFixtures(folder);
  server.answer(4201, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // The battle is added before its id goes out, so the server's battles know the id by the time
    // the client can use it.
    server.battles().add(FakeBattleServer::prologue(prologueFightId()));
    return content(rt::Value(prologueFightId()));
  }));
  server.answer(11, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    // Every handler that calls account(req) relies on this entry. Before a connection has sent 11
    // its account is "", which still gets a default role from roles().
    accounts[req.connection] = req.args["name"].toString();
    return content(rt::Value::null());
  }));
  server.answer(12, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    return content(roles(account(req)));
  }));
  server.answer(13, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    // This is a handle on the stored list, not a copy, so the push below changes roleLists and the
    // next 12 includes the new role. The id follows the length: an account with just its default
    // role 1000 gets 1001.
    rt::Value list = roles(account(req));
    rt::Value role = rt::Value::object({{"roleId", int(1000 + list.length())},
                                        {"name", req.args["roleName"]},
                                        {"sex", req.args["sex"]},
                                        {"level", 1}});
    list.push(role);
    // Records a level 1 hero for the account, so that 901 reports this level and no experience
    // instead of the fixture's values.
    newHeroes_[account(req)] = 1;
    return content(role);
  }));
  server.answer(14, FakeGameServer::Responder([](const Request& req) -> std::optional<Reply> {
    return content(req.args);
  }));
  server.answer(15, content(rt::Value::null()));
  server.answer(801, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    std::string type = req.args.toString();
    rt::Value stored = record(account(req), type);
    // A type never written is undefined in the store, which JSON cannot express, so it goes out as
    // an explicit null and the reply always has its content key.
    return content(rt::Value::object({{"type", type}, {"content", stored.isUndefined() ? rt::Value::null() : stored}}));
  }));
  server.answer(802, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    std::string type = req.args["type"].toString();
    setRecord(account(req), type, req.args["content"]);
    // Counted here and not in setRecord, so records a test stores directly do not show up in
    // writes().
    ++writeCounts[{account(req), type}];
    return content(rt::Value::null());
  }));
  // Chat: a world or corps line comes back to its sender as the channel's line; nobody else is ever online, so
  // a private line is refused with errno 11 naming its receiver.
  server.answer(1400, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    Reply r;
    if (req.args["chatType"].toInt32() == 3) {
      r.errorNo = 11;
      r.content = rt::Value::object({{"roleName2", req.args["roleName2"]}});
      return r;
    }
    r.content = rt::Value::object({{"chatType", req.args["chatType"]},
                                   {"content", req.args["content"]},
                                   {"roleName", roles(account(req))[0]["name"]},
                                   {"roleName2", ""}});
    return r;
  }));
  // The hero and the own role record carry the role the player signed in with, not the fixture's own name.
  const std::string hero = fixtureText(folder, "901.json"), ownRoles = fixtureText(folder, "102.json");
  if (!hero.empty()) {
    server.answer(901, FakeGameServer::Responder([this, hero](const Request& req) -> std::optional<Reply> {
      // Parsed again for each request, so the name, sex and level set for one account do not carry
      // over into the next account's reply.
      rt::Value v = parsed(hero);
      rt::Value role = roles(account(req))[0];
      // An account given an empty role list has no first role; the fixture's own name and sex then
      // stay.
      if (v.isObject() && role.isObject()) {
        v.set("name", role["name"]);
        v.set("sex", role["sex"]);
      }
      if (auto level = newHeroLevel(account(req))) {
        v.set("level", *level);
        v.set("experience", 0);
      }
      if (v.isObject()) v.set("boughtPhysicalStrengthCount", staminaBought_);
      if (v.isObject() && heroModel_) v.set("modelId", *heroModel_);
      return content(v);
    }));
    // The starting count comes from the fixture. It may be set after the handler is registered
    // because the handler reads the member only when a request arrives.
    staminaBought_ = parsed(hero)["boughtPhysicalStrengthCount"].toInt32();
  }
  // The head: the picture of a card ever owned.
  server.answer(920, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const int32_t configId = req.args["configId"].toInt32();
    const rt::Value row = byConfigId(cardConfigs_, configId);
    // Both are needed: the card must have been owned at some time, and its configuration must be
    // there to give the model id. Otherwise the reply is errno 1 and the head stays as it was.
    if (!everOwnedCards_.count(configId) || row.isUndefined()) return replyOf(rt::Value::null(), 1);
    heroModel_ = row["modelId"].toInt32();
    return replyOf(rt::Value::null());
  }));
  // Stamina bought: the price step of today's next purchase (else the last step), the unit added.
  if (const rt::Value heroConfig = fixtureContent(folder, "900.json"); heroConfig.isObject()) {
    server.answer(930, FakeGameServer::Responder([this, heroConfig](const Request&) -> std::optional<Reply> {
      // The ordinal is the purchase about to be made: with 2 bought already, the step whose count
      // is 3 sets the price.
      const rt::Value price = priceStep(heroConfig["buyPhysicalStrengthConsumes"], staminaBought_ + 1);
      // Payment comes before the counter and the stamina change. A shortage takes nothing and
      // returns its errno, so a failed purchase does not raise the price of the next one.
      if (int shortage = pay(rt::Value::array({price}))) return replyOf(rt::Value::null(), shortage);
      ++staminaBought_;
      addCurrency(3, heroConfig["buyPhysicalStrengthUnit"].toInt32());
      return content(rt::Value::null());
    }));
  }
  if (!hero.empty() && !ownRoles.empty()) {
    server.answer(102, FakeGameServer::Responder([this, hero, ownRoles](const Request& req) -> std::optional<Reply> {
      rt::Value v = parsed(ownRoles);
      rt::Value role = roles(account(req))[0];
      const std::string fixtureName = parsed(hero)["name"].toString();
      // Ranks are looked up while the rows still bear the fixture's names, so the player's own row
      // is found here under the fixture hero's name. The renaming has to come after.
      for (size_t i = 0; i < v.length(); ++i)
        if (auto rank = arenaRanks_.find(v[i]["name"].toString()); rank != arenaRanks_.end()) v[i].set("arenaRank", rank->second);
      for (size_t i = 0; i < v.length() && role.isObject(); ++i)
        if (v[i]["name"].toString() == fixtureName) v[i].set("name", role["name"]);
      // A row per name asked, in the order asked; a name without a row gets none.
      const rt::Value names = req.args["names"];
      // Without a names array the whole list is returned. The filter below runs after the
      // renaming, so the player is found by the name signed in with.
      if (!names.isArray()) return content(v);
      rt::Value asked = rt::Value::array();
      for (size_t n = 0; n < names.length(); ++n)
        for (size_t i = 0; i < v.length(); ++i)
          if (v[i]["name"] == names[n]) asked.push(v[i]);
      return content(asked);
    }));
  }
  answerMailbox(folder);
  answerFriends(folder);
  answerCorps(folder);
  answerCorpsTabs(folder);
  answerNews(folder);
  answerDecks(folder);
  answerStrength(folder);
  answerStore(folder);
  answerBeauty(folder);
  answerMap(folder);
  answerStage(folder);
  answerDevil(folder);
  answerTemple(folder);
  answerTower(folder);
  answerArena(folder);
  answerSparring(folder);
  answerEvo(folder);
  answerTerritory(folder);
  // Replays: a fight record (1303) and a stage's strategy report (721) play the recorded battle; the reports of
  // a stage (720) are the fixture's, at the stage asked.
  if (const rt::Value record = fixtureContent(folder, "battles/campaign.json"); record.isObject()) {
    for (int code : {1303, 721})
      server.answer(code, FakeGameServer::Responder([record](const Request&) -> std::optional<Reply> {
        // The captured value is a handle that all replies would share; the trip through JSON text
        // gives each reply its own deep copy.
        return content(parsed(rt::toJson(record)));
      }));
  }
  if (const rt::Value reports = fixtureContent(folder, "720.json"); reports.isArray())
    server.answer(720, FakeGameServer::Responder([reports](const Request& req) -> std::optional<Reply> {
      // The position asked for is written into a copy, so a request for one stage does not alter
      // the rows that a request for another starts from.
      rt::Value out = parsed(rt::toJson(reports));
      for (size_t i = 0; i < out.length(); ++i) {
        out[i].set("dungeonIndex", req.args["dungeonIndex"]);
        out[i].set("battleIndex", req.args["battleIndex"]);
      }
      return content(out);
    }));
  // A battle's rewards are paid before its result goes out, so the header has them when the result shows.
  server.onBattleResult([this, alive = std::weak_ptr<int>(valuesAlive_)](const rt::Value& result) {
    // The weak pointer expires with the world's valuesAlive_, so a battle that ends after the
    // world is destroyed returns here before touching its members.
    if (alive.expired()) return;
    // Crediting changes the currencies, and the flush pushes them at once instead of leaving the
    // push until after a reply.
    credit(result["rewards"]);
    flushValues();
  });
}

rt::Value FixtureWorld::fixture(const std::string& folder, const std::string& name) {
  // Reads and parses the file on each call, so the caller may change the result freely.
  return fixtureContent(folder, name);
}

void FixtureWorld::answerCorps(const std::string& folder) {
  corps = parsed(fixtureText(folder, "2901.json"));
  corpsDetail = parsed(fixtureText(folder, "2918.json"));
  // Both states are needed, since 2910 writes to both. With either one missing no handler is
  // registered here, the one for 104 included.
  if (!corps.isObject() || !corpsDetail.isObject()) return;
  server.answer(2901, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return content(parsed(rt::toJson(corps)));
  }));
  server.answer(2918, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return content(parsed(rt::toJson(corpsDetail)));
  }));
  // A new corps of the player's own, led by the player.
  server.answer(2910, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    // 2901 and 2918 report from separate objects, so the new id is written to both to keep them in
    // agreement. Detail fields not set here keep their earlier values.
    corps.set("corpsId", 90);
    corps.set("militaryRankType", 4);
    corps.set("notifyList", rt::Value::array());
    corpsDetail.set("id", 90);
    corpsDetail.set("name", req.args["name"]);
    corpsDetail.set("leaderRoleName", roles(account(req))[0]["name"]);
    corpsDetail.set("level", 1);
    corpsDetail.set("memberCount", 1);
    corpsDetail.set("slogan", "");
    return content(rt::Value::null());
  }));
  server.answer(2919, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // A corpsId of 0 means no corps, and 104 then gives the player rank 0. The detail object is
    // left as it was.
    corps.set("corpsId", 0);
    corps.set("militaryRankType", 0);
    corps.set("notifyList", rt::Value::array());
    return content(rt::Value::null());
  }));
  server.answer(2952, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    corpsDetail.set("slogan", req.args["slogan"]);
    return content(rt::Value::null());
  }));
  // These two are accepted and change no state.
  server.answer(2902, content(rt::Value::null()));
  server.answer(2917, content(rt::Value::null()));
  // One row per name asked: the fixture's row of that name, the player's own under the fixture hero's name
  // (with the rank the corps state gives), else a new player's row.
  const std::string rows = fixtureText(folder, "104.json"), hero = fixtureText(folder, "901.json");
  server.answer(104, FakeGameServer::Responder([this, rows, hero](const Request& req) -> std::optional<Reply> {
    rt::Value known = parsed(rows), out = rt::Value::array(), names = req.args["names"];
    const std::string own = roles(account(req))[0]["name"].toString();
    const std::string fixtureHero = parsed(hero)["name"].toString();
    for (size_t i = 0; i < names.length(); ++i) {
      const std::string name = names[i].toString();
      // The fixture knows the player only as its own hero. If that hero is A and the player signed
      // in as B, a request for B looks up row A, which is renamed to B further down.
      const std::string lookFor = name == own ? fixtureHero : name;
      rt::Value row;
      for (size_t k = 0; k < known.length(); ++k)
        if (known[k]["name"].toString() == lookFor) row = known[k];
      // The row is still undefined when no known name matched, so an unknown player is answered
      // with level 1 and zero counts.
      if (!row.isObject()) {
        row = rt::Value::object({{"level", 1}, {"modelId", 0}, {"arenaRank", 0}, {"militaryRankType", 0},
                                 {"corpsContribute", 0}, {"corpsHonor", 0}, {"joinTime", 0}, {"loginSecond", 0},
                                 {"winFightCount", 0}, {"totalFightCount", 0}, {"learnWinFightCount", 0},
                                 {"learnTotalFightCount", 0}});
      }
      row.set("name", name);
      // The order matters for the player's own name: a transferred rank is applied first, then the
      // corps state overrides it. After 2910 that gives 4, after 2919 it gives 0.
      if (corpsRanks_.has(name)) row.set("militaryRankType", corpsRanks_[name]);
      if (name == own) row.set("militaryRankType", corps["corpsId"].toInt32() > 0 ? corps["militaryRankType"] : 0);
      out.push(row);
    }
    return content(out);
  }));
}

void FixtureWorld::answerMailbox(const std::string& folder) {
  // Headers from the 1201 fixture, bodies from the 1202 one by id.
  rt::Value headers = fixtureContent(folder, "1201.json");
  rt::Value bodies = fixtureContent(folder, "1202.json");
  for (size_t i = 0; i < headers.length(); ++i) {
    rt::Value h = headers.at(i);
    // Each mail is a new object with its content already present as "", so a header without a
    // matching body still has the key.
    rt::Value mail = rt::Value::object({{"id", h["id"]}, {"isRead", h["isRead"]}, {"time", h["time"]},
                                        {"title", h["title"]}, {"content", ""}});
    for (size_t j = 0; j < bodies.length(); ++j)
      if (bodies.at(j)["id"] == h["id"]) mail.set("content", bodies.at(j)["content"]);
    mails_.push(mail);
  }
  // No ids at all selects every mail, while an empty array selects none. Hence 1201 without ids
  // lists the whole mailbox and 1203 without ids clears it.
  auto wanted = [](const Request& req, const rt::Value& mail) {
    const rt::Value ids = req.args["ids"];
    if (ids.isNullish()) return true;
    for (size_t i = 0; i < ids.length(); ++i)
      if (ids.at(i) == mail["id"]) return true;
    return false;
  };
  server.answer(1201, FakeGameServer::Responder([this, wanted](const Request& req) -> std::optional<Reply> {
    rt::Value rows = rt::Value::array();
    for (size_t i = 0; i < mails_.length(); ++i) {
      const rt::Value m = mails_.at(i);
      // The content is left out of the listing; it is given only by 1202, which also marks the
      // mail read.
      if (wanted(req, m))
        rows.push(rt::Value::object({{"id", m["id"]}, {"isRead", m["isRead"]}, {"time", m["time"]}, {"title", m["title"]}}));
    }
    return content(rows);
  }));
  // Reading marks the mail read.
  server.answer(1202, FakeGameServer::Responder([this, wanted](const Request& req) -> std::optional<Reply> {
    rt::Value rows = rt::Value::array();
    for (size_t i = 0; i < mails_.length(); ++i) {
      const rt::Value m = mails_.at(i);
      // The extra test undoes the rule that no ids means all: a 1202 without ids returns no rows
      // and marks nothing read.
      if (!wanted(req, m) || req.args["ids"].isNullish()) continue;
      // The const applies to the handle only. The write reaches the mail held in mails_, so the
      // next 1201 reports it as read.
      m.set("isRead", true);
      rows.push(rt::Value::object({{"id", m["id"]}, {"title", m["title"]}, {"content", m["content"]}}));
    }
    return content(rows);
  }));
  server.answer(1203, FakeGameServer::Responder([this, wanted](const Request& req) -> std::optional<Reply> {
    // The mails are split into two new lists and mails_ is replaced at the end, so nothing is
    // removed from the list while it is being walked. The reply holds the ids actually dropped,
    // not the ids asked for.
    rt::Value kept = rt::Value::array();
    rt::Value dropped = rt::Value::array();
    for (size_t i = 0; i < mails_.length(); ++i) {
      const rt::Value m = mails_.at(i);
      if (wanted(req, m)) dropped.push(m["id"]);
      else kept.push(m);
    }
    mails_ = kept;
    return content(dropped);
  }));
  server.answer(1204, content(rt::Value::null()));
}

namespace {
bool listHolds(const rt::Value& list, const rt::Value& v) {
  for (size_t i = 0; i < list.length(); ++i)
    if (list.at(i) == v) return true;
  return false;
}
// Keeps the order and always builds a new array, so calling it with an empty names list serves as
// a copy of a list of names.
rt::Value without(const rt::Value& list, const rt::Value& names) {
  rt::Value out = rt::Value::array();
  for (size_t i = 0; i < list.length(); ++i)
    if (!listHolds(names, list.at(i))) out.push(list.at(i));
  return out;
}
// Removes the names before appending them, so a name already present is not doubled but moves to
// the end: [a, b] with [a] gives [b, a]. Repeats within names itself are kept.
rt::Value with(const rt::Value& list, const rt::Value& names) {
  rt::Value out = without(list, names);
  for (size_t i = 0; i < names.length(); ++i) out.push(names.at(i));
  return out;
}
}  // namespace

void FixtureWorld::answerFriends(const std::string& folder) {
  friendState_ = fixtureContent(folder, "1101.json");
  // Falls back to an empty object so that the handlers below can still set their lists when there
  // is no fixture.
  if (!friendState_.isObject()) friendState_ = rt::Value::object();
  players_ = fixtureContent(folder, "103.json");
  suggestions_ = fixtureContent(folder, "1106.json");
  server.answer(1101, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // Copies just these five lists, each into a new array, so later changes to the state do not
    // reach a reply. A list the state lacks is left out of the reply.
    rt::Value copy = rt::Value::object();
    for (const char* f : {"friends", "requests", "benefactorSet", "donateToOtherSet", "hadReceivedSet"})
      if (!friendState_[f].isUndefined()) copy.set(f, without(friendState_[f], rt::Value::array()));
    return content(copy);
  }));
  // The friends achievement (configuration 5 of the fixtures) counts the friends the player has now.
  const rt::Value achievements = fixtureContent(folder, "3201.json"), goals = fixtureContent(folder, "3200.json");
  if (achievements.isArray())
    server.answer(3201, FakeGameServer::Responder([this, achievements, goals](const Request&) -> std::optional<Reply> {
      rt::Value out = parsed(rt::toJson(achievements));
      for (size_t i = 0; i < out.length(); ++i) {
        if (out[i]["configId"].toInt32() != kFriendsAchievement) continue;
        // Counted at each request, so friends gained by 1104 or lost by 1105 show in the next
        // 3201.
        const int32_t friends = static_cast<int32_t>(friendState_["friends"].length());
        out[i].set("count", friends);
        // Success is worked out again from the goal: with a goal of 5, 4 friends give false and 5
        // give true. Without a goal row the fixture's isSuccess stays.
        for (size_t g = 0; g < goals.length(); ++g)
          if (goals[g]["configId"].toInt32() == kFriendsAchievement)
            out[i].set("isSuccess", friends >= goals[g]["checkUnit"]["count"].toInt32());
      }
      return content(out);
    }));
  // A row per name asked for: the player's own when known, else the name alone.
  server.answer(103, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    rt::Value rows = rt::Value::array();
    const rt::Value names = req.args["names"];
    for (size_t i = 0; i < names.length(); ++i) {
      rt::Value row = rt::Value::object({{"name", names.at(i)}});
      for (size_t j = 0; j < players_.length(); ++j)
        if (players_.at(j)["name"] == names.at(i)) row = players_.at(j);
      rows.push(row);
    }
    return content(rows);
  }));
  // Names, not rows: the suggestions for no name, else the known players whose name holds the text.
  server.answer(1106, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    // A null name asks for suggestions, unlike an empty text, which finds nobody.
    if (req.args["name"].isNull()) return content(without(suggestions_, rt::Value::array()));
    const std::string typed = req.args["name"].toString();
    rt::Value found = rt::Value::array();
    // The check for empty text is needed because find("") matches at position 0 in every name and
    // would return all players. The match is case-sensitive and may be anywhere in the name.
    for (size_t j = 0; j < players_.length() && !typed.empty(); ++j)
      if (players_.at(j)["name"].toString().find(typed) != std::string::npos) found.push(players_.at(j)["name"]);
    return content(found);
  }));
  // Turns an edit of the friend state into a handler that applies it to the request's names and
  // replies null. The edit is captured by value because it has to outlive this call.
  auto change = [](std::function<void(const rt::Value& names)> apply) {
    return FakeGameServer::Responder([apply](const Request& req) -> std::optional<Reply> {
      apply(req.args["names"]);
      return content(rt::Value::null());
    });
  };
  // Reads the list when called, not when the handler is registered, so each edit starts from the
  // current state.
  auto field = [this](const char* f) { return friendState_[f]; };
  server.answer(1102, content(rt::Value::null()));
  server.answer(1103, change([this, field](const rt::Value& n) { friendState_.set("requests", without(field("requests"), n)); }));
  server.answer(1104, change([this, field](const rt::Value& n) {
    // Accepting moves the names from requests to friends. A name that was not among the requests
    // becomes a friend all the same.
    friendState_.set("requests", without(field("requests"), n));
    friendState_.set("friends", with(field("friends"), n));
  }));
  server.answer(1105, change([this, field](const rt::Value& n) { friendState_.set("friends", without(field("friends"), n)); }));
  // Going through with keeps a name from being entered twice when the same friend is given to
  // again.
  server.answer(1107, change([this, field](const rt::Value& n) {
    friendState_.set("donateToOtherSet", with(field("donateToOtherSet"), n));
  }));
  server.answer(1108, change([this, field](const rt::Value& n) {
    friendState_.set("hadReceivedSet", with(field("hadReceivedSet"), n));
  }));
  // A friendly fight with a friend: the recorded battle, played by the server's battles under its id.
  server.answer(1109, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const rt::Value name = req.args["name"];
    bool friends = false;
    for (size_t i = 0; i < friendState_["friends"].length(); ++i) friends = friends || friendState_["friends"][i] == name;
    if (!friends) return replyOf(rt::Value::null(), 1);
    // The id depends on the name alone, so another fight with the same friend goes out under the
    // same id.
    const std::string fightId = "friend-" + name.toString();
    server.battles().add(FakeBattleServer::campaign(fightId, tarvek::GameCommand::FRIEND_FIGHT_UPDATE));
    return content(rt::Value::object({{"fightId", fightId}}));
  }));
}

// Takes no folder, so the id does not depend on the folder the world was built with.
std::string FixtureWorld::prologueFightId() { return loadJsonFixture("4201.json").toString(); }

rt::Value FixtureWorld::roleFor(const std::string& account) {
  return rt::Value::object({{"roleId", 1000}, {"name", "赵云"}, {"sex", 1}, {"level", 3}, {"account", account}});
}

// Replaces the whole list. An empty list stays empty, because roles() supplies the default only
// for an account that has no entry.
void FixtureWorld::setRoles(const std::string& account, rt::Value list) { roleLists[account] = std::move(list); }

rt::Value FixtureWorld::roles(const std::string& account) {
  auto it = roleLists.find(account);
  // The default role is stored on first use and not just returned, so that a role 13 pushes onto
  // the returned handle is kept for later calls.
  if (it == roleLists.end()) it = roleLists.emplace(account, rt::Value::array({roleFor(account)})).first;
  return it->second;
}

rt::Value FixtureWorld::record(const std::string& account, const std::string& type) const {
  auto it = records.find({account, type});
  // Undefined marks a type never stored, which a test can tell apart from a stored null.
  return it == records.end() ? rt::Value() : it->second;
}

void FixtureWorld::setRecord(const std::string& account, const std::string& type, rt::Value value) {
  records[{account, type}] = std::move(value);
}

int FixtureWorld::writes(const std::string& account, const std::string& type) const {
  auto it = writeCounts.find({account, type});
  // Uses find instead of indexing, so asking about an account or type that never wrote adds no
  // entry.
  return it == writeCounts.end() ? 0 : it->second;
}

std::string FixtureWorld::accountOf(size_t connection) const {
  auto it = accounts.find(connection);
  return it == accounts.end() ? std::string() : it->second;
}

}  // namespace testsupport
