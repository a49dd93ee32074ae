// The whole receive path: wire bytes in, frames cut, inflated, decoded, offered to a store and an observer.
#include <benchmark/benchmark.h>

#include "TarvekGameWorld.h"
#include "common/SubData.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"

namespace {

// Pushes a prebuilt stream of identical replies through an in-memory link into a full game world
// and counts what comes out at two places: this store and an observer of command 200. The reply is
// encoded once before timing, so the loop measures receiving alone. After the run both counts must
// match the replies sent, otherwise the result is reported as an error.
struct CountingStore : tarvek::SubData {
  ORVEL_CLASS_NAME("tarvek.data::CountingStore")
  size_t kept = 0;
  void _handleData(orvel::ResponseContent&) override { ++kept; }
};

// The fields vary with i, so the records of a reply differ: record 7 has star 1, attack 107.5 and
// skills 7, 8 and 9.
rt::Value record(int i) {
  return rt::Value::object({{"cardId", i},
                            {"name", "卡牌" + std::to_string(i)},
                            {"star", i % 6},
                            {"attack", 100.5 + i},
                            {"skills", rt::Value::array({i, i + 1, i + 2})},
                            {"desc", "一段描述文字, 用来撑起记录的长度"}});
}

rt::Value content(int records) {
  rt::Value list = rt::Value::array();
  for (int i = 0; i < records; ++i) list.push(record(i));
  return rt::Value::object({{"cardList", list}});
}

void ReceivePath(benchmark::State& state) {
  rt::Loop loop;
  // An empty sink takes the trace output during the run, and the null set after the loop removes
  // it again.
  rt::setTraceSink([](const std::string&) {});
  auto owned = std::make_unique<testsupport::MemoryLink>();
  // The raw pointer is taken before ownership moves into the world, and is valid only as long as
  // the world keeps the link.
  auto* link = owned.get();
  tarvek::TarvekGameWorld world(nullptr, std::move(owned));
  CountingStore store;
  world.data()->addSubData(&store);
  size_t observed = 0;
  world.command()->addObserver(200, rt::Handler([&](const rt::Value&, const rt::Value&) { ++observed; }));
  link->connect("127.0.0.1", 1);

  // 64 replies back to back, handed over in 64 KiB arrivals that end mid-frame.
  const int replies = 64;
  auto frame = testsupport::FakeGameServer::replyFrame(200, content(static_cast<int>(state.range(0))));
  std::vector<uint8_t> stream;
  for (int i = 0; i < replies; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
  const size_t chunk = 64 * 1024;

  for (auto _ : state) {
    // The last arrival is cut to what remains: 150000 bytes would go as 65536, 65536 and 18928.
    // The stream ends on a frame boundary, so no iteration leaves half a frame for the next.
    for (size_t at = 0; at < stream.size(); at += chunk) link->arrive(stream.data() + at, std::min(chunk, stream.size() - at));
  }
  rt::setTraceSink(nullptr);
  // Ten iterations must give 640 in both counters, so a reply that reaches just one of the two
  // also fails the run.
  if (observed != static_cast<size_t>(replies) * state.iterations() || store.kept != observed)
    state.SkipWithError("replies were lost");
  // An item is one reply, whatever its number of records, and the bytes are those on the wire.
  state.SetItemsProcessed(state.iterations() * replies);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
}

}  // namespace

// Records per reply: a push, a typical reply, a large configuration table.
BENCHMARK(ReceivePath)->Arg(1)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);
