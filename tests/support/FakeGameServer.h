#pragma once
// An in-process game server on 127.0.0.1 for tests: the real wire format (length-prefixed frames, AMF 3
// request bodies, zlib-compressed AMF 3 replies), polled by the test's loop through its io context.
// Replies come from a table (fixed replies, fixture files or functions of the request); every request is
// recorded; the bytes sent can be split, joined, delayed, dropped, and the connection closed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"

namespace testsupport {

class FakeBattleServer;

class FakeGameServer {
public:
  struct Request {
    int code = 0;
    rt::Value args;
    size_t connection = 0;  // 1 for the first connection accepted, 2 for the next, ...
  };

  struct Reply {
    rt::Value content = rt::Value::null();
    int errorNo = 0;
    bool withErrno = true;      // false: the reply has no errno member at all
    std::optional<int> code;    // the reply's cmd; by default the request's code
    double delayMs = 0;         // loop time before it is written
    bool drop = false;          // recorded, never written
  };

  /// A function of the request; no value means no answer.
  using Responder = std::function<std::optional<Reply>(const Request&)>;

  explicit FakeGameServer(rt::Loop& loop = rt::Loop::current());
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  uint16_t port() const;
  static constexpr const char* host() { return "127.0.0.1"; }

  // The reply table. A later entry for a code replaces the earlier one; a code without one gets no answer.
  void answer(int code, rt::Value content, int errorNo = 0);
  void answer(int code, Reply reply);
  void answer(int code, Responder responder);
  /// Answers for every code without an entry of its own.
  void answerOthers(Responder responder);
  /// The next `times` requests of code (only those whose argument is that text, when one is given) get
  /// errorNo and no content instead of their answer; times −1 fails them all.
  void fail(int code, int errorNo, int times = -1, const std::string& argument = "");
  /// The same, but those requests get no answer at all.
  void silence(int code, int times = -1, const std::string& argument = "");
  void clearFailures();
  /// Loads every "<code>.json" of a folder (default tests/support/fixtures) as the reply of its code, and
  /// "<code>-<text>.json" as the reply to a request of that code whose argument is that text (800 "model").
  /// A file holds the reply's content, or {"errno": n, "content": ...} for a whole reply. Returns the count.
  size_t loadFixtures(const std::string& folder = "");

  /// Every request received, in order.
  const std::vector<Request>& requests() const;
  std::vector<Request> requestsOf(int code) const;
  void clearRequests();
  size_t connections() const;
  bool clientConnected() const;
  /// Frames the client sent that were not a valid request.
  size_t badRequests() const;

  /// A server push (or any frame) to the latest connection.
  void push(int code, rt::Value content, int errorNo = 0);
  /// Raw bytes to the latest connection; cut at the offsets, each piece written after the client read
  /// the previous one (see setPieceGate).
  void sendRaw(std::vector<uint8_t> bytes, std::vector<size_t> splitAt = {});
  /// The next reply or push is cut at these byte offsets (offset 0 is its length's first byte).
  void splitNextFrame(std::vector<size_t> offsets);
  /// The next n replies or pushes are written together in one write.
  void joinNextFrames(size_t n);
  /// Closes the latest connection once everything queued has been written.
  void closeConnection();
  /// Closes it now, dropping whatever is queued.
  void closeConnectionNow();

  /// When a later piece of a split may go: by default once the previous piece is written and the loop ran
  /// a few more ticks. A test that counts the client's arrivals can make each piece wait for one.
  void setPieceGate(std::function<bool()> gate);
  /// Nothing queued or being written.
  bool idle() const;
  /// Nothing being written and nothing due now (a delayed reply may still wait for its time).
  bool quietNow() const;
  /// Request bytes read from the client, and reply bytes whose write has completed, over every connection.
  uint64_t bytesRead() const;
  uint64_t bytesWritten() const;

  /// Sees every answer before it is queued and may change it (delay, drop); false takes it away, as the
  /// filter's owner then answers (or not) by itself. The login chain and fixtures go through it too.
  using ReplyFilter = std::function<bool(const Request&, Reply&)>;
  void setReplyFilter(ReplyFilter filter);
  /// A reply frame to connection index `connection` (as in Request), if it is still the latest open one.
  bool answerLater(size_t connection, int code, const Reply& reply);

  // The wire format, for tests that build frames by hand.
  static std::vector<uint8_t> frame(const std::vector<uint8_t>& body);
  static std::vector<uint8_t> replyBody(int code, const rt::Value& content, int errorNo, bool withErrno = true);
  static std::vector<uint8_t> replyFrame(int code, const rt::Value& content, int errorNo = 0, bool withErrno = true);

  /// The interactive battles (1900, 1901, 1902), answered from the first call on.
  FakeBattleServer& battles();
  /// Runs for every battle's result right before its push, after the battle's own beforeResult (a world paying
  /// out the result's rewards); set without answering the battles.
  void onBattleResult(std::function<void(const rt::Value& result)> hook) { battleResult_ = std::move(hook); }
  const std::function<void(const rt::Value&)>& battleResultHook() const { return battleResult_; }

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
  std::unique_ptr<FakeBattleServer> battles_;
  std::function<void(const rt::Value&)> battleResult_;
};

}  // namespace testsupport
