// The devil-god invasion and the temple of the fixture world.
#include <optional>

#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

}  // namespace

void FixtureWorld::answerDevil(const std::string& folder) {
  devil_ = fixture(folder, "2402.json");
  const rt::Value fight = fixture(folder, "2406.json");
  const rt::Value roles = fixture(folder, "105.json");
  server.answer(2402, FakeGameServer::Responder([this](const Request&) { return replyOf(devil_); }));
  // Clearing the cool-down ends it at once.
  server.answer(2407, FakeGameServer::Responder([this](const Request&) {
    if (devil_.isObject()) devil_.set("markCdTime", 0);
    return replyOf(rt::Value::null());
  }));
  // A fight adds its exploit to the record.
  server.answer(2406, FakeGameServer::Responder([this, fight](const Request&) {
    if (devil_.isObject())
      devil_.set("exploit", devil_["exploit"].toInt32() + fight["fightResultMap"]["exploit"].toInt32());
    return replyOf(fight);
  }));
  server.answer(2410, FakeGameServer::Responder([](const Request&) { return replyOf(rt::Value::null()); }));
  // Only the roles asked for, so a name the server does not know is missing from the reply. The player's own
  // row is the fixture hero's under the role's name, with the exploit its record has reached.
  const rt::Value fixtureHero = fixture(folder, "901.json")["name"];
  server.answer(105, FakeGameServer::Responder([this, roles, fixtureHero](const Request& req) {
    rt::Value rows = rt::Value::array();
    const rt::Value names = req.args["names"];
    const rt::Value own = this->roles(account(req))[0]["name"];
    for (size_t i = 0; i < roles.length(); ++i)
      for (size_t j = 0; j < names.length(); ++j) {
        const bool mine = roles.at(i)["name"] == fixtureHero && names.at(j) == own;
        if (roles.at(i)["name"] != names.at(j) && !mine) continue;
        rt::Value row = copyOf(roles.at(i));
        if (mine) {
          row.set("name", own);
          if (devil_.isObject()) row.set("rockyFightExploit", devil_["exploit"]);
        }
        rows.push(row);
      }
    return replyOf(rows);
  }));
}

void FixtureWorld::answerTemple(const std::string& folder) {
  temple_ = fixture(folder, "601.json");
  chips_ = fixture(folder, "611.json");
  const rt::Value pickUp = fixture(folder, "603.json");
  const rt::Value exchanges = fixture(folder, "610.json");
  const rt::Value purchase = fixture(folder, "3501.json");
  server.answer(601, FakeGameServer::Responder([this](const Request&) { return replyOf(temple_); }));
  server.answer(611, FakeGameServer::Responder([this](const Request&) { return replyOf(chips_); }));
  // A muse holds one more rune (the fixture's runes in turn) and enables the next item.
  server.answer(602, FakeGameServer::Responder([this](const Request& req) {
    if (!temple_.isObject()) return replyOf(rt::Value::null());
    const int32_t index = req.args["index"].toInt32();
    if (!temple_["rewardsList"].isArray()) temple_.set("rewardsList", rt::Value::array());
    temple_["rewardsList"].push(rt::Value::object({{"runeConfigId", rt::Value::array({index % 3 + 1})}}));
    rt::Value items = temple_["museItems"];
    if (items.isArray() && size_t(index + 1) < items.length()) items.setAt(size_t(index + 1), true);
    return replyOf(rt::Value::null());
  }));
  // A pick-up keeps the held runes and sells the third fixture rune at 100 gold each; nothing stays held.
  server.answer(603, FakeGameServer::Responder([this, pickUp](const Request&) {
    if (!temple_.isObject()) return replyOf(pickUp);
    rt::Value kept = rt::Value::array(), sold = rt::Value::array();
    const rt::Value held = temple_["rewardsList"];
    for (size_t i = 0; i < held.length(); ++i)
      for (size_t j = 0; j < held.at(i)["runeConfigId"].length(); ++j) {
        const rt::Value id = held.at(i)["runeConfigId"].at(j);
        (id.toInt32() == 3 ? sold : kept).push(id);
      }
    temple_.set("rewardsList", rt::Value::array());
    return replyOf(rt::Value::object(
        {{"achievedRuneList", kept}, {"soldRuneList", sold}, {"goldAmount", int32_t(sold.length() * 100)}}));
  }));
  // An exchange spends the chips its entry takes; too few is refused with 600.
  server.answer(612, FakeGameServer::Responder([this, exchanges](const Request& req) -> std::optional<Reply> {
    const rt::Value target = req.args["ids"].at(0);
    for (size_t i = 0; i < exchanges.length(); ++i) {
      const rt::Value stuff = exchanges.at(i)["stuffs"].at(0);
      if (exchanges.at(i)["runeConfigId"] != target || !stuff.isObject()) continue;
      for (size_t j = 0; j < chips_.length(); ++j) {
        rt::Value owned = chips_.at(j);
        if (owned["runeConfigId"] != stuff["runeConfigId"]) continue;
        if (owned["amount"].toInt32() < stuff["amount"].toInt32()) break;
        owned.set("amount", owned["amount"].toInt32() - stuff["amount"].toInt32());
        return replyOf(rt::Value::null());
      }
      break;
    }
    Reply refused;
    refused.errorNo = 600;
    return refused;
  }));
  server.answer(3501, FakeGameServer::Responder([purchase](const Request& req) {
    rt::Value list = purchase["rewardsList"];
    if (req.args["index"].toInt32() == 0 && list.length() > 0) list = rt::Value::array({list.at(0)});
    return replyOf(rt::Value::object({{"rewardsList", list}}));
  }));
}

}  // namespace testsupport
