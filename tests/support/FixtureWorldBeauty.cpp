// The beauties of the fixture world: 1701 gives the owned ones, 1702 adds one, 1711 rolls a favor (five a
// day), 1712 books the open roll, and 502 exchanges crystals for flowers over the currencies 500 gives.
#include <algorithm>
#include <map>

#include "core/GameCommand.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"

namespace testsupport {

namespace {

using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

constexpr int kFavorsADay = 5;
/// The server's errno of a favor over the daily number.
constexpr int kNoFavorsLeft = 1700;
// Refuses an id that is not configured, a beauty already owned or not owned as the command
// requires, and a booking without an open roll.
constexpr int kUnknown = 1;
constexpr int kShort = 2;
// The arena's offers pay battle merit, whose shortage has its own errno.
constexpr int kMerit = 7;
// Equals kShortOf + kMerit, 499 + 7.
constexpr int kMeritShort = 506;
constexpr int kCrystal = 2;
/// Crystals a roll asked again costs.
constexpr int kAgainPrice = 20;
/// The shortage errno of a currency is this plus its term (500 gold coins, 501 crystals, ...).
constexpr int kShortOf = 499;
/// The currencies the value push carries, by the push's names.
const std::map<int32_t, const char*> kPushedTerms = {
    {1, "goldCoin"}, {2, "crystal"}, {3, "physicalStrength"}, {4, "magicTicket"}, {6, "flower"}};

}  // namespace

// A currency without a row reads as 0, so the shortage checks need no case of their own for it.
int32_t FixtureWorld::currency(int32_t term) const {
  for (size_t i = 0; i < currencies_.length(); ++i)
    if (currencies_[i]["term"].toInt32() == term) return currencies_[i]["amount"].toInt32();
  return 0;
}

// Changes one balance and arranges the push that tells the client. It sets no floor at zero, so
// callers that take something compare with currency() first.
void FixtureWorld::addCurrency(int32_t term, int32_t amount) {
  if (amount == 0) return;
  // The lambda lets a return end the search at the matching row; a new row is added when there is
  // none.
  [&] {
    for (size_t i = 0; i < currencies_.length(); ++i)
      if (currencies_[i]["term"].toInt32() == term) return currencies_[i].set("amount", currencies_[i]["amount"].toInt32() + amount);
    currencies_.push(rt::Value::object({{"term", term}, {"amount", amount}}));
  }();
  // A pending push covers later changes too, because the amounts are read when it is sent: paying
  // crystals and gaining flowers in one action gives one push.
  if (!kPushedTerms.count(term) || valuesChanged_) return;
  // Without a current loop no timer is set and the flag stays up, so the change waits for a direct
  // flushValues.
  valuesChanged_ = true;
  // After the reply that changed it, as a server sends what an action changed once the action is answered.
  if (!rt::Loop::hasCurrent()) return;
  // The timer can outlive the world. The weak pointer tells whether this still exists before it is
  // touched.
  std::weak_ptr<int> alive = valuesAlive_;
  rt::Loop::current().setTimeout(0, [this, alive] {
    if (!alive.expired()) flushValues();
  });
}

void FixtureWorld::flushValues() {
  // Does nothing when no change is pending, so an extra call sends no second push.
  if (!valuesChanged_) return;
  valuesChanged_ = false;
  rt::Value p = rt::Value::object({{"level", -1}, {"experience", -1}});
  // Sends the current amount of every pushed currency, not just the changed ones; one without a
  // row goes out as 0.
  for (const auto& [term, key] : kPushedTerms) p.set(key, currency(term));
  p.set("vipLevel", -1);
  server.push(tarvek::GameCommand::UPDATE_NOTIFY, p);
}

// Pays the whole list or nothing, and returns 0 or the errno of the first currency that falls
// short, in order of term.
int FixtureWorld::pay(const rt::Value& costs) {
  // Rows of the same currency are added up first. With 50 crystals, costs of 30 and 40 would each
  // pass alone, but their sum of 70 does not and gives 499 + 2 = 501. The sums are 64-bit so that
  // adding rows cannot overflow.
  std::map<int32_t, int64_t> due;
  for (size_t i = 0; i < costs.length(); ++i)
    if (costs[i]["amount"].toInt32() > 0) due[costs[i]["term"].toInt32()] += costs[i]["amount"].toInt32();
  for (const auto& [term, amount] : due)
    if (currency(term) < amount) return kShortOf + term;
  // The check above held each sum to an int32 balance, so the cast loses nothing.
  for (const auto& [term, amount] : due) addCurrency(term, -static_cast<int32_t>(amount));
  return 0;
}

// Takes rewards in both shapes: a result's, with consumes and lists of config ids, and a
// configuration's, with rows of configId and min. Parts that are absent add nothing.
void FixtureWorld::credit(const rt::Value& rewards) {
  const rt::Value consumes = rewards["consumes"], configured = rewards["currency"];
  for (size_t i = 0; i < consumes.length(); ++i) addCurrency(consumes[i]["term"].toInt32(), consumes[i]["amount"].toInt32());
  // A configured reward is credited at its min, which keeps the amount predictable.
  for (size_t i = 0; i < configured.length(); ++i) addCurrency(configured[i]["configId"].toInt32(), configured[i]["min"].toInt32());
  for (bool card : {true, false}) {
    const rt::Value ids = rewards[card ? "cardConfigId" : "runeConfigId"], rows = rewards[card ? "card" : "rune"];
    for (size_t i = 0; i < ids.length(); ++i) addOwned(card, ids[i].toInt32());
    for (size_t i = 0; i < rows.length(); ++i)
      for (int32_t k = 0; k < rows[i]["min"].toInt32(); ++k) addOwned(card, rows[i]["configId"].toInt32());
  }
}

void FixtureWorld::addOwned(bool card, int32_t configId) {
  int32_t id = 0;
  // Cards and runes draw from one row of ids, so the highest over both lists counts: cards up to
  // 12 and runes up to 15 give 16.
  for (const rt::Value* owned : {&ownedCards_, &ownedRunes_})
    for (size_t i = 0; i < owned->length(); ++i) id = std::max(id, (*owned)[i]["id"].toInt32());
  rt::Value item = rt::Value::object({{"id", id + 1}, {"configId", configId}, {"level", 0}, {"experience", 0}});
  if (card) {
    const rt::Value row = byConfigId(cardConfigs_, configId);
    // A new item starts at level 0, so its force is the first entry of the card's attack and hit
    // point tables.
    item.set("fightForce", rt::Value::object({{"at", row["attacks"][0].toInt32()}, {"hp", row["hps"][0].toInt32()}}));
  }
  (card ? ownedCards_ : ownedRunes_).push(item);
  (card ? everOwnedCards_ : everOwnedRunes_).insert(configId);
}

// Sets up the currencies as well as the beauties. The arena and sparring answers pay from the same
// currencies_, so a balance changed by one shows in the others.
void FixtureWorld::answerBeauty(const std::string& folder) {
  currencies_ = fixture(folder, "500.json");
  // An array is needed even without a fixture, since addCurrency appends to it.
  if (!currencies_.isArray()) currencies_ = rt::Value::array();
  beauties_ = fixture(folder, "1701.json");
  if (!beauties_.isArray()) beauties_ = rt::Value::array();
  const rt::Value configs = fixture(folder, "1700.json");
  const rt::Value exchanges = fixture(folder, "501.json");
  const rt::Value roll = fixture(folder, "1711.json");

  server.answer(500, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> { return replyOf(copyOf(currencies_)); }));
  // The whole list whatever ids names: the client's store keeps what the last 1701 gave.
  server.answer(1701, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> { return replyOf(copyOf(beauties_)); }));
  server.answer(1702, FakeGameServer::Responder([this, configs](const Request& req) -> std::optional<Reply> {
    const int32_t id = req.args["id"].toInt32();
    const rt::Value row = byConfigId(configs, id);
    // Unknown and already owned beauties are refused alike, before any price is taken.
    if (row.isNullish() || !byConfigId(beauties_, id).isNullish()) return replyOf(rt::Value::null(), kUnknown);
    const rt::Value price = row["consumes"];
    // Only condition type 1 costs something, and then the first price row; other types are added
    // without payment.
    if (row["buyNeedConditionType"].toInt32() == 1 && price.length() > 0) {
      if (currency(price[0]["term"].toInt32()) < price[0]["amount"].toInt32()) return replyOf(rt::Value::null(), kShort);
      addCurrency(price[0]["term"].toInt32(), -price[0]["amount"].toInt32());
    }
    // The owned id differs from the config id, as 7 becomes 307, yet the later commands look a
    // beauty up by its config id.
    beauties_.push(rt::Value::object({{"id", 300 + id}, {"configId", id}, {"level", 1}, {"experience", 0},
                                      {"beautyTrainInfo", rt::Value::object({{"favorCount", 0}})}}));
    return replyOf(rt::Value::null());
  }));
  server.answer(1711, FakeGameServer::Responder([this, roll](const Request& req) -> std::optional<Reply> {
    // Writes through this handle reach the entry in beauties_, which is how the roll is kept for
    // 1712.
    rt::Value owned = byConfigId(beauties_, req.args["id"].toInt32());
    if (owned.isNullish()) return replyOf(rt::Value::null(), kUnknown);
    rt::Value train = owned["beautyTrainInfo"];
    if (!train.isObject()) {
      train = rt::Value::object({{"favorCount", 0}});
      owned.set("beautyTrainInfo", train);
    }
    // Positions are there from a roll until 1712 books it, so their presence means a roll is open.
    // Rolling again then costs crystals but none of the day's favors.
    const bool again = !train["positions"].isNullish();
    if (again) {
      if (currency(kCrystal) < kAgainPrice) return replyOf(rt::Value::null(), kShort);
      addCurrency(kCrystal, -kAgainPrice);
    } else {
      // With favorCount at 4 the fifth roll goes through and makes it 5; the next new roll is
      // refused.
      if (train["favorCount"].toInt32() >= kFavorsADay) return replyOf(rt::Value::null(), kNoFavorsLeft);
      train.set("favorCount", train["favorCount"].toInt32() + 1);
    }
    // Queued rolls are used up first, in order; with an empty queue the fixture's roll is given.
    rt::Value next = beautyRolls_.empty() ? copyOf(roll) : beautyRolls_.front();
    if (!beautyRolls_.empty()) beautyRolls_.pop_front();
    train.set("positions", copyOf(next["positions"]));
    // The experience waits here and reaches the beauty when 1712 books the roll.
    train.set("experience", next["experience"]);
    return replyOf(copyOf(next));
  }));
  server.answer(1712, FakeGameServer::Responder([this, configs](const Request& req) -> std::optional<Reply> {
    const int32_t id = req.args["id"].toInt32();
    rt::Value owned = byConfigId(beauties_, id);
    rt::Value train = owned["beautyTrainInfo"];
    if (owned.isNullish() || train["positions"].isNullish()) return replyOf(rt::Value::null(), kUnknown);
    // The experience table: index level + 1 holds what the next level needs.
    const rt::Value exps = byConfigId(configs, id)["maxExps"];
    int32_t level = owned["level"].toInt32();
    int32_t experience = owned["experience"].toInt32() + train["experience"].toInt32();
    // Climbs as many levels as the experience pays for. At level 1 with 250, and 100 and 200 at
    // indexes 2 and 3, it takes 100, reaches level 2 and stops with 150 left. The table's end or
    // an entry of 0 also stops it, and the rest is kept.
    while (static_cast<size_t>(level + 1) < exps.length() && exps[static_cast<size_t>(level + 1)].toInt32() > 0 &&
           experience >= exps[static_cast<size_t>(level + 1)].toInt32()) {
      experience -= exps[static_cast<size_t>(level + 1)].toInt32();
      ++level;
    }
    owned.set("level", level);
    owned.set("experience", experience);
    // The new object leaves out positions and experience, which closes the roll, and carries
    // favorCount over so that booking does not give the day's favors back.
    owned.set("beautyTrainInfo", rt::Value::object({{"favorCount", train["favorCount"]}}));
    return replyOf(rt::Value::null());
  }));
  server.answer(502, FakeGameServer::Responder([this, exchanges](const Request& req) -> std::optional<Reply> {
    const rt::Value row = byConfigId(exchanges, req.args["id"].toInt32());
    if (row.isNullish()) return replyOf(rt::Value::null(), kUnknown);
    // These are the exchange's two sides; the local pay hides the method of that name inside this
    // handler.
    const rt::Value pay = row["sourceConsumes"], get = row["targetConsumes"];
    // Every cost row is checked before the first is taken, so a refused exchange leaves the
    // balances as they were.
    for (size_t i = 0; i < pay.length(); ++i)
      if (currency(pay[i]["term"].toInt32()) < pay[i]["amount"].toInt32())
        return replyOf(rt::Value::null(), pay[i]["term"].toInt32() == kMerit ? kMeritShort : kShort);
    for (size_t i = 0; i < pay.length(); ++i) addCurrency(pay[i]["term"].toInt32(), -pay[i]["amount"].toInt32());
    for (size_t i = 0; i < get.length(); ++i) addCurrency(get[i]["term"].toInt32(), get[i]["amount"].toInt32());
    return replyOf(rt::Value::null());
  }));
}

}  // namespace testsupport
