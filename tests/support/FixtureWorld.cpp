#include "support/FixtureWorld.h"

#include "support/FakeBattleServer.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

Reply content(rt::Value v) {
  Reply r;
  r.content = std::move(v);
  return r;
}
}  // namespace

FixtureWorld::FixtureWorld(FakeGameServer& server_, const std::string& folder) : server(server_) {
  server.loadFixtures(folder);
  server.answer(4201, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    server.battles().add(FakeBattleServer::prologue(prologueFightId()));
    return content(rt::Value(prologueFightId()));
  }));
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
  // The gift box is emptied by collecting it.
  server.answer(2801, content(rt::Value::null()));
}

std::string FixtureWorld::prologueFightId() { return loadJsonFixture("4201.json").toString(); }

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
