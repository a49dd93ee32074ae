// The deck record of the fixture world: 401 gives it, 402 makes a group current, 403 stores a group whole.
#include <fstream>
#include <sstream>

#include "runtime/core/Json.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {

using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

constexpr int kGroups = 4;
constexpr size_t kCardSlots = 10;
constexpr size_t kRuneSlots = 4;
/// What the world answers a group index outside 0-3 with.
constexpr int kBadIndex = 1;

// An empty folder means the default fixture path. Missing, empty or unparsable text, or JSON that
// is not an object, yields group 0 with no groups, so 401 still has a record to answer with.
rt::Value deckFixture(const std::string& folder) {
  std::ifstream in(folder.empty() ? fixturePath("401.json") : folder + "/401.json");
  std::stringstream ss;
  ss << in.rdbuf();
  // A file that failed to open leaves the stream empty, so the parser is skipped and the fallback
  // applies.
  auto v = ss.str().empty() ? std::nullopt : rt::parseJson(ss.str(), "401.json");
  return v && v->isObject() ? *v : rt::Value::object({{"currentGroup", 0}, {"groups", rt::Value::array()}});
}

/// The ids as the server keeps them: slot by slot, the free slots 0.
rt::Value slots(const rt::Value& ids, size_t count) {
  rt::Value out = rt::Value::array();
  // Three card ids become those three and seven zeros; of twelve, the last two are dropped.
  for (size_t i = 0; i < count; ++i) out.push(i < ids.length() ? rt::Value(ids[i].toInt32()) : rt::Value(0));
  return out;
}

bool validIndex(const rt::Value& index) {
  // The range test comes before the cast, so the conversion to int stays defined; 1.5 fails
  // because it differs from 1.
  const double i = index.toNumber();
  return index.isNumber() && i >= 0 && i < kGroups && i == static_cast<int>(i);
}

}  // namespace

void FixtureWorld::answerDecks(const std::string& folder) {
  decks_ = deckFixture(folder);
  server.answer(401, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // A copy: what the client's store keeps never aliases the world's record.
    auto copy = rt::parseJson(rt::toJson(decks_), "deck record");
    return replyOf(copy ? *copy : rt::Value::null());
  }));
  server.answer(402, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    // Checked before the record is touched, so a refused request changes nothing.
    if (!validIndex(req.args["index"])) return replyOf(rt::Value::null(), kBadIndex);
    decks_.set("currentGroup", req.args["index"].toInt32());
    return replyOf(rt::Value::null());
  }));
  server.answer(403, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    if (!validIndex(req.args["index"])) return replyOf(rt::Value::null(), kBadIndex);
    const size_t index = static_cast<size_t>(req.args["index"].toInt32());
    rt::Value groups = decks_["groups"];
    if (!groups.isArray()) {
      groups = rt::Value::array();
      // The new list goes into the record first; the pushes and the setAt below then reach the
      // record through this shared handle.
      decks_.set("groups", groups);
    }
    // Storing group 2 in an empty list first creates blank groups 0 to 2, so setAt has a place to
    // write. The stored group replaces the old one without merging.
    while (groups.length() <= index)
      groups.push(rt::Value::object({{"cards", slots(rt::Value::array(), kCardSlots)},
                                     {"runes", slots(rt::Value::array(), kRuneSlots)},
                                     {"beautyId", 0}}));
    groups.setAt(index, rt::Value::object({{"cards", slots(req.args["cards"], kCardSlots)},
                                           {"runes", slots(req.args["runes"], kRuneSlots)},
                                           {"beautyId", req.args["beautyId"].toInt32()}}));
    return replyOf(rt::Value::null());
  }));
}

}  // namespace testsupport
