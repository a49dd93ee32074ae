/*
 * Speaks the game's socket protocol on a free port of 127.0.0.1. Bytes read from a connection
 * gather until parse can cut off whole request frames; respond then picks a scripted failure, the
 * code's responder or the fallback, and the reply is framed and queued as chunks in the
 * connection's outbox. pump writes those chunks one at a time, driven by the loop's Io phase and
 * by each finished write, which is where delays, split pieces and queued closes take effect.
 * Pushes and raw bytes go to the newest open connection through the same outbox.
 */
#include "support/FakeGameServer.h"

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/core/Json.h"
#include "runtime/core/Trace.h"
#include "support/FakeBattleServer.h"
#include "support/TestSupport.h"

namespace testsupport {

using asio::ip::tcp;

namespace {
constexpr size_t kMaxRequestBody = 64u << 20;
constexpr uint64_t kDefaultPieceGapTicks = 3;
}  // namespace

// Owned through a shared_ptr because socket handlers can still run after FakeGameServer is gone;
// each holds a reference and checks stopped before going on.
struct FakeGameServer::Impl : std::enable_shared_from_this<Impl> {
  // One entry of the outbox. Only the front one is looked at, so a chunk that waits for its time
  // or its gate holds back all those behind it.
  struct Chunk {
    std::vector<uint8_t> bytes;
    double notBefore = 0;
    bool gated = false;     // a later piece of a split
    // Marks a chunk that closes the connection when its turn comes, instead of writing bytes.
    bool closeAfter = false;
  };
  struct Conn {
    explicit Conn(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    // Counted from 1 in order of acceptance. Connections stay in conns after closing, so an index
    // is not given out twice.
    size_t index = 0;
    bool open = true;
    std::vector<uint8_t> in;
    std::array<uint8_t, 64 * 1024> readBuf{};
    std::deque<Chunk> outbox;
    bool writing = false;
    // The value of ticks when the last write finished; the default gap before a split piece is
    // measured from it.
    uint64_t lastWriteTick = 0;
  };

  explicit Impl(rt::Loop& l) : loop(l), acceptor(l.io()) {}

  rt::Loop& loop;
  tcp::acceptor acceptor;
  std::vector<std::shared_ptr<Conn>> conns;
  std::map<int, Responder> table;
  struct Failure {
    int code;
    int errorNo;
    int times;
    std::string argument;
    bool silent = false;  // no answer at all instead of the error
  };
  std::vector<Failure> failures;
  Responder others;
  std::vector<Request> requests;
  size_t badRequests = 0;
  std::optional<std::vector<size_t>> splitNext;
  size_t joinRemaining = 0;
  std::vector<uint8_t> joinBuf;
  std::function<bool()> pieceGate;
  rt::ListenerId hook = 0;
  ReplyFilter filter;
  uint64_t bytesIn = 0;
  uint64_t bytesOut = 0;
  uint64_t ticks = 0;
  bool stopped = false;

  // Kept out of the constructor because shared_from_this works only once a shared_ptr owns the
  // object.
  void start() {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(ep.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    // The loop keeps the hook, so it gets a weak pointer; a strong one would keep Impl alive for
    // as long as the hook is registered.
    std::weak_ptr<Impl> weak = shared_from_this();
    hook = loop.addPhaseHook(rt::Phase::Io, [weak](bool) {
      if (auto self = weak.lock()) {
        ++self->ticks;
        self->pumpAll();
      }
    });
    accept();
  }

  void stop() {
    // Set before anything is closed, so that handlers completing with an error afterwards return
    // without touching the connections or accepting again.
    stopped = true;
    loop.removePhaseHook(hook);
    asio::error_code ec;
    acceptor.close(ec);
    for (auto& c : conns) closeConn(*c);
  }

  void accept() {
    auto conn = std::make_shared<Conn>(loop.io());
    auto self = shared_from_this();
    acceptor.async_accept(conn->socket, [self, conn](const asio::error_code& ec) {
      if (ec || self->stopped) return;
      asio::error_code ignored;
      conn->socket.set_option(tcp::no_delay(true), ignored);
      conn->index = self->conns.size() + 1;
      self->conns.push_back(conn);
      self->read(conn);
      self->accept();
    });
  }

  // Searches from the newest connection back, so after a reconnect pushes reach the new socket
  // even if the old one is still open. Gives null when none is open.
  std::shared_ptr<Conn> latest() const {
    for (auto it = conns.rbegin(); it != conns.rend(); ++it)
      if ((*it)->open) return *it;
    return nullptr;
  }

  void closeConn(Conn& c) {
    c.open = false;
    c.outbox.clear();
    asio::error_code ec;
    c.socket.shutdown(tcp::socket::shutdown_both, ec);
    c.socket.close(ec);
  }

  // Keeps one read outstanding and starts the next after parsing, unless a responder closed the
  // connection meanwhile.
  void read(const std::shared_ptr<Conn>& conn) {
    auto self = shared_from_this();
    conn->socket.async_read_some(asio::buffer(conn->readBuf), [self, conn](const asio::error_code& ec, size_t n) {
      if (self->stopped || !conn->open) return;
      if (ec) {
        self->closeConn(*conn);
        return;
      }
      self->bytesIn += n;
      conn->in.insert(conn->in.end(), conn->readBuf.begin(), conn->readBuf.begin() + static_cast<std::ptrdiff_t>(n));
      self->parse(conn);
      if (conn->open) self->read(conn);
    });
  }

  // A request is a four-byte big-endian length followed by that many bytes of uncompressed AMF3;
  // the bytes 0, 0, 1, 2 announce a body of 258. An incomplete frame stays in the buffer for the
  // next read, and several frames in one read are answered in order.
  void parse(const std::shared_ptr<Conn>& conn) {
    auto& in = conn->in;
    size_t pos = 0;
    while (in.size() - pos >= 4) {
      uint32_t u = (uint32_t(in[pos]) << 24) | (uint32_t(in[pos + 1]) << 16) | (uint32_t(in[pos + 2]) << 8) | in[pos + 3];
      int32_t n = static_cast<int32_t>(u);
      // With a bad length there is no telling where the next frame starts, so everything buffered
      // is dropped. The connection itself stays open.
      if (n < 0 || static_cast<size_t>(n) > kMaxRequestBody) {
        ++badRequests;
        rt::trace("fake game server: request frame length " + std::to_string(n) + " dropped the stream");
        pos = in.size();
        break;
      }
      if (in.size() - pos - 4 < static_cast<size_t>(n)) break;
      auto decoded = rt::amf3::decode(in.data() + pos + 4, static_cast<size_t>(n));
      pos += 4 + static_cast<size_t>(n);
      // Here the length was sound, so only this frame is skipped and parsing goes on behind it.
      if (!decoded.ok() || !decoded.value.isObject()) {
        ++badRequests;
        continue;
      }
      Request req{decoded.value["cmd"].toInt32(), decoded.value["args"], conn->index};
      // Stored before it is answered, so requests that fail or stay unanswered are listed too.
      // respond works on the local copy, which remains valid if a responder clears the list.
      requests.push_back(req);
      respond(conn, req);
      if (!conn->open) return;
    }
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(pos));
  }

  // Takes the first failure matching the code and, when one is set, the argument. True means the
  // request is dealt with, also when silence left it without an answer; neither responder nor
  // reply filter sees it.
  bool failed(const std::shared_ptr<Conn>& conn, const Request& req) {
    for (auto it = failures.begin(); it != failures.end(); ++it) {
      if (it->code != req.code || (!it->argument.empty() && req.args.str() != it->argument)) continue;
      // Read out first, since the erase below invalidates the iterator. A negative count is never
      // lowered and so lasts until clearFailures.
      int errorNo = it->errorNo;
      bool silent = it->silent;
      if (it->times > 0 && --it->times == 0) failures.erase(it);
      if (!silent) queueFrame(conn, replyFrame(req.code, rt::Value::null(), errorNo), 0);
      return true;
    }
    return false;
  }

  void respond(const std::shared_ptr<Conn>& conn, const Request& req) {
    if (failed(conn, req)) return;
    const Responder* responder = nullptr;
    if (auto it = table.find(req.code); it != table.end()) responder = &it->second;
    else if (others) responder = &others;
    if (!responder) return;
    Responder fn = *responder;  // it may replace its own entry
    std::optional<Reply> reply = fn(req);
    if (!reply || reply->drop) return;
    if (filter && !filter(req, *reply)) return;
    // Checked a second time because the filter gets the reply too and may have marked it as
    // dropped.
    if (reply->drop) return;
    queueFrame(conn, replyFrame(reply->code.value_or(req.code), reply->content, reply->errorNo, reply->withErrno),
               reply->delayMs);
  }

  // Joining comes before splitting: with three frames to join, the first two are only collected
  // and the third sends all three as one run of bytes, on its own connection and with its own
  // delay. Requested cuts then apply to that whole run.
  void queueFrame(const std::shared_ptr<Conn>& conn, std::vector<uint8_t> bytes, double delayMs) {
    if (joinRemaining > 0) {
      joinBuf.insert(joinBuf.end(), bytes.begin(), bytes.end());
      if (--joinRemaining > 0) return;
      bytes = std::move(joinBuf);
      joinBuf.clear();
    }
    std::vector<size_t> cuts;
    if (splitNext) {
      cuts = std::move(*splitNext);
      splitNext.reset();
    }
    queueBytes(conn, std::move(bytes), std::move(cuts), delayMs);
  }

  void queueBytes(const std::shared_ptr<Conn>& conn, std::vector<uint8_t> bytes, std::vector<size_t> cuts,
                  double delayMs) {
    if (!conn || !conn->open) return;
    // Order and repeats of the offsets don't matter, and those at 0 or past the end are skipped:
    // ten bytes cut at 4, 0, 4 and 12 go out as bytes 0 to 3 and 4 to 9.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    size_t from = 0;
    bool first = true;
    auto add = [&](size_t to) {
      Chunk c;
      c.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
      // The delay applies to the first piece; later ones wait for the gate instead, which keeps a
      // split frame from leaving in a single burst.
      c.notBefore = first ? loop.now() + delayMs : 0;
      c.gated = !first;
      conn->outbox.push_back(std::move(c));
      first = false;
      from = to;
    };
    for (size_t cut : cuts)
      if (cut > from && cut < bytes.size()) add(cut);
    add(bytes.size());
    pump(conn);
  }

  void pumpAll() {
    auto copy = conns;
    for (auto& c : copy) pump(c);
  }

  // Sends at most the front chunk and returns when it may not go yet; the next Io phase tries
  // again. The writing flag keeps a second async_write from starting on the socket, which could
  // mix the bytes of two chunks.
  void pump(const std::shared_ptr<Conn>& conn) {
    if (!conn->open || conn->writing || conn->outbox.empty()) return;
    Chunk& front = conn->outbox.front();
    if (loop.now() < front.notBefore) return;
    if (front.gated) {
      // A gate set by the test replaces the tick count. Without one, a piece whose predecessor
      // finished at tick 10 goes out at tick 13 at the earliest.
      if (pieceGate ? !pieceGate() : ticks - conn->lastWriteTick < kDefaultPieceGapTicks) return;
    }
    if (front.closeAfter) {
      closeConn(*conn);
      return;
    }
    // The buffer has to outlive the asynchronous write, so the handler shares ownership of it.
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(front.bytes));
    conn->outbox.pop_front();
    conn->writing = true;
    auto self = shared_from_this();
    asio::async_write(conn->socket, asio::buffer(*bytes), [self, conn, bytes](const asio::error_code& ec, size_t n) {
      conn->writing = false;
      self->bytesOut += n;
      conn->lastWriteTick = self->ticks;
      if (self->stopped) return;
      if (ec) {
        self->closeConn(*conn);
        return;
      }
      self->pump(conn);
    });
  }
};

FakeGameServer::FakeGameServer(rt::Loop& loop) : impl_(std::make_shared<Impl>(loop)) { impl_->start(); }

FakeGameServer::~FakeGameServer() { impl_->stop(); }

// Built on first use because the battle server takes over 1900 to 1902 when constructed; a test
// that never calls this keeps its own answers for those codes.
FakeBattleServer& FakeGameServer::battles() {
  if (!battles_) battles_ = std::make_unique<FakeBattleServer>(*this);
  return *battles_;
}

uint16_t FakeGameServer::port() const { return impl_->acceptor.local_endpoint().port(); }

void FakeGameServer::answer(int code, rt::Value content, int errorNo) {
  Reply r;
  r.content = std::move(content);
  r.errorNo = errorNo;
  answer(code, std::move(r));
}

void FakeGameServer::answer(int code, Reply reply) {
  answer(code, Responder([reply](const Request&) { return std::optional<Reply>(reply); }));
}

void FakeGameServer::answer(int code, Responder responder) { impl_->table[code] = std::move(responder); }

// Failures are tried in the order they were added, so one for a certain argument has to come
// before a general one for the same code. A count of 0 adds nothing.
void FakeGameServer::fail(int code, int errorNo, int times, const std::string& argument) {
  if (times != 0) impl_->failures.push_back({code, errorNo, times, argument});
}

void FakeGameServer::silence(int code, int times, const std::string& argument) {
  if (times != 0) impl_->failures.push_back({code, 0, times, argument, true});
}

void FakeGameServer::clearFailures() { impl_->failures.clear(); }

void FakeGameServer::answerOthers(Responder responder) { impl_->others = std::move(responder); }

// Registers one responder per code, replacing any earlier answer for it, and returns the number of
// files read rather than of codes. A folder that can't be opened yields 0.
size_t FakeGameServer::loadFixtures(const std::string& folder) {
  namespace fs = std::filesystem;
  struct Entry {
    std::optional<Reply> plain;
    std::map<std::string, Reply> byArgument;
  };
  std::map<int, Entry> found;
  fs::path dir = folder.empty() ? fs::path(fixturePath("")) : fs::path(folder);
  size_t count = 0;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(dir, ec)) {
    if (!file.is_regular_file() || file.path().extension() != ".json") continue;
    // "<code>.json", or "<code>-<argument>.json" for the reply to a request whose argument is that text.
    std::string stem = file.path().stem().string();
    char* end = nullptr;
    long code = std::strtol(stem.c_str(), &end, 10);
    // A leading minus belongs to the number: "-712" is the push code -712 without an argument,
    // while "1900-12" is code 1900 with argument "12".
    if (end == stem.c_str() || (*end != '\0' && *end != '-')) continue;
    std::string argument = *end == '-' ? std::string(end + 1) : std::string();
    std::ifstream in(file.path());
    std::stringstream ss;
    ss << in.rdbuf();
    auto value = rt::parseJson(ss.str(), file.path().filename().string());
    if (!value) continue;
    Reply r;
    r.content = *value;
    if (auto obj = value->asObject(); obj && obj->members.find("content")) {
      // Unwrapped only if the object has no members besides content and errno; with any other
      // member, the whole object is the content.
      bool whole = std::all_of(obj->members.items().begin(), obj->members.items().end(),
                               [](const rt::Member& m) { return m.first == "content" || m.first == "errno"; });
      if (whole) {
        r.content = (*value)["content"];
        r.errorNo = (*value)["errno"].toInt32();
      }
    }
    Entry& e = found[static_cast<int>(code)];
    if (argument.empty()) e.plain = std::move(r);
    else e.byArgument[argument] = std::move(r);
    ++count;
  }
  for (auto& [code, fixtureEntry] : found) {
    // Copied by name: a structured binding cannot be captured before C++20's rule reached every compiler.
    Entry entry = fixtureEntry;
    answer(code, Responder([entry](const Request& req) -> std::optional<Reply> {
      // A string argument with its own file wins, and everything else gets the plain file. If the
      // code has only argument files, other requests stay unanswered.
      if (req.args.isString())
        if (auto it = entry.byArgument.find(req.args.str()); it != entry.byArgument.end()) return it->second;
      return entry.plain;
    }));
  }
  return count;
}

const std::vector<FakeGameServer::Request>& FakeGameServer::requests() const { return impl_->requests; }

std::vector<FakeGameServer::Request> FakeGameServer::requestsOf(int code) const {
  std::vector<Request> out;
  for (const auto& r : impl_->requests)
    if (r.code == code) out.push_back(r);
  return out;
}

void FakeGameServer::clearRequests() { impl_->requests.clear(); }

// Counts all connections ever accepted, closed ones included, so a reconnect raises it.
size_t FakeGameServer::connections() const { return impl_->conns.size(); }

bool FakeGameServer::clientConnected() const { return impl_->latest() != nullptr; }

size_t FakeGameServer::badRequests() const { return impl_->badRequests; }

// Skips failures and the reply filter, but pending joins and splits apply to a push as they do to
// a reply.
void FakeGameServer::push(int code, rt::Value content, int errorNo) {
  impl_->queueFrame(impl_->latest(), replyFrame(code, content, errorNo), 0);
}

// Sends the bytes as given, without a length in front, and leaves pending joins and splits for the
// next regular frame.
void FakeGameServer::sendRaw(std::vector<uint8_t> bytes, std::vector<size_t> splitAt) {
  impl_->queueBytes(impl_->latest(), std::move(bytes), std::move(splitAt), 0);
}

// Offsets count from the start of the frame including its four length bytes, so 2 cuts through the
// length itself.
void FakeGameServer::splitNextFrame(std::vector<size_t> offsets) { impl_->splitNext = std::move(offsets); }

void FakeGameServer::joinNextFrames(size_t n) {
  impl_->joinRemaining = n;
  impl_->joinBuf.clear();
}

// Queued behind what is already in the outbox, so earlier replies, delayed ones too, go out first.
// closeConnectionNow throws them away instead.
void FakeGameServer::closeConnection() {
  auto conn = impl_->latest();
  if (!conn) return;
  Impl::Chunk c;
  c.closeAfter = true;
  conn->outbox.push_back(std::move(c));
  impl_->pump(conn);
}

void FakeGameServer::closeConnectionNow() {
  if (auto conn = impl_->latest()) impl_->closeConn(*conn);
}

void FakeGameServer::setPieceGate(std::function<bool()> gate) { impl_->pieceGate = std::move(gate); }

// Wants nothing left to send, now or later, and no join still waiting for frames.
bool FakeGameServer::idle() const {
  for (const auto& c : impl_->conns)
    if (c->open && (c->writing || !c->outbox.empty())) return false;
  return impl_->joinRemaining == 0;
}

// Unlike idle, accepts a front chunk whose delay has not run out. A split piece waiting for its
// gate does count as unsent, since its notBefore is 0.
bool FakeGameServer::quietNow() const {
  for (const auto& c : impl_->conns) {
    if (!c->open) continue;
    if (c->writing) return false;
    if (!c->outbox.empty() && c->outbox.front().notBefore <= impl_->loop.now()) return false;
  }
  return true;
}

uint64_t FakeGameServer::bytesRead() const { return impl_->bytesIn; }
uint64_t FakeGameServer::bytesWritten() const { return impl_->bytesOut; }

void FakeGameServer::setReplyFilter(ReplyFilter filter) { impl_->filter = std::move(filter); }

// Sends only if the connection that asked is still the newest open one, so a late reply can't end
// up on the socket of a reconnected client; otherwise it returns false. Failures and the filter
// are not consulted.
bool FakeGameServer::answerLater(size_t connection, int code, const Reply& reply) {
  auto conn = impl_->latest();
  if (!conn || conn->index != connection) return false;
  impl_->queueFrame(conn, replyFrame(reply.code.value_or(code), reply.content, reply.errorNo, reply.withErrno), 0);
  return true;
}

// Puts the length in front, highest byte first, the same header parse reads: 258 becomes 0, 0, 1,
// 2.
std::vector<uint8_t> FakeGameServer::frame(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  uint32_t n = static_cast<uint32_t>(body.size());
  out.reserve(body.size() + 4);
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(n >> shift));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Replies are zlib-compressed AMF3, while requests arrive uncompressed. Without withErrno the
// errno member is left out altogether rather than sent as 0.
std::vector<uint8_t> FakeGameServer::replyBody(int code, const rt::Value& content, int errorNo, bool withErrno) {
  rt::Value reply = rt::Value::object({{"cmd", code}});
  if (withErrno) reply.set("errno", errorNo);
  reply.set("content", content);
  rt::ByteArray amf = rt::amf3::encode(reply);
  return rt::zlib::deflate(amf.data(), amf.length());
}

std::vector<uint8_t> FakeGameServer::replyFrame(int code, const rt::Value& content, int errorNo, bool withErrno) {
  return frame(replyBody(code, content, errorNo, withErrno));
}

}  // namespace testsupport
