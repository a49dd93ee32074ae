// The arena and sparring on the fixture world. The arena: 1801 answers the state that 1802 (a challenge
// spends a chance; a lost one starts the fail cool-down), 1808 (a bought chance) and 1810 (the cool-down
// cleared) change, 1809 the line-ups of the names asked. Sparring: 2701 answers the state that 2703 (a
// battle on the server's record, whose win beats the opponent and grants its points), 2705 (a bought
// chance), 2712 (a new draw and its cool-down) and 2711 (an exchange: the next card unlocks, and a pack once
// every card of its stars is taken) change; 2702 the opponents drawn last.
#include <map>
#include <string>

#include "support/FakeBattleServer.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

constexpr int kCrystal = 2;
constexpr int kPoints = 8;
// Shortage errnos are 499 plus the currency's term, the same sum FixtureWorld::pay returns: 499 +
// 2 for crystals, 499 + 8 for points.
constexpr int kCrystalShort = 501;
constexpr int kPointsShort = 507;
constexpr int kNoChallengeLeft = 1800;
// An errno that shares its number with the command 2701; here it goes out as the error of a 2703
// reply.
constexpr int kNoLearnLeft = 2701;
constexpr int kRefused = 1;
/// The stars of the cheapest pack; the packs follow by one star each.
constexpr int kFirstPackStars = 3;

int32_t intOf(const rt::Value& record, const char* field) { return record[field].toInt32(); }

// A value that is no array counts as an empty list, so a set missing from the state simply holds
// nothing.
bool holds(const rt::Value& list, const rt::Value& v) {
  for (size_t i = 0; list.isArray() && i < list.length(); ++i)
    if (list[i] == v) return true;
  return false;
}

// Keeps an array field as a set: a missing field is created first, and a value already there is
// not added twice.
void addTo(rt::Value& record, const char* field, const rt::Value& v) {
  if (!record[field].isArray()) record.set(field, rt::Value::array());
  if (!holds(record[field], v)) record[field].push(v);
}

/// The price of a list of tiers' purchase after `bought`, as the configuration gives it; 0 when none.
int32_t tierAmount(const rt::Value& tiers, int32_t bought) {
  // The rows are numbered from 1, so the next purchase looks for count bought + 1. With rows 1, 2
  // and 3, bought = 1 takes the price of row 2, while bought = 7 matches none and falls through to
  // the last row.
  for (size_t i = 0; i < tiers.length(); ++i)
    if (tiers[i]["count"].toInt32() == bought + 1 && tiers[i]["consumes"].length() > 0)
      return tiers[i]["consumes"][0]["amount"].toInt32();
  // Must come before the last row is read, since an empty list has no row at length - 1.
  if (tiers.length() == 0) return 0;
  const rt::Value last = tiers[tiers.length() - 1]["consumes"];
  return last.length() > 0 ? last[0]["amount"].toInt32() : 0;
}
}  // namespace

// Turns finished battles into beaten opponents. Nothing calls back when a battle ends, so 2701 and
// 2703 run this first and bring the state up to date on demand. A fight whose battle is unknown or
// has not pushed its result stays open for the next call.
void FixtureWorld::settleSparringFights() {
  std::vector<SparringFight> open;
  for (const auto& f : sparringFights_) {
    const auto* state = server.battles().state(f.fightId);
    if (!state || state->resultPushes == 0) {
      open.push_back(f);
      continue;
    }
    // Its points came with the result's rewards.
    addTo(sparring_, "defeatedRoleSet", rt::Value(f.opponent));
  }
  // Dropping the settled fights means each one is booked once.
  sparringFights_ = std::move(open);
}

// Loads the arena's fixtures and registers its answers. The handlers of 1801, 1802, 1808 and 1810
// work on the one arena_ and are registered only when the 1801 fixture is an object; 1804 and 1805
// each need their own list, and 1809 is answered in any case.
void FixtureWorld::answerArena(const std::string& folder) {
  // The handlers write into this state, so it is a copy of the fixture's value; replies are copied
  // again so that a later change does not reach one already given.
  arena_ = copyOf(fixture(folder, "1801.json"));
  arenaChallenge_ = copyOf(fixture(folder, "1802.json"));
  const rt::Value arenaConfig = fixture(folder, "1800.json");
  const rt::Value lineUps = fixture(folder, "1809.json");
  if (arena_.isObject()) {
    server.answer(1801, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
      return replyOf(copyOf(arena_));
    }));
    server.answer(1802, FakeGameServer::Responder([this, roleRows = fixture(folder, "102.json"), fixtureHero =
                                                        fixture(folder, "901.json")["name"].toString()](const Request& req)
                                                       -> std::optional<Reply> {
      // Refused before anything changes, so a challenge without a chance costs nothing and starts
      // no cool-down.
      if (intOf(arena_, "leftChallengeCount") <= 0) return replyOf(rt::Value::null(), kNoChallengeLeft);
      arena_.set("leftChallengeCount", intOf(arena_, "leftChallengeCount") - 1);
      // The outcome comes from the prepared challenge, whoever the opponent is; the name asked
      // matters just for the ranks.
      const rt::Value result = arenaChallenge_["fightResultMap"];
      if (result["fightResult"].toString() != "win") {
        // Marks when the cool-down began, in server time; 1810 sets it back to 0.
        arena_.set("markCdTime", static_cast<int32_t>(serverNow()));
      } else {
        // A win over a better-ranked player takes its rank; the beaten player takes the old one.
        const std::string opponent = req.args["name"].toString();
        // Stays 0 when no rank is known for the opponent, and then no ranks change hands.
        int32_t theirs = 0;
        for (size_t i = 0; i < roleRows.length(); ++i)
          if (roleRows[i]["name"].toString() == opponent) theirs = roleRows[i]["arenaRank"].toInt32();
        // A rank moved by an earlier win overrides the fixture row, which is never rewritten.
        if (auto moved = arenaRanks_.find(opponent); moved != arenaRanks_.end()) theirs = moved->second;
        const int32_t mine = intOf(arena_, "arenaRank");
        // A smaller number is the better rank, and a rank of 0 or less means the player has none
        // yet. At 12 against 5 the player becomes 5 and the opponent 12; at 5 against 12 nothing
        // moves.
        if (theirs > 0 && (mine <= 0 || theirs < mine)) {
          arena_.set("arenaRank", theirs);
          // The player's rank is filed under the fixture hero's name, not the role's own, because
          // the fixture lists know the player by that name.
          arenaRanks_[fixtureHero] = theirs;
          arenaRanks_[opponent] = mine;
        }
      }
      // Rewards are credited after a loss as well, with whatever the prepared result lists.
      credit(result["rewards"]);
      return replyOf(copyOf(arenaChallenge_));
    }));
    server.answer(1808, FakeGameServer::Responder([this, arenaConfig](const Request&) -> std::optional<Reply> {
      // The price depends on the purchases made so far, so it has to be read before
      // boughtChallengeCount goes up.
      const int32_t price = tierAmount(arenaConfig["challengeCountConsumes"], intOf(arena_, "boughtChallengeCount"));
      if (currency(kCrystal) < price) return replyOf(rt::Value::null(), kCrystalShort);
      addCurrency(kCrystal, -price);
      arena_.set("boughtChallengeCount", intOf(arena_, "boughtChallengeCount") + 1);
      // One purchase adds a whole unit of chances: with a unit of 5, 2 chances left become 7.
      arena_.set("leftChallengeCount", intOf(arena_, "leftChallengeCount") + intOf(arenaConfig, "challengeCountUnit"));
      return replyOf(rt::Value::null());
    }));
    server.answer(1810, FakeGameServer::Responder([this, arenaConfig](const Request&) -> std::optional<Reply> {
      // A flat price from the configuration, unlike the tiers of 1808.
      const int32_t price = arenaConfig["clearFightFailCDConsumes"][0]["amount"].toInt32();
      if (currency(kCrystal) < price) return replyOf(rt::Value::null(), kCrystalShort);
      addCurrency(kCrystal, -price);
      arena_.set("markCdTime", 0);
      return replyOf(rt::Value::null());
    }));
  }
  // The ranking holds the player under the role's own name, where the fixtures name the fixture hero.
  const std::string fixtureHero = fixture(folder, "901.json")["name"].toString();
  for (int code : {1804, 1805}) {
    const rt::Value names = fixture(folder, std::to_string(code) + ".json");
    if (!names.isArray()) continue;
    server.answer(code, FakeGameServer::Responder([this, names, fixtureHero](const Request& req) -> std::optional<Reply> {
      // A fresh copy for each request, since setAt writes into it and accounts may have different
      // role names.
      rt::Value out = copyOf(names);
      // The name belongs to the account that asks. Without one the loop below does not run and the
      // fixture's names go out as they are.
      const rt::Value own = roles(account(req))[0]["name"];
      for (size_t i = 0; i < out.length() && own.isString(); ++i)
        if (out[i].toString() == fixtureHero) out.setAt(i, own);
      return replyOf(out);
    }));
  }
  // Every player has a line-up: the fixture's, else the cards its role row shows.
  const rt::Value roleRows = fixture(folder, "102.json");
  server.answer(1809, FakeGameServer::Responder([lineUps, roleRows](const Request& req) -> std::optional<Reply> {
    rt::Value out = rt::Value::array();
    const rt::Value names = req.args["names"];
    // Line-ups follow the order of the names asked. A name found in neither fixture is left out,
    // so the reply can be shorter than the request.
    for (size_t n = 0; n < names.length(); ++n) {
      rt::Value lineUp;
      for (size_t i = 0; i < lineUps.length(); ++i)
        if (lineUps[i]["name"] == names[n]) lineUp = copyOf(lineUps[i]);
      // Runs only while no line-up was found, and stops at the first role row that supplies one.
      for (size_t i = 0; !lineUp.isObject() && i < roleRows.length(); ++i) {
        if (roleRows[i]["name"] != names[n]) continue;
        rt::Value cards = rt::Value::array();
        const rt::Value shown = roleRows[i]["priorCardList"];
        // A role row gives no levels to this answer, so the shown cards go out at level 1, without
        // runes or beauties.
        for (size_t k = 0; k < shown.length(); ++k)
          cards.push(rt::Value::object({{"configId", shown[k]["configId"]}, {"level", 1}}));
        lineUp = rt::Value::object({{"name", names[n]}, {"cards", cards}, {"runes", rt::Value::array()},
                                    {"beautys", rt::Value::array()}});
      }
      if (lineUp.isObject()) out.push(lineUp);
    }
    return replyOf(out);
  }));
}

// Loads the sparring fixtures and registers the answers, which share sparring_, opponents_ and the
// list of open fights. Without a 2701 object there is no state to change, and none of the commands
// is registered.
void FixtureWorld::answerSparring(const std::string& folder) {
  sparring_ = copyOf(fixture(folder, "2701.json"));
  opponents_ = copyOf(fixture(folder, "2702.json"));
  draw_ = copyOf(fixture(folder, "2712.json"));
  learnResult_ = copyOf(fixture(folder, "-2704.json"));
  const rt::Value config = fixture(folder, "2700.json");
  const rt::Value exchanges = fixture(folder, "2710.json");
  const rt::Value cards = fixture(folder, "200.json");
  const rt::Value record = fixture(folder, "battles/campaign.json");
  if (!sparring_.isObject()) return;
  server.answer(2701, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // A battle that ended since the last request has to show in defeatedRoleSet before the state
    // is copied out.
    settleSparringFights();
    return replyOf(copyOf(sparring_));
  }));
  server.answer(2702, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(opponents_));
  }));
  server.answer(2712, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // Replaces the opponents for 2702 and for the check in 2703, so names from the previous draw
    // can no longer be fought unless drawn again.
    opponents_ = copyOf(draw_);
    sparring_.set("markCdTime", static_cast<int32_t>(serverNow()));
    sparring_.set("refurbishOpponentCount", intOf(sparring_, "refurbishOpponentCount") + 1);
    return replyOf(copyOf(opponents_));
  }));
  server.answer(2703, FakeGameServer::Responder([this, record](const Request& req) -> std::optional<Reply> {
    // Settling first lets the check below refuse an opponent beaten a moment ago, even if the
    // client has not asked 2701 in between.
    settleSparringFights();
    if (intOf(sparring_, "leftLearnCount") <= 0) return replyOf(rt::Value::null(), kNoLearnLeft);
    const std::string name = req.args["name"].toString();
    // The opponent must be in the current draw and not yet beaten; a refusal comes before the
    // chance is spent.
    if (!holds(opponents_, rt::Value(name)) || holds(sparring_["defeatedRoleSet"], rt::Value(name)))
      return replyOf(rt::Value::null(), kRefused);
    sparring_.set("leftLearnCount", intOf(sparring_, "leftLearnCount") - 1);
    // The counter gives learn-1, learn-2 and so on, so a fight's state can be found by an id that
    // no other sparring fight has.
    const std::string fightId = "learn-" + std::to_string(++sparringFightCount_);
    auto battle = FakeBattleServer::fromRecord(fightId, record, -2704);
    battle.result = copyOf(learnResult_);
    // The battle must be known to the battle server before the reply hands out its id.
    server.battles().add(std::move(battle));
    // Keeps the opponent's name beside the fight, since settleSparringFights needs it once the
    // result is out.
    sparringFights_.push_back({fightId, name});
    return replyOf(rt::Value::object({{"fightId", fightId}}));
  }));
  server.answer(2705, FakeGameServer::Responder([this, config](const Request&) -> std::optional<Reply> {
    const int32_t price = tierAmount(config["learnCountConsumes"], intOf(sparring_, "boughtLearnCount"));
    if (currency(kCrystal) < price) return replyOf(rt::Value::null(), kCrystalShort);
    addCurrency(kCrystal, -price);
    sparring_.set("boughtLearnCount", intOf(sparring_, "boughtLearnCount") + 1);
    // A purchase gives one chance here, where the arena's gives a configured unit.
    sparring_.set("leftLearnCount", intOf(sparring_, "leftLearnCount") + 1);
    return replyOf(rt::Value::null());
  }));
  server.answer(2711, FakeGameServer::Responder([this, exchanges, cards](const Request& req) -> std::optional<Reply> {
    const rt::Value id = rt::Value(req.args["id"].toInt32());
    // An exchange must exist, be unlocked and not be taken yet; any other request is refused
    // before points are spent.
    const rt::Value item = byConfigId(exchanges, id.toInt32());
    if (!item.isObject() || !holds(sparring_["activedIntegralExchangeSet"], id) ||
        holds(sparring_["obtainedIntegralExchangeSet"], id))
      return replyOf(rt::Value::null(), kRefused);
    const int32_t price = item["consumes"].length() > 0 ? item["consumes"][0]["amount"].toInt32() : 0;
    if (currency(kPoints) < price) return replyOf(rt::Value::null(), kPointsShort);
    // Points are not among the currencies addCurrency pushes, so this spending sends no value
    // update.
    addCurrency(kPoints, -price);
    // Booked before the check for the pack below, which must count this card among the taken ones.
    addTo(sparring_, "obtainedIntegralExchangeSet", id);
    auto starsOf = [&cards](const rt::Value& entry) {
      return byConfigId(cards, entry["rewards"]["card"][0]["configId"].toInt32())["star"].toInt32();
    };
    rt::Value got = rt::Value::array();
    if (item["isPackageExchange"].toBoolean()) {
      // A pack gives three cards of its stars.
      int packs = 0;
      // Counts the packs listed before this one, which gives its stars: the second pack has packs
      // = 1 and so 3 + 1 = 4 stars.
      for (size_t i = 0; i < exchanges.length() && exchanges[i]["configId"] != id; ++i)
        if (exchanges[i]["isPackageExchange"].toBoolean()) ++packs;
      // Takes the first cards of those stars in configuration order, so the draw is the same every
      // time; fewer than three come when there are fewer.
      for (size_t i = 0; i < cards.length() && got.length() < 3; ++i)
        if (cards[i]["star"].toInt32() == kFirstPackStars + packs) got.push(cards[i]["configId"]);
    } else {
      got.push(item["rewards"]["card"][0]["configId"]);
      // The next card unlocks; a pack unlocks once every card of its stars is taken.
      bool after = false;
      // Looks for the first card row after the one taken, skipping packs. After the last card
      // nothing more unlocks.
      for (size_t i = 0; i < exchanges.length(); ++i) {
        if (exchanges[i]["isPackageExchange"].toBoolean()) continue;
        if (after) {
          addTo(sparring_, "activedIntegralExchangeSet", exchanges[i]["configId"]);
          break;
        }
        after = exchanges[i]["configId"] == id;
      }
      const int32_t stars = starsOf(item);
      // One card of these stars still missing from the obtained set keeps the pack locked.
      bool allTaken = true;
      for (size_t i = 0; i < exchanges.length(); ++i)
        if (!exchanges[i]["isPackageExchange"].toBoolean() && starsOf(exchanges[i]) == stars &&
            !holds(sparring_["obtainedIntegralExchangeSet"], exchanges[i]["configId"]))
          allTaken = false;
      int packs = 0;
      for (size_t i = 0; allTaken && i < exchanges.length(); ++i) {
        if (!exchanges[i]["isPackageExchange"].toBoolean()) continue;
        // The count goes up after the comparison. For stars = 4 the first pack gives 3 + 0 and is
        // passed over, and the second gives 3 + 1 and unlocks.
        if (kFirstPackStars + packs++ == stars) addTo(sparring_, "activedIntegralExchangeSet", exchanges[i]["configId"]);
      }
    }
    rt::Value out = rt::Value::object(
        {{"rewards", rt::Value::object({{"cardConfigId", got}, {"consumes", rt::Value::array()}})},
         {"passRewards", rt::Value::object()}});
    // The same rewards object is sent and credited, so the owned cards match what the reply names.
    credit(out["rewards"]);
    return replyOf(out);
  }));
}

}  // namespace testsupport
