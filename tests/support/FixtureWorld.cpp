#include "support/FixtureWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/core/Json.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

/// The text of a fixture of the folder (the shared fixtures when empty), "" when there is none.
std::string fixtureText(const std::string& folder, const std::string& name) {
  std::ifstream in(folder.empty() ? fixturePath(name) : (std::filesystem::path(folder) / name).string());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// A fresh copy of a fixture's content on every call, so a reply changed for one player never leaks.
rt::Value parsed(const std::string& text) {
  if (text.empty()) return rt::Value::null();
  auto v = rt::parseJson(text, "fixture");
  return v ? *v : rt::Value::null();
}

Reply content(rt::Value v) {
  Reply r;
  r.content = std::move(v);
  return r;
}
}  // namespace

FixtureWorld::FixtureWorld(FakeGameServer& server_, const std::string& folder) : server(server_) {
  server.loadFixtures(folder);
  server.answer(11, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    accounts[req.connection] = req.args["name"].toString();
    return content(rt::Value::null());
  }));
  server.answer(12, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    return content(roles(account(req)));
  }));
  server.answer(13, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    rt::Value list = roles(account(req));
    rt::Value role = rt::Value::object({{"roleId", int(1000 + list.length())},
                                        {"name", req.args["roleName"]},
                                        {"sex", req.args["sex"]},
                                        {"level", 1}});
    list.push(role);
    return content(role);
  }));
  server.answer(14, FakeGameServer::Responder([](const Request& req) -> std::optional<Reply> {
    return content(req.args);
  }));
  server.answer(15, content(rt::Value::null()));
  server.answer(801, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    std::string type = req.args.toString();
    rt::Value stored = record(account(req), type);
    return content(rt::Value::object({{"type", type}, {"content", stored.isUndefined() ? rt::Value::null() : stored}}));
  }));
  server.answer(802, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    std::string type = req.args["type"].toString();
    setRecord(account(req), type, req.args["content"]);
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
      rt::Value v = parsed(hero);
      rt::Value role = roles(account(req))[0];
      if (v.isObject() && role.isObject()) {
        v.set("name", role["name"]);
        v.set("sex", role["sex"]);
      }
      return content(v);
    }));
  }
  if (!hero.empty() && !ownRoles.empty()) {
    server.answer(102, FakeGameServer::Responder([this, hero, ownRoles](const Request& req) -> std::optional<Reply> {
      rt::Value v = parsed(ownRoles);
      rt::Value role = roles(account(req))[0];
      const std::string fixtureName = parsed(hero)["name"].toString();
      for (size_t i = 0; i < v.length() && role.isObject(); ++i)
        if (v[i]["name"].toString() == fixtureName) {
          v[i].set("name", role["name"]);
          // The player's own row carries the rank in the player's corps, as 104 gives it.
          if (corps.isObject()) v[i].set("militaryRankType", corps["corpsId"].toInt32() > 0 ? corps["militaryRankType"] : 0);
        }
      return content(v);
    }));
  }
  // The gift box is emptied by collecting it.
  server.answer(2801, content(rt::Value::null()));
  answerCorps(folder);
}

void FixtureWorld::answerCorps(const std::string& folder) {
  corps = parsed(fixtureText(folder, "2901.json"));
  corpsDetail = parsed(fixtureText(folder, "2918.json"));
  if (!corps.isObject() || !corpsDetail.isObject()) return;
  server.answer(2901, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return content(parsed(rt::toJson(corps)));
  }));
  server.answer(2918, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return content(parsed(rt::toJson(corpsDetail)));
  }));
  // A new corps of the player's own, led by the player.
  server.answer(2910, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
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
    corps.set("corpsId", 0);
    corps.set("militaryRankType", 0);
    corps.set("notifyList", rt::Value::array());
    return content(rt::Value::null());
  }));
  server.answer(2952, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    corpsDetail.set("slogan", req.args["slogan"]);
    return content(rt::Value::null());
  }));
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
      const std::string lookFor = name == own ? fixtureHero : name;
      rt::Value row;
      for (size_t k = 0; k < known.length(); ++k)
        if (known[k]["name"].toString() == lookFor) row = known[k];
      if (!row.isObject()) {
        row = rt::Value::object({{"level", 1}, {"modelId", 0}, {"arenaRank", 0}, {"militaryRankType", 0},
                                 {"corpsContribute", 0}, {"corpsHonor", 0}, {"joinTime", 0}, {"loginSecond", 0},
                                 {"winFightCount", 0}, {"totalFightCount", 0}, {"learnWinFightCount", 0},
                                 {"learnTotalFightCount", 0}});
      }
      row.set("name", name);
      if (name == own) row.set("militaryRankType", corps["corpsId"].toInt32() > 0 ? corps["militaryRankType"] : 0);
      out.push(row);
    }
    return content(out);
  }));
}

rt::Value FixtureWorld::roleFor(const std::string& account) {
  return rt::Value::object({{"roleId", 1000}, {"name", "赵云"}, {"sex", 1}, {"level", 3}, {"account", account}});
}

void FixtureWorld::setRoles(const std::string& account, rt::Value list) { roleLists[account] = std::move(list); }

rt::Value FixtureWorld::roles(const std::string& account) {
  auto it = roleLists.find(account);
  if (it == roleLists.end()) it = roleLists.emplace(account, rt::Value::array({roleFor(account)})).first;
  return it->second;
}

rt::Value FixtureWorld::record(const std::string& account, const std::string& type) const {
  auto it = records.find({account, type});
  return it == records.end() ? rt::Value() : it->second;
}

void FixtureWorld::setRecord(const std::string& account, const std::string& type, rt::Value value) {
  records[{account, type}] = std::move(value);
}

int FixtureWorld::writes(const std::string& account, const std::string& type) const {
  auto it = writeCounts.find({account, type});
  return it == writeCounts.end() ? 0 : it->second;
}

std::string FixtureWorld::accountOf(size_t connection) const {
  auto it = accounts.find(connection);
  return it == accounts.end() ? std::string() : it->second;
}

}  // namespace testsupport
