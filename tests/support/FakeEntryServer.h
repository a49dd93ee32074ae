#pragma once
// An in-process entry and update server on 127.0.0.1 (over FakeHttpServer): accounts that sign in with a session id, a server list, game auth codes and orders.
// Every request is recorded raw and decoded; each command can be made to fail in each way a real one can.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "support/FakeHttpServer.h"
#include "runtime/core/Value.h"

namespace testsupport {

class FakeEntryServer {
public:
  /// How a request of a command is answered instead of its reply.
  enum class Failure {
    ErrorCode,  // {"error": 9, "data": null}
    Http500,    // status 500 with an HTML page
    NotJson,    // status 200, a body that is not JSON
    NoError,    // a JSON object without `error`
    WrongData,  // `error` 0 and a `data` of the wrong shape
    Close,      // the connection closed without an answer
    Stall,      // never answered, the connection left open
    Oversized,  // the command's own reply with a member that takes it to 2 MiB
    DeeplyNested,  // the command's own reply with a member of 10,000 nested arrays
  };

  struct Request {
    std::string target;   // path and raw query as sent
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    std::string command;
    rt::Value params;     // the parsed `params`, undefined when absent or not JSON
    std::string get(const std::string& key) const;
    std::vector<std::string> keys() const;
  };

  struct Account {
    std::string uid;
    std::string authCode;
    std::vector<std::string> enters;  // server ids, the last login first
  };

  static constexpr const char* ENTRY_PATH = "/game_server/entry.php";
  static constexpr const char* UPDATE_PATH = "/game_server/update.php";

  /// Port 0 picks a free one.
  explicit FakeEntryServer(rt::Loop& loop = rt::Loop::current(), uint16_t port = 0);
  ~FakeEntryServer();
  FakeEntryServer(const FakeEntryServer&) = delete;
  FakeEntryServer& operator=(const FakeEntryServer&) = delete;

  uint16_t port() const;
  std::string entryUrl() const;
  std::string updateUrl() const;

  /// An account signing in with sid. A sid never added signs in as a new account: uid "u-" + sid, auth code
  /// "a-" + sid, no last login.
  void addAccount(const std::string& sid, Account account);
  Account accountOf(const std::string& sid) const;
  /// A server entry as listed: name packs "display;alias;state;RRGGBB".
  void addServer(const std::string& id, const std::string& name, const std::string& host, int port);
  /// The list as sent, entries of any shape (tests of outside input).
  void setServers(rt::Value servers);
  /// The auth code "enterGame" hands out for a server.
  static std::string gameAuthCode(const std::string& authCode, const std::string& serverId);

  /// The next `times` requests of command fail so (−1: all of them).
  void fail(const std::string& command, Failure failure, int times = 1);
  void clearFailures() { failures_.clear(); }

  const std::vector<Request>& requests() const;
  std::vector<Request> requestsOf(const std::string& command) const;
  void clearRequests();
  /// Connections held open without an answer (stalled requests).
  size_t unansweredConnections() const;

private:
  struct Impl;
  struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    bool close = false;
    bool stall = false;
  };
  Answer respond(Request& req);
  Answer commandReply(const Request& req);

  std::unique_ptr<Impl> impl_;
  std::map<std::string, Account> accounts_;
  rt::Value servers_ = rt::Value::array();
  std::map<std::string, std::vector<std::pair<Failure, int>>> failures_;
  std::vector<Request> requests_;
  int orders_ = 0;
};

}  // namespace testsupport
