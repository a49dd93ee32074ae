// The shop and the lucky wheel of the fixture world: purchases change the counters 1001 reports, spins
// advance the counters 3401 reports.

#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

// Also the answer to a purchase that names no goods or goods the shop doesn't list.
constexpr int kLimitReached = 1000;

/// A deep copy, so a reply sent never shares its records with the state that changes later.
/// The entry {configId, ...} of a list, or undefined.
/// Adds n to the count of id in a counter list, making the entry when there is none.
void raise(rt::Value& list, int32_t id, int n) {
  // The entry found is changed in place, so the caller's list, and the shop state holding it, sees
  // the new count.
  rt::Value entry = byConfigId(list, id);
  if (entry.isUndefined()) {
    list.push(rt::Value::object({{"configId", id}, {"count", n}}));
    return;
  }
  entry.set("count", entry["count"].toInt32() + n);
}

/// A cell's configured rewards as the server's reward object.
rt::Value rewardObject(const rt::Value& cell) {
  // Amounts come from each reward's min, so a given cell yields the same reward every time.
  // Currencies become term and amount pairs, while a card or rune is listed once per copy: a card
  // with min 3 puts its id in the list three times.
  rt::Value out = rt::Value::object();
  rt::Value consumes = rt::Value::array(), cards = rt::Value::array(), runes = rt::Value::array();
  const rt::Value r = cell["rewards"];
  for (size_t i = 0; i < r["currency"].length(); ++i)
    consumes.push(rt::Value::object({{"term", r["currency"][i]["configId"]}, {"amount", r["currency"][i]["min"]}}));
  for (const char* kind : {"card", "rune"})
    for (size_t i = 0; i < r[kind].length(); ++i)
      for (int k = 0; k < r[kind][i]["min"].toInt32(); ++k)
        (std::string(kind) == "card" ? cards : runes).push(r[kind][i]["configId"]);
  // Only the first experience entry counts, and the field is left out when there is none.
  if (r["experience"].length() > 0) out.set("experience", r["experience"][0]["min"]);
  out.set("consumes", consumes);
  out.set("cardConfigId", cards);
  out.set("runeConfigId", runes);
  return out;
}

/// The spin entry for the count, or the one of the largest count when none is that large.
rt::Value spinEntry(const rt::Value& config, int count) {
  rt::Value entries = config["differCountTurnTableItems"];
  rt::Value best;
  int bestCount = -1;
  // An exact match wins at once; otherwise the entry with the largest count serves, even when the
  // missing count lies in a gap. With entries for 1, 2 and 5, count 2 gives the second, while 3
  // and 9 both give the one for 5.
  for (size_t i = 0; i < entries.length(); ++i) {
    const int c = entries[i]["count"].toInt32();
    if (c == count) return entries[i];
    if (c > bestCount) bestCount = c, best = entries[i];
  }
  return best;
}
rt::Value cellsFor(const rt::Value& config, int count) { return spinEntry(config, count)["turnTableCells"]; }

}  // namespace

double FixtureWorld::serverNow() const {
  // Loop time is in milliseconds and the base in seconds: stamped at 5000 and read at 8500, the
  // clock shows the base plus 3.5. Without a running loop the time counts as 0.
  const double now = rt::Loop::hasCurrent() ? rt::Loop::current().now() : 0;
  return clockBase_ + (now - clockStamp_) / 1000;
}

void FixtureWorld::answerStore(const std::string& folder) {
  const rt::Value clock = fixture(folder, "30.json");
  if (clock.isNumber()) {
    clockBase_ = clock.toNumber();
    server.answer(30, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
      // Each answer restarts the count from the base, so the time the client is told and
      // serverNow() agree at that moment.
      clockStamp_ = rt::Loop::hasCurrent() ? rt::Loop::current().now() : 0;
      return replyOf(rt::Value(clockBase_));
    }));
  }

  shopGoods_ = fixture(folder, "1000.json");
  shop_ = fixture(folder, "1001.json");
  shopRewards_ = fixture(folder, "1002.json")["rewardsList"];
  // Without both the goods and the counters, 1001 and 1002 get no stateful answer.
  if (shop_.isObject() && shopGoods_.isArray()) {
    server.answer(1001, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
      return replyOf(copyOf(shop_));
    }));
    server.answer(1002, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
      const rt::Value ids = req.args["ids"];
      // The length of ids is the number of packs bought, and the first id alone decides which
      // goods they are.
      const int n = static_cast<int>(ids.length());
      const int32_t id = n > 0 ? ids[0].toInt32() : 0;
      const rt::Value row = byConfigId(shopGoods_, id);
      if (n == 0 || row.isUndefined()) return replyOf(rt::Value::null(), kLimitReached);
      const bool temporary = row["lang"].toString().find("showType=临时") != std::string::npos;
      rt::Value counters = shop_[temporary ? "temporaryBuyInfo" : "accumulateBuyInfo"];
      // A missing counter list is created and attached to the shop state, so the count raised
      // below shows up in the next 1001.
      if (!counters.isArray()) {
        counters = rt::Value::array();
        shop_.set(temporary ? "temporaryBuyInfo" : "accumulateBuyInfo", counters);
      }
      // A purchase is refused whole rather than cut to what is left: with 3 bought and a maximum
      // of 5, asking for 3 more gives 6 and fails.
      if (byConfigId(counters, id)["count"].toInt32() + n > row["maxSellCount"].toInt32())
        return replyOf(rt::Value::null(), kLimitReached);
      const int32_t cd = row["freeBuyCD"].toInt32();
      rt::Value marks = shop_["freeBuyCdInfo"];
      rt::Value mark = byConfigId(marks, id);
      // Only a single pack can be free. A negative cool-down means never free, goods without a
      // mark are free right away, and the cool-down is over from the very second it ends.
      const bool free = n == 1 && cd >= 0 && (mark.isUndefined() || mark["markCdTime"].toNumber() + cd <= serverNow());
      // Each pack bought pays the step of its ordinal in the period; a free one pays nothing.
      const int32_t bought = byConfigId(counters, id)["count"].toInt32();
      rt::Value price = rt::Value::array();
      // With 2 already bought and 3 asked for, the steps charged are 3, 4 and 5.
      for (int k = 0; !free && k < n; ++k) price.push(priceStep(row["goodsConsumes"], bought + k + 1));
      // Payment comes before any counter or mark changes, so a shortage leaves the purchase
      // records as they were; its number is passed on as the error.
      if (int shortage = pay(price)) return replyOf(rt::Value::null(), shortage);
      // A free pack only restarts the cool-down. It isn't counted, so it neither uses up the limit
      // nor raises the next price.
      if (free) {
        if (mark.isUndefined()) {
          mark = rt::Value::object({{"configId", id}});
          marks.push(mark);
        }
        mark.set("markCdTime", static_cast<int32_t>(serverNow()));
      } else {
        raise(counters, id, n);
        // Temporary goods are limited by their own list but are also added to the ordinary
        // counters when those exist.
        if (temporary) {
          rt::Value ordinary = shop_["accumulateBuyInfo"];
          if (ordinary.isArray()) raise(ordinary, id, n);
        }
      }
      rt::Value list = rt::Value::array();
      // The fixture's rewards are handed out in turn and start over when they run out: with 2 of
      // them, 3 packs get the first, the second and the first again.
      for (int i = 0; i < n && shopRewards_.length() > 0; ++i) list.push(copyOf(shopRewards_[i % shopRewards_.length()]));
      for (size_t i = 0; i < list.length(); ++i) credit(list[i]["rewards"]);
      return replyOf(rt::Value::object({{"rewardsList", list}}));
    }));
  }

  wheelConfig_ = fixture(folder, "3400.json");
  wheel_ = fixture(folder, "3401.json");
  if (wheel_.isObject() && wheelConfig_.isObject()) {
    server.answer(3401, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
      return replyOf(copyOf(wheel_));
    }));
    server.answer(3402, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
      // Both counters are read before paying, and the cost and cells are those of the spin about
      // to happen: after 2 spins today, the entry for 3 is used.
      const int today = wheel_["todayTurnCount"].toInt32();
      const int month = wheel_["accumulateTurnCount"].toInt32() + 1;
      if (int shortage = pay(spinEntry(wheelConfig_, today + 1)["consumes"])) return replyOf(rt::Value::null(), shortage);
      // Tests can queue the cells to land on; once the queue is empty, the wheel stops at cell 0.
      // A cell is taken only after payment, so a refused spin leaves the queue alone.
      const int cell = wheelCells_.empty() ? 0 : wheelCells_.front();
      if (!wheelCells_.empty()) wheelCells_.pop_front();
      wheel_.set("todayTurnCount", today + 1);
      wheel_.set("accumulateTurnCount", month);
      rt::Value out = rt::Value::object({{"cellIndex", cell},
                                         {"rewards", rewardObject(cellsFor(wheelConfig_, today + 1)[cell])}});
      // The extra reward comes on the one spin that reaches the maximum exactly, not on the spins
      // after it.
      if (month == wheelConfig_["maxAccumulateCount"].toInt32())
        out.set("accumulateRewards", rt::Value::object({{"cardConfigId", rt::Value::array({rt::Value(1)})}}));
      credit(out["rewards"]);
      credit(out["accumulateRewards"]);
      return replyOf(out);
    }));
  }
}

}  // namespace testsupport
