/*
 * Reads one request head per connection, looks its path up in a table of functions and writes what
 * the function returns, deliberate faults included. The work is a chain of asio handlers on the
 * loop's io context: accept, read, answer, fill when filler is asked for, then finish. Nothing is
 * accepted or answered unless that context is polled. The pending handlers share ownership of Impl
 * and of their connection, so they may outlive the server object, and the stopped flag then makes
 * them return without further work.
 */
#include "support/FakeHttpServer.h"

#include <asio.hpp>

#include <array>
#include <cctype>

namespace testsupport {

using asio::ip::tcp;

// The first match wins when a key is repeated. A missing key and a key without a value both give
// an empty string; look in query to tell them apart.
std::string HttpRequest::param(const std::string& key) const {
  for (auto& [k, v] : query)
    if (k == key) return v;
  return {};
}

HttpResponse HttpResponse::text(std::string body, int status) {
  HttpResponse r;
  r.status = status;
  r.contentType = "text/plain; charset=utf-8";
  r.body = std::move(body);
  return r;
}

std::string FakeHttpServer::percentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must be present, so "%41" becomes "A" while a trailing "%4" or a "%zz" is
    // copied as it stands.
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) &&
        std::isxdigit((unsigned char)s[i + 2])) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

namespace {

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

struct FakeHttpServer::Impl : std::enable_shared_from_this<Impl> {
  struct Conn {
    explicit Conn(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    std::string in;
    std::array<char, 16 * 1024> buf{};
    // Header and body bytes stay here until the write completes, because asio::buffer only points
    // at them.
    std::string out;
    bool stalled = false;
    uint64_t fillerLeft = 0;
    std::string filler;
  };

  explicit Impl(rt::Loop& l) : loop(l), acceptor(l.io()) {}

  rt::Loop& loop;
  tcp::acceptor acceptor;
  std::map<std::string, Route> routes;
  std::vector<HttpRequest> requests;
  // Owning a connection here is what keeps its socket open once no handler refers to it any more.
  std::vector<std::shared_ptr<Conn>> held;
  bool stopped = false;

  void start(uint16_t port) {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
    acceptor.open(ep.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    accept();
  }

  // Closing the acceptor completes the pending accept with an error, and its handler then lets go
  // of Impl. The held connections have no handler pending, so they are closed here.
  void stop() {
    stopped = true;
    asio::error_code ec;
    acceptor.close(ec);
    for (auto& c : held) c->socket.close(ec);
    held.clear();
  }

  // The next accept is queued only after the current one succeeds, so one is pending at a time.
  // Reading starts first but does not block, which lets several connections be in progress
  // together.
  void accept() {
    auto conn = std::make_shared<Conn>(loop.io());
    auto self = shared_from_this();
    acceptor.async_accept(conn->socket, [self, conn](const asio::error_code& ec) {
      if (ec || self->stopped) return;
      self->read(conn);
      self->accept();
    });
  }

  void read(const std::shared_ptr<Conn>& conn) {
    auto self = shared_from_this();
    conn->socket.async_read_some(asio::buffer(conn->buf), [self, conn](const asio::error_code& ec, size_t n) {
      if (ec || self->stopped) return;
      conn->in.append(conn->buf.data(), n);
      // The search covers everything received so far, so a blank line split between two reads is
      // still found. Bytes after it, such as a request body, are ignored.
      const size_t end = conn->in.find("\r\n\r\n");
      if (end == std::string::npos) {
        // A head that reaches 64 KiB without its blank line is not read further: the handler held
        // the last reference to the connection, so the socket closes unanswered.
        if (conn->in.size() < 64 * 1024) self->read(conn);
        return;
      }
      self->answer(conn, conn->in.substr(0, end));
    });
  }

  // A head without two spaces gives an empty request, which is still recorded and normally ends as
  // a 404. For "/a?x=1&&y" the path is "/a" and the query holds ("x", "1") and ("y", ""); the
  // empty pair is skipped.
  static HttpRequest parse(const std::string& head) {
    HttpRequest r;
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return r;
    r.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    if (q == std::string::npos) return r;
    std::string rest = r.target.substr(q + 1);
    size_t from = 0;
    // The comparison includes the end so that the last pair is handled; from then becomes size + 1
    // and the loop stops.
    while (from <= rest.size()) {
      size_t to = rest.find('&', from);
      if (to == std::string::npos) to = rest.size();
      // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of its key or
      // value.
      const std::string pair = rest.substr(from, to - from);
      const size_t eq = pair.find('=');
      if (!pair.empty())
        r.query.emplace_back(percentDecode(pair.substr(0, eq)),
                             eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1)));
      from = to + 1;
    }
    return r;
  }

  void answer(const std::shared_ptr<Conn>& conn, const std::string& head) {
    HttpRequest req = parse(head);
    // Recorded before the route runs, so a route that looks at requests() finds its own request
    // there.
    requests.push_back(req);
    auto it = routes.find(req.path);
    HttpResponse res = it != routes.end() && it->second ? it->second(req) : HttpResponse::notFound();
    if (res.holdUnanswered) return held.push_back(conn);
    if (res.closeUnanswered) {
      asio::error_code ignored;
      conn->socket.close(ignored);
      return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\nContent-Type: " + res.contentType +
                      "\r\nConnection: close\r\n";
    // An announced length wins over withLength. The ordinary length counts the full body and
    // filler, not the bytes left after a cut: a 10-byte body with cutAt 4 announces 10 and sends
    // 4.
    if (res.announcedLength) out += "Content-Length: " + std::to_string(*res.announcedLength) + "\r\n";
    else if (res.withLength) out += "Content-Length: " + std::to_string(res.body.size() + res.fillerBytes) + "\r\n";
    if (!res.location.empty()) out += "Location: " + res.location + "\r\n";
    out += "\r\n";
    size_t bodyBytes = res.body.size();
    // With both limits set the smaller one applies, and a limit beyond the body changes nothing.
    if (res.cutAt) bodyBytes = std::min(bodyBytes, *res.cutAt);
    if (res.stallAt) bodyBytes = std::min(bodyBytes, *res.stallAt);
    out.append(res.body, 0, bodyBytes);
    conn->out = std::move(out);
    conn->stalled = res.stallAt.has_value();
    conn->fillerLeft = res.fillerBytes;
    auto self = shared_from_this();
    asio::async_write(conn->socket, asio::buffer(conn->out), [self, conn](const asio::error_code& ec, size_t) {
      if (self->stopped) return;
      if (!ec && conn->fillerLeft) return self->fill(conn);
      self->finish(conn);
    });
  }

  // The filler goes a slice at a time; a client that hangs up ends it.
  void fill(const std::shared_ptr<Conn>& conn) {
    // One 64 KiB block is made per connection and sent again for every slice. 150,000 filler bytes
    // go out as 65,536, 65,536 and 18,928.
    if (conn->filler.empty()) conn->filler.assign(64 * 1024, 'f');
    const size_t n = static_cast<size_t>(std::min<uint64_t>(conn->fillerLeft, conn->filler.size()));
    conn->fillerLeft -= n;
    auto self = shared_from_this();
    asio::async_write(conn->socket, asio::buffer(conn->filler.data(), n), [self, conn](const asio::error_code& ec, size_t) {
      if (self->stopped) return;
      if (!ec && conn->fillerLeft) return self->fill(conn);
      self->finish(conn);
    });
  }

  void finish(const std::shared_ptr<Conn>& conn) {
    // A stall keeps the connection open with nothing more to send.
    if (conn->stalled) return held.push_back(conn);
    asio::error_code ec;
    // For an answer without Content-Length this close is what marks the end of the body.
    conn->socket.shutdown(tcp::socket::shutdown_send, ec);
    conn->socket.close(ec);
  }
};

// start() can't move into Impl's constructor: accept() calls shared_from_this(), which needs the
// shared_ptr to exist already.
FakeHttpServer::FakeHttpServer(rt::Loop& loop, uint16_t port) : impl_(std::make_shared<Impl>(loop)) {
  impl_->start(port);
}

FakeHttpServer::~FakeHttpServer() { impl_->stop(); }

// Asks the socket rather than remembering the argument, since port 0 is replaced by a real number
// at bind.
uint16_t FakeHttpServer::port() const { return impl_->acceptor.local_endpoint().port(); }

std::string FakeHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void FakeHttpServer::route(const std::string& path, Route r) { impl_->routes[path] = std::move(r); }

const std::vector<HttpRequest>& FakeHttpServer::requests() const { return impl_->requests; }

std::vector<HttpRequest> FakeHttpServer::requestsTo(const std::string& path) const {
  std::vector<HttpRequest> out;
  for (auto& r : impl_->requests)
    if (r.path == path) out.push_back(r);
  return out;
}

void FakeHttpServer::clearRequests() { impl_->requests.clear(); }

// Counts connections held without any answer as well as stalled ones. Entries leave only when the
// server stops, so the number doesn't drop when a client hangs up.
size_t FakeHttpServer::stalled() const { return impl_->held.size(); }

}  // namespace testsupport
