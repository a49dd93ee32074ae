// Throughput of the reply path (inflate, AMF 3 decode) and of request encoding.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"

using rt::Value;

namespace {

// 64 MiB, handed to inflate as its last argument by both benchmarks that start from the compressed
// body.
constexpr size_t kMaxBody = 64u << 20;

// A configuration record as the start-up fetch receives them: ids, texts, numbers, flags and small lists.
Value record(int i) {
  static const char* kinds[] = {"武将", "装备", "道具", "技能", "符文"};
  static const char* icons[] = {"icon_hero", "icon_item", "icon_rune"};
  Value rewards = Value::array();
  // One to three rewards by i. Record 100 gets two, with ids 1200 and 1201 and counts 10 and 20.
  for (int r = 0; r < 1 + i % 3; ++r)
    rewards.push(Value::object({{"type", r + 1}, {"id", 1000 + (i * 7 + r) % 500}, {"count", (r + 1) * 10}}));
  // The moduli decide how much text repeats: 3000 records hold 3000 names but 600 icons, 300
  // descriptions and 5 kinds. AMF 3 can send a repeated string as a reference, so changing them
  // can change both the sizes and the work measured.
  return Value::object({
      {"id", 100000 + i},
      {"name", "名将" + std::to_string(i)},
      {"kind", kinds[i % 5]},
      {"desc", "战斗开始时，对敌方全体造成" + std::to_string(i % 300) + "点伤害，并降低其攻击力。"},
      {"quality", i % 6},
      {"level", 1 + i % 99},
      {"price", 12.5 * (i % 40)},
      {"rate", 0.05 + (i % 10) * 0.01},
      {"tradable", i % 2 == 0},
      {"icon", std::string(icons[i % 3]) + "_" + std::to_string(i % 200)},
      {"tags", Value::array({i % 4, i % 7, i % 11})},
      {"rewards", rewards},
      {"unlock", i % 5 == 0 ? Value::null() : Value(i % 50)},
  });
}

struct Reply {
  std::vector<uint8_t> body;   // as it comes off the wire
  std::vector<uint8_t> plain;  // inflated
};

// Built on the first call and kept until the program ends, so the references the benchmarks hold
// stay valid. Each one calls it before its timed loop, which keeps the building out of the
// figures.
const Reply& configReply() {
  static const Reply reply = [] {
    Value list = Value::array();
    for (int i = 0; i < 3000; ++i) list.push(record(i));
    Value message = Value::object({{"cmd", 3702}, {"errno", 0}, {"content", list}});
    Reply r;
    r.plain = rt::amf3::encode(message).bytes();
    // Compressed from the plain bytes just encoded, so both members hold the same message.
    r.body = rt::zlib::deflate(r.plain.data(), r.plain.size());
    return r;
  }();
  return reply;
}

// wireBytes is what one iteration consumes: the compressed size where inflating is timed, the
// inflated size elsewhere. Bytes per second therefore compare only between benchmarks that pass
// the same size.
void report(benchmark::State& state, size_t wireBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * wireBytes));
  state.counters["body_bytes"] = static_cast<double>(configReply().body.size());
  state.counters["inflated_bytes"] = static_cast<double>(configReply().plain.size());
}

void BM_InflateReply(benchmark::State& state) {
  const Reply& r = configReply();
  for (auto _ : state) {
    auto out = rt::zlib::inflate(r.body.data(), r.body.size(), kMaxBody);
    benchmark::DoNotOptimize(out);
  }
  report(state, r.body.size());
}
BENCHMARK(BM_InflateReply)->Unit(benchmark::kMillisecond);

void BM_InflateAndDecodeReply(benchmark::State& state) {
  const Reply& r = configReply();
  for (auto _ : state) {
    auto out = rt::zlib::inflate(r.body.data(), r.body.size(), kMaxBody);
    auto decoded = rt::amf3::decode(out->data(), out->size());
    if (!decoded.ok()) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded.value);
  }
  report(state, r.body.size());
}
BENCHMARK(BM_InflateAndDecodeReply)->Unit(benchmark::kMillisecond);

void BM_DecodeInflatedReply(benchmark::State& state) {
  const Reply& r = configReply();
  for (auto _ : state) {
    // The decoded tree is destroyed at the end of each iteration, so its release is timed too;
    // BM_FreeDecodedReply shows that share by itself.
    auto decoded = rt::amf3::decode(r.plain.data(), r.plain.size());
    benchmark::DoNotOptimize(decoded.value);
  }
  report(state, r.plain.size());
}
BENCHMARK(BM_DecodeInflatedReply)->Unit(benchmark::kMillisecond);

// Letting a decoded reply go: its tree is freed, node by node.
void BM_FreeDecodedReply(benchmark::State& state) {
  const Reply& r = configReply();
  for (auto _ : state) {
    state.PauseTiming();
    auto decoded = rt::amf3::decode(r.plain.data(), r.plain.size());
    state.ResumeTiming();
    // The decode above ran with the timer stopped; assigning an empty Value drops the tree while
    // it runs again.
    decoded.value = Value();
  }
  report(state, r.plain.size());
}
BENCHMARK(BM_FreeDecodedReply)->Unit(benchmark::kMillisecond);

// A reply keyed by id: one object with many members must decode in linear time.
void BM_DecodeKeyedTable(benchmark::State& state) {
  Value table = Value::object();
  // Keys stay six digits long and distinct up to the largest table (100000 to 165535), so the
  // input grows in step with the member count.
  for (int i = 0; i < state.range(0); ++i) table.set(std::to_string(100000 + i), Value::object({{"v", i}}));
  std::vector<uint8_t> plain = rt::amf3::encode(table).bytes();
  for (auto _ : state) {
    auto decoded = rt::amf3::decode(plain.data(), plain.size());
    benchmark::DoNotOptimize(decoded.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
  state.SetComplexityN(state.range(0));
}
// Complexity() without an argument fits the best matching curve to the sizes given by
// SetComplexityN, so growth steeper than linear shows in the report.
BENCHMARK(BM_DecodeKeyedTable)->Range(1 << 10, 1 << 16)->Complexity()->Unit(benchmark::kMicrosecond);

// Requests as the game sends them: an anonymous object of cmd and args.
void BM_EncodeRequest(benchmark::State& state) {
  Value args;
  switch (state.range(0)) {
    case 0: args = Value::null(); break;
    case 1: args = Value::object({{"cardId", 123456}, {"deckIndex", 2}, {"useGold", true}, {"name", "关羽"}}); break;
    // Reached by argument 2, the last of the DenseRange below: a list of 200 small records.
    default: {
      args = Value::array();
      for (int i = 0; i < 200; ++i) args.push(Value::object({{"id", 1000 + i}, {"pos", i % 9}, {"count", 1}}));
    }
  }
  Value request = Value::object({{"cmd", 800}, {"args", args}});
  size_t bytes = 0;
  for (auto _ : state) {
    // A fresh buffer each time, so growing it from empty is part of the cost and its length is the
    // size of one request.
    rt::ByteArray out;
    rt::amf3::encode(out, request);
    bytes += out.length();
    benchmark::DoNotOptimize(out);
  }
  // Already a sum over all iterations, so it is not multiplied by their number as in the decoding
  // benchmarks.
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetLabel(state.range(0) == 0 ? "no args" : state.range(0) == 1 ? "object args" : "200 records");
}
BENCHMARK(BM_EncodeRequest)->DenseRange(0, 2);

}  // namespace
