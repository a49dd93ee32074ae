#pragma once
// A game server's world on the fake server: the login chain, every start-up request answered from the
// fixtures by code, the per-player record of 801/802 kept per account and type, and the prologue battle of
// 4201 played by the server's battles (every 4201 starts it again from its beginning).
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "runtime/core/Value.h"
#include "support/FakeGameServer.h"

namespace testsupport {

class FixtureWorld {
public:
  /// Loads the fixtures of folder (default tests/support/fixtures) into server and answers the login chain
  /// (11, 3700, 12, 13, 14, 15) and the per-player record (801, 802) on top of them.
  explicit FixtureWorld(FakeGameServer& server, const std::string& folder = "");

  /// The fight id the fixture 4201 hands out.
  static std::string prologueFightId();

  /// The roles an account has; an account never set has one role, roleFor(account).
  void setRoles(const std::string& account, rt::Value roles);
  rt::Value roles(const std::string& account);
  static rt::Value roleFor(const std::string& account);

  /// The stored content of a record type, undefined when none.
  rt::Value record(const std::string& account, const std::string& type) const;
  void setRecord(const std::string& account, const std::string& type, rt::Value content);
  /// How many 802 writes of the type the account made.
  int writes(const std::string& account, const std::string& type) const;
  /// The mailbox 1201 to 1204 work on: entries {id, isRead, time, title, content}; at start the 1201
  /// fixture's rows, each with the 1202 fixture's content of its id (else empty).
  void setMails(rt::Value mails) { mails_ = std::move(mails); }
  const rt::Value& mails() const { return mails_; }

  /// The friends world 1101 to 1109 and 103 work on: the state 1101 gives (friends, requests, benefactorSet,
  /// donateToOtherSet, hadReceivedSet; at start the 1101 fixture), the role rows 103 gives by name (the 103
  /// fixture) and the names a default search suggests (the 1106 fixture).
  rt::Value& friendState() { return friendState_; }
  rt::Value& players() { return players_; }
  rt::Value& suggestions() { return suggestions_; }

  /// The account that logged in on a connection (1 for the first), empty before its LOGIN.
  std::string accountOf(size_t connection) const;

  /// The player's corps state as 2901 reports it: the fixture's, then as creating (2910) and quitting (2919)
  /// left it; a test may change it.
  rt::Value& corpsState() { return corps; }
  /// The corps detail 2918 reports; the tech, emblem and member commands change it.
  rt::Value& corpsDetailState() { return corpsDetail; }
  /// The names 2920 and 2921 report: members, and the players asking to join.
  rt::Value& corpsMembers() { return corpsMembers_; }
  rt::Value& corpsApplicants() { return corpsApplicants_; }

  /// The sign-in record 2101 gives ({days, todaySignFlag}; at start the 2101 fixture): 2102 signs today
  /// once (days + 1). The level rewards taken as 911 gives them (at start the 911 fixture); 912 adds one.
  rt::Value& signState() { return signState_; }
  rt::Value& levelRewardsTaken() { return levelRewardsTaken_; }
  /// The gift code 4101 accepts once (4103 after that); kUsedGiftCode gets 4101, kExpiredGiftCode 4102, any
  /// other code 4100.
  static constexpr const char* kGiftCode = "SANGUO2024";
  static constexpr const char* kUsedGiftCode = "USED0001";
  static constexpr const char* kExpiredGiftCode = "OLD0001";

  /// The deck record 401 gives: the 401 fixture's, then as 402 (current group) and 403 (a group stored
  /// whole) left it; a test may change it.
  rt::Value& deckRecord() { return decks_; }

  /// The shop state 1001 gives: the fixture's, then as purchases (1002) left it: counters raised, a free
  /// purchase marked, a purchase over the limit refused with 1000; 1002 gives the fixture's rewardsList cut
  /// (or repeated) to one entry per pack bought.
  rt::Value& shopState() { return shop_; }
  /// The wheel's counters 3401 gives; each 3402 raises both and lands on the next of wheelCells (0 when
  /// none is left), with that cell's rewards and, at the monthly count, the accumulation reward.
  rt::Value& wheelState() { return wheel_; }
  std::deque<int>& wheelCells() { return wheelCells_; }

  /// The owned beauties 1701 gives (at start the 1701 fixture), as 1702, 1711 and 1712 change them.
  rt::Value& beauties() { return beauties_; }
  /// The rolls the next 1711s give, in order; with none left, the 1711 fixture's.
  std::deque<rt::Value>& beautyRolls() { return beautyRolls_; }
  /// The currencies 500 gives (at start the 500 fixture), as purchases and 502 change them.
  rt::Value& currencies() { return currencies_; }
  int32_t currency(int32_t term) const;
  void addCurrency(int32_t term, int32_t amount);

private:
  void answerMailbox(const std::string& folder);
  void answerFriends(const std::string& folder);
  std::string account(const FakeGameServer::Request& req) const { return accountOf(req.connection); }
  /// The corps commands: 2901 and 2918 from the state that 2910, 2919 and 2952 change, 104 a row per name.
  void answerCorps(const std::string& folder);
  /// The members, requests, tribute, shop and emblem commands (2911 to 2914, 2920, 2921, 2931 to 2933,
  /// 2941, 2942, 2950, 2951) over the same corps state.
  void answerCorpsTabs(const std::string& folder);
  /// The events window: sign-in (2101, 2102), level rewards (911, 912) and gift codes (4101).
  void answerNews(const std::string& folder);
  /// The deck commands: 401 from the record that 402 and 403 change.
  void answerDecks(const std::string& folder);
  /// The shop (1001, 1002) and the wheel (3401, 3402), from the state above.
  void answerStore(const std::string& folder);
  /// The beauties (1701, 1702, 1711, 1712), the flower exchange (502) and the currencies (500).
  void answerBeauty(const std::string& folder);
  /// The content of a fixture file of the folder (the shared fixtures when empty); undefined when none.
  static rt::Value fixtureFile(const std::string& folder, const std::string& name);
  /// The server clock as the player's client reads it from 30.
  double serverNow() const;

  FakeGameServer& server;

  std::map<size_t, std::string> accounts;
  std::map<std::string, rt::Value> roleLists;
  std::map<std::pair<std::string, std::string>, rt::Value> records;
  std::map<std::pair<std::string, std::string>, int> writeCounts;
  rt::Value mails_ = rt::Value::array();
  rt::Value friendState_;
  rt::Value players_;
  rt::Value suggestions_;
  rt::Value corps, corpsDetail;
  rt::Value corpsMembers_, corpsApplicants_;
  /// Ranks changed by a transfer, by name, over the role rows of the fixture.
  rt::Value corpsRanks_ = rt::Value::object();
  rt::Value signState_;
  rt::Value levelRewardsTaken_;
  bool giftCodeTaken_ = false;
  rt::Value decks_;
  rt::Value shop_, shopGoods_, shopRewards_;
  rt::Value wheel_, wheelConfig_;
  std::deque<int> wheelCells_;
  rt::Value beauties_, currencies_;
  std::deque<rt::Value> beautyRolls_;
  double clockBase_ = 0, clockStamp_ = 0;
};

}  // namespace testsupport
