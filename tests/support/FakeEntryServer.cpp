/*
 * Plays the sign-in and update endpoints over HTTP. Both routes share one lambda, which decodes
 * the query into a Request, hands it to respond and copies the resulting Answer into an
 * HttpResponse. respond records the request, settles the update path itself, then lets a queued
 * failure of the command step in before commandReply works out the regular reply. Accounts, the
 * server list, the queued failures and the order counter are plain members, so what a test sets
 * takes effect from the next request.
 */
#include "support/FakeEntryServer.h"

#include "runtime/core/Json.h"

namespace testsupport {

namespace {

std::string replyJson(int error, const rt::Value& data) {
  return rt::toJson(rt::Value::object({{"error", error}, {"data", data}}));
}

}  // namespace

struct FakeEntryServer::Impl {
  explicit Impl(rt::Loop& loop, uint16_t port) : http(loop, port) {}
  FakeHttpServer http;
};

// The first value wins when a key is repeated. An absent key gives the same empty string as a key
// sent without a value; keys() tells the two apart.
std::string FakeEntryServer::Request::get(const std::string& key) const {
  for (const auto& [k, v] : query)
    if (k == key) return v;
  return "";
}

std::vector<std::string> FakeEntryServer::Request::keys() const {
  std::vector<std::string> out;
  for (const auto& kv : query) out.push_back(kv.first);
  return out;
}

FakeEntryServer::FakeEntryServer(rt::Loop& loop, uint16_t port) : impl_(std::make_unique<Impl>(loop, port)) {
  auto answer = [this](const HttpRequest& h) {
    Request req;
    req.target = h.target;
    req.path = h.path;
    req.query = h.query;
    req.command = req.get("command");
    // Text that does not parse leaves params undefined and the request still goes on to respond,
    // where login, for one, then answers error 1.
    if (auto p = rt::parseJson(req.get("params"), "entry request params")) req.params = *p;
    Answer a = respond(req);
    HttpResponse r;
    r.status = a.status;
    r.contentType = a.contentType;
    r.body = std::move(a.body);
    r.closeUnanswered = a.close;
    r.holdUnanswered = a.stall;
    return r;
  };
  impl_->http.route(ENTRY_PATH, answer);
  impl_->http.route(UPDATE_PATH, answer);
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
FakeEntryServer::~FakeEntryServer() = default;

uint16_t FakeEntryServer::port() const { return impl_->http.port(); }

std::string FakeEntryServer::entryUrl() const { return impl_->http.url(ENTRY_PATH); }

std::string FakeEntryServer::updateUrl() const { return impl_->http.url(UPDATE_PATH); }

void FakeEntryServer::addAccount(const std::string& sid, Account account) { accounts_[sid] = std::move(account); }

// An unknown sid is made up on the spot and not stored. The same sid gives the same names each
// time: "7" has uid "u-7" and auth code "a-7", the form commandReply turns back into a sid.
FakeEntryServer::Account FakeEntryServer::accountOf(const std::string& sid) const {
  auto it = accounts_.find(sid);
  if (it != accounts_.end()) return it->second;
  return Account{"u-" + sid, "a-" + sid, {}};
}

void FakeEntryServer::addServer(const std::string& id, const std::string& name, const std::string& host, int port) {
  servers_.push(rt::Value::object(
      {{"id", id}, {"name", name}, {"host", host}, {"port", port}, {"payCallback", "http://127.0.0.1/pay"}}));
}

void FakeEntryServer::setServers(rt::Value servers) { servers_ = std::move(servers); }

std::string FakeEntryServer::gameAuthCode(const std::string& authCode, const std::string& serverId) {
  return "g-" + authCode + "-" + serverId;
}

// Failures of one command queue up: Http500 with times 2 followed by Close gives two error pages,
// then one closed connection.
void FakeEntryServer::fail(const std::string& command, Failure failure, int times) {
  failures_[command].emplace_back(failure, times);
}

const std::vector<FakeEntryServer::Request>& FakeEntryServer::requests() const { return requests_; }

std::vector<FakeEntryServer::Request> FakeEntryServer::requestsOf(const std::string& command) const {
  std::vector<Request> out;
  for (const auto& r : requests_)
    if (r.command == command) out.push_back(r);
  return out;
}

void FakeEntryServer::clearRequests() { requests_.clear(); }

size_t FakeEntryServer::unansweredConnections() const { return impl_->http.stalled(); }

FakeEntryServer::Answer FakeEntryServer::respond(Request& req) {
  // Recorded before anything is decided, so failed and stalled requests are listed too.
  requests_.push_back(req);
  // Settled before failures_ is looked at, so fail() has no effect on update requests.
  if (req.path == UPDATE_PATH) {
    rt::Value data = rt::Value::object(
        {{"need_update", false}, {"need_download_complete_apk", false}, {"resource_url", ""}});
    return Answer{200, "application/json", replyJson(0, data)};
  }
  if (req.path != ENTRY_PATH) return Answer{404, "text/html", "<html><body>Not Found</body></html>"};

  auto& pending = failures_[req.command];
  if (!pending.empty()) {
    auto& [failure, times] = pending.front();
    // Copied because the erase below destroys the pair that failure and times refer to.
    const Failure f = failure;
    // A count of -1 is never lowered, so that failure stays at the front, and those queued behind
    // it wait until clearFailures.
    if (times > 0 && --times == 0) pending.erase(pending.begin());
    switch (f) {
      case Failure::ErrorCode: return Answer{200, "application/json", replyJson(9, rt::Value::null())};
      case Failure::Http500:
        return Answer{500, "text/html", "<html><head><title>500</title></head><body>Internal Server Error</body></html>"};
      case Failure::NotJson: return Answer{200, "application/json", "<?php fatal error"};
      case Failure::NoError: return Answer{200, "application/json", "{\"data\":{}}"};
      case Failure::WrongData: return Answer{200, "application/json", replyJson(0, rt::Value::array())};
      case Failure::Close: return Answer{200, "", "", true};
      case Failure::Stall: return Answer{200, "", "", false, true};
      case Failure::Oversized:
      // These two run the command first, so a placeOrder still uses up an order number; the other
      // kinds return without running it.
      case Failure::DeeplyNested: {
        Answer a = commandReply(req);
        a.body.pop_back();  // the reply object's closing brace
        a.body += ",\"pad\":" + (f == Failure::Oversized ? "\"" + std::string(2 << 20, 'x') + "\""
                                                           : std::string(10000, '[') + std::string(10000, ']'));
        a.body += "}";
        return a;
      }
    }
  }
  return commandReply(req);
}

FakeEntryServer::Answer FakeEntryServer::commandReply(const Request& req) {
  const rt::Value& p = req.params;
  const std::string authCode = p["authCode"].toString();
  // Looks through the added accounts first, then takes "a-" plus a sid as the made-up code of that
  // sid, so "a-7" resolves through accountOf("7") without any login before it.
  auto byAuthCode = [&](Account& out) {
    for (const auto& [sid, a] : accounts_)
      if (a.authCode == authCode) return (out = a), true;
    if (authCode.rfind("a-", 0) == 0) return (out = accountOf(authCode.substr(2))), true;
    return false;
  };
  Account account;
  // Each command refuses with its own number, 1 to 4, and an unknown command gets 5, which keeps
  // them apart from the 9 of Failure::ErrorCode.
  if (req.command == "login") {
    if (!p["sid"].isString() || p["sid"].str().empty()) return Answer{200, "application/json", replyJson(1, rt::Value::null())};
    account = accountOf(p["sid"].str());
    return Answer{200, "application/json",
                  replyJson(0, rt::Value::object({{"uid", account.uid}, {"authCode", account.authCode}}))};
  }
  if (req.command == "getServerInfos") {
    if (!byAuthCode(account)) return Answer{200, "application/json", replyJson(2, rt::Value::null())};
    rt::Value enters = rt::Value::array();
    for (const auto& id : account.enters) enters.push(rt::Value::object({{"serverId", id}}));
    return Answer{200, "application/json", replyJson(0, rt::Value::object({{"servers", servers_}, {"enters", enters}}))};
  }
  if (req.command == "enterGame") {
    const std::string serverId = p["serverId"].toString();
    bool listed = false;
    // Ids are compared as text on both sides, since setServers takes entries of any shape.
    for (size_t i = 0; i < servers_.length(); ++i) listed = listed || servers_.at(i)["id"].toString() == serverId;
    if (!byAuthCode(account) || !listed) return Answer{200, "application/json", replyJson(3, rt::Value::null())};
    return Answer{200, "application/json", replyJson(0, gameAuthCode(authCode, serverId))};
  }
  if (req.command == "placeOrder") {
    if (!byAuthCode(account)) return Answer{200, "application/json", replyJson(4, rt::Value::null())};
    // Raised before use, so the first order is "order-1"; all accounts share the one counter.
    return Answer{200, "application/json", replyJson(0, "order-" + std::to_string(++orders_))};
  }
  return Answer{200, "application/json", replyJson(5, rt::Value::null())};
}

}  // namespace testsupport
