// Decoding and caching pictures through the kit's load queue: the whole batch, and the longest single loop tick
// in CPU time of the loop thread (what a frame would wait for, apart from the machine's other work).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "runtime/core/Loop.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/LoaderManager.h"

namespace {

// Encodes into memory: cairo hands the callback one chunk at a time, and each is appended to out.
// The lambda captures nothing because cairo needs a plain function pointer, so out travels through
// the closure argument.
std::vector<uint8_t> png(cairo_surface_t* s) {
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(c);
        v->insert(v->end(), d, d + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// A labelled placeholder card, or (noisy) a picture that compresses badly, so its file is large.
std::vector<uint8_t> picture(int w, int h, int index, bool noisy) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (noisy) {
    // Seeding with the index makes the same noise on every run, so file sizes and decoding work
    // stay comparable.
    std::mt19937 rng(static_cast<unsigned>(index));
    // Writing to the pixels behind cairo's back needs a flush before and mark_dirty after.
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    for (int i = 0; i < cairo_image_surface_get_stride(s) * h; ++i) d[i] = static_cast<unsigned char>(rng());
    // Byte 3 of each pixel is alpha on a little-endian machine. At 255 any colour bytes are valid,
    // since ARGB32 is premultiplied and no channel may exceed alpha.
    for (int i = 3; i < cairo_image_surface_get_stride(s) * h; i += 4) d[i] = 255;
    cairo_surface_mark_dirty(s);
  } else {
    cairo_t* cr = cairo_create(s);
    // Red shifts with the index and stays in range: card 99 gets 0.794.
    cairo_set_source_rgb(cr, 0.2 + 0.006 * index, 0.4, 0.6);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, 10, h / 2.0);
    cairo_show_text(cr, ("card_" + std::to_string(index) + " " + std::to_string(w) + "x" + std::to_string(h)).c_str());
    cairo_destroy(cr);
  }
  auto bytes = png(s);
  cairo_surface_destroy(s);
  return bytes;
}

// Owns a temporary directory of pictures, written on construction and deleted with the object. The
// process id in its name keeps parallel runs apart, and the tag separates folders within one run.
struct Folder {
  std::filesystem::path dir;
  std::vector<std::string> files;
  Folder(const std::string& tag, int count, int w, int h, bool noisy) {
    dir = std::filesystem::temp_directory_path() / ("tarvek-bench-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; ++i) {
      auto p = dir / ("card_" + std::to_string(i) + ".png");
      auto bytes = picture(w, h, i, noisy);
      // The temporary stream closes at the end of this statement, so the file is complete before
      // its path is listed.
      std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      files.push_back(p.string());
    }
  }
  ~Folder() { std::filesystem::remove_all(dir); }
};

// Counts only time the calling thread spends running, so waiting and the work of other threads are
// left out.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Loads every file as a picture on a fresh kit, ticking the loop until all have arrived.
void loadAll(benchmark::State& state, const Folder& folder) {
  double longest = 0;
  for (auto _ : state) {
    // Building a new loop, stage and kit is kept out of the timing; each iteration starts without
    // the pictures of the one before.
    state.PauseTiming();
    rt::Loop loop(rt::Loop::ClockKind::Virtual);
    auto stage = rt::Stage::create();
    auto main = std::make_shared<rt::Sprite>();
    stage->addChild(main);
    ulvar::App::reset();
    ulvar::App::init(*main);
    state.ResumeTiming();
    size_t done = 0;
    for (const auto& f : folder.files)
      ulvar::App::loader().loadBMD(f, ulvar::Handler([&done](const ulvar::Args&) { ++done; }));
    // Ticks until every file's callback has run; longest keeps the worst single tick over all
    // iterations.
    while (done < folder.files.size()) {
      const double t0 = threadCpuMs();
      loop.tick();
      longest = std::max(longest, threadCpuMs() - t0);
    }
    state.PauseTiming();
    // The kit is reset while this iteration's loop and stage still exist, as both are destroyed at
    // the end of the loop body.
    ulvar::App::reset();
    state.ResumeTiming();
  }
  state.counters["longest_tick_ms"] = longest;
  state.counters["pictures"] = double(folder.files.size());
}

void BM_DecodeAndCache100PlaceholderPictures(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the files are written once and removed at exit.
  static const Folder folder("cards", 100, 200, 280, false);
  loadAll(state, folder);
}
BENCHMARK(BM_DecodeAndCache100PlaceholderPictures)->Unit(benchmark::kMillisecond);

void BM_DecodeOneMegabytePicture(benchmark::State& state) {
  static const Folder folder("large", 1, 600, 600, true);  // about 1 MB of png
  state.counters["file_kb"] = double(std::filesystem::file_size(folder.files[0])) / 1024;
  loadAll(state, folder);
}
BENCHMARK(BM_DecodeOneMegabytePicture)->Unit(benchmark::kMillisecond);

// For comparison: what decoding the same picture costs the thread that does it.
void BM_DecodeOneMegabytePictureInPlace(benchmark::State& state) {
  // Same size and index as the picture above, hence the same noise.
  static const Folder folder("inplace", 1, 600, 600, true);
  std::ifstream in(folder.files[0], std::ios::binary);
  // The extra parentheses stop this line from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) benchmark::DoNotOptimize(rt::BitmapData::decodeNow(bytes.data(), bytes.size()));
}
BENCHMARK(BM_DecodeOneMegabytePictureInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
