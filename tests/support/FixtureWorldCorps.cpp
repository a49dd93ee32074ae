// The corps tabs on the fake server: members and join requests, tributes to the techs, the shop and the
// emblem, each changing the corps state that 2901, 2918, 2920, 2921 and 104 report next.

#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

/// A copy that a later change of the state never reaches.
/// The names without those of the request.
rt::Value without(const rt::Value& names, const rt::Value& gone) {
  rt::Value out = rt::Value::array();
  for (size_t i = 0; i < names.length(); ++i) {
    bool drop = false;
    for (size_t k = 0; k < gone.length(); ++k) drop = drop || gone[k].toString() == names[i].toString();
    if (!drop) out.push(names[i]);
  }
  return out;
}

/// Adds amount to the entry of the field's value in a list of records, or appends one.
void addTo(rt::Value& list, const char* keyField, const rt::Value& key, const char* field, int64_t amount) {
  if (!list.isArray()) list = rt::Value::array();
  for (size_t i = 0; i < list.length(); ++i) {
    if (list[i][keyField].toInt32() != key.toInt32()) continue;
    list[i].set(field, static_cast<double>(list[i][field].toNumber() + amount));
    return;
  }
  list.push(rt::Value::object({{keyField, key}, {field, static_cast<double>(amount)}}));
}

}  // namespace

void FixtureWorld::answerCorpsTabs(const std::string& folder) {
  corpsMembers_ = fixture(folder, "2920.json")["roleNames"];
  corpsApplicants_ = fixture(folder, "2921.json")["roleNames"];
  const rt::Value tributes = fixture(folder, "2930.json");
  const rt::Value clock = fixture(folder, "30.json");
  if (!corps.isObject() || !corpsDetail.isObject() || !corpsMembers_.isArray() || !corpsApplicants_.isArray()) return;

  server.answer(2920, FakeGameServer::Responder([this](const Request&) {
    return replyOf(rt::Value::object({{"roleNames", copyOf(corpsMembers_)}}));
  }));
  server.answer(2921, FakeGameServer::Responder([this](const Request&) {
    return replyOf(rt::Value::object({{"roleNames", copyOf(corpsApplicants_)}}));
  }));
  server.answer(2911, FakeGameServer::Responder([this](const Request& req) {
    rt::Value names = req.args["names"];
    corpsApplicants_ = without(corpsApplicants_, names);
    for (size_t i = 0; i < names.length(); ++i) corpsMembers_.push(names[i]);
    corpsDetail.set("memberCount", corpsDetail["memberCount"].toInt32() + static_cast<int32_t>(names.length()));
    return replyOf(rt::Value::null());
  }));
  server.answer(2912, FakeGameServer::Responder([this](const Request& req) {
    corpsApplicants_ = without(corpsApplicants_, req.args["names"]);
    return replyOf(rt::Value::null());
  }));
  server.answer(2913, FakeGameServer::Responder([this](const Request& req) {
    corpsMembers_ = without(corpsMembers_, req.args["names"]);
    corpsDetail.set("memberCount", corpsDetail["memberCount"].toInt32() - static_cast<int32_t>(req.args["names"].length()));
    return replyOf(rt::Value::null());
  }));
  // The new leader takes rank 4; the old one takes the new leader's rank.
  const rt::Value rows = fixture(folder, "104.json");
  server.answer(2914, FakeGameServer::Responder([this, rows](const Request& req) {
    const std::string name = req.args["name"].toString();
    rt::Value rank = corpsRanks_.has(name) ? corpsRanks_[name] : rt::Value(0);
    for (size_t i = 0; i < rows.length() && !corpsRanks_.has(name); ++i)
      if (rows[i]["name"].toString() == name) rank = rows[i]["militaryRankType"];
    corps.set("militaryRankType", rank);
    corpsRanks_.set(name, 4);
    corpsDetail.set("leaderRoleName", name);
    return replyOf(rt::Value::null());
  }));

  // Tributes raise the tech's contribution, the fund for the fund tech, and today's donation.
  auto tribute = [this](int32_t type, int32_t term, int64_t amount) {
    rt::Value techs = corpsDetail["addnList"];
    addTo(techs, "addnType", type, "contribute", amount);
    corpsDetail.set("addnList", techs);
    if (type == 10) corpsDetail.set("corpsFund", corpsDetail["corpsFund"].toInt32() + static_cast<int32_t>(amount));
    rt::Value given = corps["donateInfo"];
    addTo(given, "term", term, "amount", amount);
    corps.set("donateInfo", given);
  };
  server.answer(2931, FakeGameServer::Responder([tribute](const Request& req) {
    tribute(10, 1, req.args["amount"].toInt32());
    return replyOf(rt::Value::null());
  }));
  server.answer(2932, FakeGameServer::Responder([tribute](const Request& req) {
    tribute(req.args["addnType"].toInt32(), req.args["currencyTerm"].toInt32(), req.args["amount"].toInt32());
    return replyOf(rt::Value::null());
  }));
  server.answer(2933, FakeGameServer::Responder([tribute, tributes](const Request& req) {
    for (size_t i = 0; i < tributes.length(); ++i) {
      if (tributes[i]["configId"].toInt32() != req.args["tributeId"].toInt32()) continue;
      rt::Value cost = tributes[i]["consumes"][0];
      tribute(req.args["addnType"].toInt32(), cost["term"].toInt32(), cost["amount"].toInt32());
    }
    return replyOf(rt::Value::null());
  }));

  // An exchange starts the cool-down at the server's time now; buying it off ends it.
  server.answer(2941, FakeGameServer::Responder([this, clock](const Request&) {
    const double now = clock.toNumber() + (rt::Loop::hasCurrent() ? rt::Loop::current().now() / 1000 : 0);
    corps.set("markCdTime", static_cast<double>(static_cast<int64_t>(now)));
    return replyOf(rt::Value::null());
  }));
  server.answer(2942, FakeGameServer::Responder([this](const Request&) {
    corps.set("markCdTime", 0);
    return replyOf(rt::Value::null());
  }));
  server.answer(2950, FakeGameServer::Responder([this](const Request&) {
    corpsDetail.set("emblemLevel", corpsDetail["emblemLevel"].toInt32() + 1);
    return replyOf(rt::Value::null());
  }));
  server.answer(2951, FakeGameServer::Responder([this](const Request& req) {
    corpsDetail.set("emblemModelId", req.args["modelId"]);
    return replyOf(rt::Value::null());
  }));
}

}  // namespace testsupport
