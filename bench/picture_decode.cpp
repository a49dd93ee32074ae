// Every way a picture file becomes pixels, side by side with libspng's own decode of the same file into a
// plain RGBA buffer: a package class's picture (BitmapData::decodeNow, what the decode pool's workers run) and
// the kit's loose pictures (the load queue's decoder, handed back through the loop). Files: the largest
// picture of the public package, a battle effect's sheet, and a noisy picture of about 1 MB.
#include <benchmark/benchmark.h>

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <cairo.h>

#include "BuildSettings.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Loop.h"
#include "runtime/display/BitmapData.h"
#include "ulvar/core/managers/PictureDecoder.h"

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool png(const std::vector<uint8_t>& b) { return b.size() > 8 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }

// The package's largest PNG by file size.
std::vector<uint8_t> largestOf(const std::string& package) {
  rt::zip::Files files;
  std::string error;
  rt::zip::read(readAll(std::string(build::binaryDir) + "/assets/" + package), files, error);
  std::vector<uint8_t> best;
  for (auto& [name, bytes] : files)
    if (png(*bytes) && bytes->size() > best.size()) best = *bytes;
  return best;
}

std::vector<uint8_t> noisy() {
  const int w = 600, h = 600;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  std::mt19937 rng(7);
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  for (int i = 0; i < cairo_image_surface_get_stride(s) * h; ++i) d[i] = static_cast<unsigned char>(rng());
  for (int i = 3; i < cairo_image_surface_get_stride(s) * h; i += 4) d[i] = 255;
  cairo_surface_mark_dirty(s);
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* data, unsigned int n) {
        static_cast<std::vector<uint8_t>*>(c)->insert(static_cast<std::vector<uint8_t>*>(c)->end(), data, data + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

const std::vector<uint8_t>& file(int which) {
  static const std::vector<uint8_t> files[] = {largestOf("public.pkg"), largestOf("fight/beautySkill"), noisy()};
  return files[which];
}

const char* kNames[] = {"public", "effectSheet", "noisy1MB"};

void describe(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  state.counters["file_kb"] = double(bytes.size()) / 1024;
  state.SetLabel(kNames[state.range(0)]);
}

// Into a new buffer each time, as every decode of a picture needs new memory for its pixels.
void BM_LibspngIntoAPlainBuffer(benchmark::State& state) {
  const auto& bytes = file(int(state.range(0)));
  for (auto _ : state) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
    if (spng_decode_image(ctx, out.get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) state.SkipWithError("spng");
    spng_ctx_free(ctx);
    benchmark::DoNotOptimize(out.get());
  }
  describe(state, bytes);
}

// A screen lets its pictures go when it closes, not while it loads them: the decode paths free theirs
// outside the timing.
void letGo(benchmark::State& state, rt::BitmapDataPtr& picture) {
  state.PauseTiming();
  picture.reset();
  state.ResumeTiming();
}

void BM_PackageClassPicture(benchmark::State& state) {
  const auto& bytes = file(int(state.range(0)));
  for (auto _ : state) {
    auto bmp = rt::BitmapData::decodeNow(bytes.data(), bytes.size());
    if (!bmp) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(bmp.get());
    letGo(state, bmp);
  }
  describe(state, bytes);
}

void BM_KitLoosePicture(benchmark::State& state) {
  const auto& bytes = file(int(state.range(0)));
  rt::Loop loop(rt::Loop::ClockKind::Virtual);
  ulvar::PictureDecoder decoder;
  for (auto _ : state) {
    // The load queue hands its bytes over; the copy is the benchmark's own.
    state.PauseTiming();
    std::vector<uint8_t> given = bytes;
    state.ResumeTiming();
    rt::BitmapDataPtr got;
    bool done = false;
    decoder.decode(std::move(given), [&](rt::BitmapDataPtr b) { got = std::move(b), done = true; });
    while (!done) loop.tick();
    if (!got) state.SkipWithError("no picture");
    letGo(state, got);
  }
  describe(state, bytes);
}

}  // namespace

BENCHMARK(BM_LibspngIntoAPlainBuffer)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageClassPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Its decode runs on a worker while this thread waits: iterations counted on this thread's CPU time would
// make the run ten times as long as the others'.
BENCHMARK(BM_KitLoosePicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
