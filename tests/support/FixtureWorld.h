#pragma once
// A game server's world on the fake server: the login chain, every start-up request answered from the
// fixtures by code, and the per-player record of 801/802 kept per account and type.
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

  /// The roles an account has; an account never set has one role, roleFor(account).
  void setRoles(const std::string& account, rt::Value roles);
  rt::Value roles(const std::string& account);
  static rt::Value roleFor(const std::string& account);

  /// The stored content of a record type, undefined when none.
  rt::Value record(const std::string& account, const std::string& type) const;
  void setRecord(const std::string& account, const std::string& type, rt::Value content);
  /// How many 802 writes of the type the account made.
  int writes(const std::string& account, const std::string& type) const;
  /// The account that logged in on a connection (1 for the first), empty before its LOGIN.
  std::string accountOf(size_t connection) const;

  /// The player's corps state as 2901 reports it: the fixture's, then as creating (2910) and quitting (2919)
  /// left it; a test may change it.
  rt::Value& corpsState() { return corps; }

private:
  std::string account(const FakeGameServer::Request& req) const { return accountOf(req.connection); }
  /// The corps commands: 2901 and 2918 from the state that 2910, 2919 and 2952 change, 104 a row per name.
  void answerCorps(const std::string& folder);

  FakeGameServer& server;
  std::map<size_t, std::string> accounts;
  std::map<std::string, rt::Value> roleLists;
  std::map<std::pair<std::string, std::string>, rt::Value> records;
  std::map<std::pair<std::string, std::string>, int> writeCounts;
  rt::Value corps, corpsDetail;
};

}  // namespace testsupport
