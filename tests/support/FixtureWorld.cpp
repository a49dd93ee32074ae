#include "support/FixtureWorld.h"

#include <fstream>
#include <sstream>

#include "runtime/core/Json.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

// The content of a fixture file of the folder (a whole-reply file gives its content); undefined when none.
rt::Value fixtureContent(const std::string& folder, const std::string& name) {
  std::ifstream in(folder.empty() ? fixturePath(name) : folder + "/" + name);
  if (!in) return rt::Value();
  std::stringstream ss;
  ss << in.rdbuf();
  auto v = rt::parseJson(ss.str(), name);
  if (!v) return rt::Value();
  return v->isObject() && v->has("errno") ? (*v)["content"] : *v;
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
  answerMailbox(folder);
  // The gift box is emptied by collecting it.
  server.answer(2801, content(rt::Value::null()));
}

void FixtureWorld::answerMailbox(const std::string& folder) {
  // Headers from the 1201 fixture, bodies from the 1202 one by id.
  rt::Value headers = fixtureContent(folder, "1201.json");
  rt::Value bodies = fixtureContent(folder, "1202.json");
  for (size_t i = 0; i < headers.length(); ++i) {
    rt::Value h = headers.at(i);
    rt::Value mail = rt::Value::object({{"id", h["id"]}, {"isRead", h["isRead"]}, {"time", h["time"]},
                                        {"title", h["title"]}, {"content", ""}});
    for (size_t j = 0; j < bodies.length(); ++j)
      if (bodies.at(j)["id"] == h["id"]) mail.set("content", bodies.at(j)["content"]);
    mails_.push(mail);
  }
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
      if (!wanted(req, m) || req.args["ids"].isNullish()) continue;
      m.set("isRead", true);
      rows.push(rt::Value::object({{"id", m["id"]}, {"title", m["title"]}, {"content", m["content"]}}));
    }
    return content(rows);
  }));
  server.answer(1203, FakeGameServer::Responder([this, wanted](const Request& req) -> std::optional<Reply> {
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
