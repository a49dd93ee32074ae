#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests and the devserver, polled by the loop's io context:
// GET routes by path, each answer with its status, body and faults (no length, a body cut short, a stall,
// a redirect, no answer at all). One request per connection; every request is recorded.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"

namespace testsupport {

struct HttpRequest {
  std::string target;  // as sent: path and query
  std::string path;
  /// The query's keys in order with their percent-decoded values.
  std::vector<std::pair<std::string, std::string>> query;
  std::string param(const std::string& key) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/octet-stream";
  std::string body;
  /// Sends Content-Length; without it the body ends when the connection closes.
  bool withLength = true;
  /// Closes the connection after this many body bytes.
  std::optional<size_t> cutAt;
  /// Sends this many body bytes, then nothing more while the connection stays open.
  std::optional<size_t> stallAt;
  /// Announces this Content-Length whatever the body is (a server that claims more than it sends).
  std::optional<uint64_t> announcedLength;
  /// After the body, this many more filler bytes, written a slice at a time and never held whole.
  uint64_t fillerBytes = 0;
  /// A Location header (for 301/302 answers).
  std::string location;
  /// No answer at all: the connection is closed at once, or held open with nothing sent.
  bool closeUnanswered = false;
  bool holdUnanswered = false;

  static HttpResponse text(std::string body, int status = 200);
  static HttpResponse json(std::string body) {
    auto r = text(std::move(body));
    r.contentType = "application/json; charset=utf-8";
    return r;
  }
  static HttpResponse notFound() { return text("not found", 404); }
};

class FakeHttpServer {
public:
  using Route = std::function<HttpResponse(const HttpRequest&)>;

  /// Port 0 picks a free one.
  explicit FakeHttpServer(rt::Loop& loop = rt::Loop::current(), uint16_t port = 0);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  uint16_t port() const;
  /// "http://127.0.0.1:<port>" followed by path.
  std::string url(const std::string& path) const;
  /// A path without a route answers 404.
  void route(const std::string& path, Route r);
  const std::vector<HttpRequest>& requests() const;
  std::vector<HttpRequest> requestsTo(const std::string& path) const;
  void clearRequests();
  /// Connections held open by a stall.
  size_t stalled() const;

  /// Only %XX is decoded: a client that sends a raw "+" or "&" inside a value shows up as a wrong value.
  static std::string percentDecode(const std::string& s);

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace testsupport
