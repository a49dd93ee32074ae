#pragma once
// A game server's world on the fake server: the login chain, every start-up request answered from the
// fixtures by code, the per-player record of 801/802 kept per account and type, and the prologue battle of
// 4201 played by the server's battles (every 4201 starts it again from its beginning).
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

  /// The player's invasion record as 2402 reports it: the fixture's, then as clearing the cool-down (2407)
  /// and fighting (2406) left it; a test may change it.
  rt::Value& devilState() { return devil_; }

  /// The temple state 601 gives: the fixture's, then as musing (602) added held runes and picking up (603)
  /// took them; and the chip counts 611 gives, as exchanging (612) spent them. A test may change either.
  rt::Value& templeState() { return temple_; }
  rt::Value& chips() { return chips_; }

private:
  void answerMailbox(const std::string& folder);
  void answerFriends(const std::string& folder);
  std::string account(const FakeGameServer::Request& req) const { return accountOf(req.connection); }
  /// The corps commands: 2901 and 2918 from the state that 2910, 2919 and 2952 change, 104 a row per name.
  void answerCorps(const std::string& folder);
  /// The devil-god commands: 2402 from the state that 2406 and 2407 change, 105 the fixture's rows of the
  /// names asked for, 2410 answered empty.
  void answerDevil(const std::string& folder);
  /// A fixture's content (a whole-reply file gives its content), a fresh copy; undefined when there is none.
  static rt::Value fixture(const std::string& folder, const std::string& name);
  /// The temple commands: 601 and 611 from the state that 602, 603 and 612 change; 3501 one reward for one
  /// purchase and the fixture's whole list for ten.
  void answerTemple(const std::string& folder);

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
  rt::Value devil_;
  rt::Value temple_, chips_;
};

}  // namespace testsupport
