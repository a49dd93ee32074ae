#include "support/FakeEntryServer.h"

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <array>

#include "runtime/core/Json.h"

namespace testsupport {

using asio::ip::tcp;

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only %XX is decoded: a client that sends a raw "+" or "&" inside a value shows up as a wrong value.
std::string percentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string replyJson(int error, const rt::Value& data) {
  return rt::toJson(rt::Value::object({{"error", error}, {"data", data}}));
}

}  // namespace

struct FakeEntryServer::Impl : std::enable_shared_from_this<Impl> {
  struct Conn {
    explicit Conn(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    std::string in;
    std::array<char, 16 * 1024> buf{};
    bool open = true;
    bool answered = false;
  };

  Impl(FakeEntryServer& o, rt::Loop& l) : owner(&o), loop(l), acceptor(l.io()) {}

  FakeEntryServer* owner;
  rt::Loop& loop;
  tcp::acceptor acceptor;
  std::vector<std::shared_ptr<Conn>> conns;
  bool stopped = false;

  void start(uint16_t port) {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
    acceptor.open(ep.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    accept();
  }

  void stop() {
    stopped = true;
    asio::error_code ec;
    acceptor.close(ec);
    for (auto& c : conns) close(*c);
  }

  void accept() {
    auto conn = std::make_shared<Conn>(loop.io());
    auto self = shared_from_this();
    acceptor.async_accept(conn->socket, [self, conn](const asio::error_code& ec) {
      if (ec || self->stopped) return;
      std::erase_if(self->conns, [](const auto& c) { return !c->open; });
      self->conns.push_back(conn);
      self->read(conn);
      self->accept();
    });
  }

  void close(Conn& c) {
    c.open = false;
    asio::error_code ec;
    c.socket.shutdown(tcp::socket::shutdown_both, ec);
    c.socket.close(ec);
  }

  void read(const std::shared_ptr<Conn>& conn) {
    auto self = shared_from_this();
    conn->socket.async_read_some(asio::buffer(conn->buf), [self, conn](const asio::error_code& ec, size_t n) {
      if (self->stopped || !conn->open) return;
      if (ec) return self->close(*conn);
      conn->in.append(conn->buf.data(), n);
      if (!conn->answered && conn->in.find("\r\n\r\n") != std::string::npos) {
        conn->answered = true;
        self->handle(conn);
      }
      if (conn->open) self->read(conn);
    });
  }

  void handle(const std::shared_ptr<Conn>& conn) {
    const std::string line = conn->in.substr(0, conn->in.find("\r\n"));
    Request req;
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.find(' ', sp1 + 1);
    if (sp1 != std::string::npos && sp2 != std::string::npos) req.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t q = req.target.find('?');
    req.path = req.target.substr(0, q);
    if (q != std::string::npos) {
      std::string_view rest(req.target);
      rest.remove_prefix(q + 1);
      while (!rest.empty()) {
        const size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        req.query.emplace_back(percentDecode(pair.substr(0, eq)),
                               eq == std::string_view::npos ? "" : percentDecode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
      }
    }
    req.command = req.get("command");
    if (auto p = rt::parseJson(req.get("params"), "entry request params")) req.params = *p;
    Answer a = owner->respond(req);
    if (a.stall) return;
    if (a.close) return close(*conn);
    const char* reason = a.status == 200 ? "OK" : a.status == 404 ? "Not Found" : "Internal Server Error";
    auto bytes = std::make_shared<std::string>("HTTP/1.1 " + std::to_string(a.status) + " " + reason +
                                               "\r\nContent-Type: " + a.contentType +
                                               "\r\nContent-Length: " + std::to_string(a.body.size()) +
                                               "\r\nConnection: close\r\n\r\n" + a.body);
    auto self = shared_from_this();
    asio::async_write(conn->socket, asio::buffer(*bytes), [self, conn, bytes](const asio::error_code&, size_t) {
      if (conn->open) self->close(*conn);
    });
  }
};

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

FakeEntryServer::FakeEntryServer(rt::Loop& loop, uint16_t port) : impl_(std::make_shared<Impl>(*this, loop)) {
  impl_->start(port);
}

FakeEntryServer::~FakeEntryServer() {
  impl_->stop();
  impl_->owner = nullptr;
}

uint16_t FakeEntryServer::port() const { return impl_->acceptor.local_endpoint().port(); }

std::string FakeEntryServer::entryUrl() const {
  return "http://127.0.0.1:" + std::to_string(port()) + ENTRY_PATH;
}

std::string FakeEntryServer::updateUrl() const {
  return "http://127.0.0.1:" + std::to_string(port()) + UPDATE_PATH;
}

void FakeEntryServer::addAccount(const std::string& sid, Account account) { accounts_[sid] = std::move(account); }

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

size_t FakeEntryServer::openConnections() const {
  size_t n = 0;
  for (const auto& c : impl_->conns) n += c->open ? 1 : 0;
  return n;
}

FakeEntryServer::Answer FakeEntryServer::respond(Request& req) {
  requests_.push_back(req);
  if (req.path == UPDATE_PATH) {
    rt::Value data = rt::Value::object(
        {{"need_update", false}, {"need_download_complete_apk", false}, {"resource_url", ""}});
    return Answer{200, "application/json", replyJson(0, data)};
  }
  if (req.path != ENTRY_PATH) return Answer{404, "text/html", "<html><body>Not Found</body></html>"};

  auto& pending = failures_[req.command];
  if (!pending.empty()) {
    auto& [failure, times] = pending.front();
    const Failure f = failure;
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
    }
  }
  return commandReply(req);
}

FakeEntryServer::Answer FakeEntryServer::commandReply(const Request& req) {
  const rt::Value& p = req.params;
  const std::string authCode = p["authCode"].toString();
  auto byAuthCode = [&](Account& out) {
    for (const auto& [sid, a] : accounts_)
      if (a.authCode == authCode) return (out = a), true;
    if (authCode.rfind("a-", 0) == 0) return (out = accountOf(authCode.substr(2))), true;
    return false;
  };
  Account account;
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
    for (size_t i = 0; i < servers_.length(); ++i) listed = listed || servers_.at(i)["id"].toString() == serverId;
    if (!byAuthCode(account) || !listed) return Answer{200, "application/json", replyJson(3, rt::Value::null())};
    return Answer{200, "application/json", replyJson(0, gameAuthCode(authCode, serverId))};
  }
  if (req.command == "placeOrder") {
    if (!byAuthCode(account)) return Answer{200, "application/json", replyJson(4, rt::Value::null())};
    return Answer{200, "application/json", replyJson(0, "order-" + std::to_string(++orders_))};
  }
  return Answer{200, "application/json", replyJson(5, rt::Value::null())};
}

}  // namespace testsupport
