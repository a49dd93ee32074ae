#include "runtime/display/DecodePool.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spng.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/core/Loop.h"

namespace rt {

namespace {

std::atomic<size_t> gLive{0};
std::atomic<size_t> gOffThePool{0};
thread_local bool tOnThePool = false;
std::mutex gHookMutex;
std::function<void()> gBeforeDecode;
std::function<void()> gBeforeUnpack;

// Large pixel buffers are mapped on their own, so a picture let go gives its memory back to the system
// whichever thread decoded it, instead of leaving it in that thread's malloc arena.
constexpr size_t kMapAtLeast = 64 * 1024;

struct Pixels {
  void* data;
  size_t bytes;
  bool mapped;
};

const cairo_user_data_key_t kPixelsKey{};

void runHook(const std::function<void()>& which) {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lk(gHookMutex);
    hook = which;
  }
  if (hook) hook();
}

size_t pageRounded(size_t bytes) {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Mapped buffers of pictures let go, kept a moment for the next picture of the same size: mapping fresh pages
// costs about a sixth of a large picture's decode (the system zeroes and maps each page), and screens let go and
// load pictures of the same sizes (backgrounds, cards, an effect's frames). Bounded in bytes and in time, and
// emptied when a package goes, so memory still goes back to the system.
class Recycled {
public:
  static constexpr size_t kHoldAtMost = 8 * 1024 * 1024;
  static constexpr std::chrono::seconds kKeepFor{2};

  /// A kept mapping of exactly this (page-rounded) size, or null.
  void* take(size_t bytes) {
    std::vector<Held> old;
    void* got = nullptr;
    {
      std::lock_guard<std::mutex> lk(m_);
      takeOld(old);
      for (size_t i = held_.size(); i-- > 0;)
        if (held_[i].bytes == bytes) {
          got = held_[i].data;
          total_ -= bytes;
          held_.erase(held_.begin() + ptrdiff_t(i));
          break;
        }
    }
    unmap(old);
    return got;
  }
  /// Keeps the mapping, the oldest kept making room for it; one larger than the bound is unmapped at once.
  void keep(void* data, size_t bytes) {
    std::vector<Held> old;
    if (bytes > kHoldAtMost) {
      old.push_back({data, bytes, {}});
    } else {
      std::lock_guard<std::mutex> lk(m_);
      takeOld(old);
      while (!held_.empty() && total_ + bytes > kHoldAtMost) {
        old.push_back(held_.front());
        total_ -= held_.front().bytes;
        held_.erase(held_.begin());
      }
      held_.push_back({data, bytes, Clock::now()});
      total_ += bytes;
    }
    unmap(old);
  }
  size_t bytes() {
    std::lock_guard<std::mutex> lk(m_);
    return total_;
  }
  /// Unmaps what was kept longer than kKeepFor, or everything.
  void giveBack(bool all) {
    std::vector<Held> old;
    {
      std::lock_guard<std::mutex> lk(m_);
      if (all) {
        old.swap(held_);
        total_ = 0;
      } else {
        takeOld(old);
      }
    }
    unmap(old);
  }

private:
  using Clock = std::chrono::steady_clock;
  struct Held {
    void* data;
    size_t bytes;
    Clock::time_point since;
  };
  void takeOld(std::vector<Held>& old) {
    const auto cut = Clock::now() - kKeepFor;
    std::erase_if(held_, [&](const Held& h) {
      if (h.since > cut) return false;
      old.push_back(h);
      total_ -= h.bytes;
      return true;
    });
  }
  static void unmap(const std::vector<Held>& old) {
    for (auto& h : old) munmap(h.data, h.bytes);
  }

  std::mutex m_;
  std::vector<Held> held_;  // oldest first
  size_t total_ = 0;
};

Recycled& recycled() {
  static Recycled* r = new Recycled;  // outlives every surface freed at exit
  return *r;
}

void freePixels(void* p) {
  auto* px = static_cast<Pixels*>(p);
  if (px->mapped) recycled().keep(px->data, px->bytes);
  else std::free(px->data);
  delete px;
  --gLive;
}

/// A surface of this format and size whose rows are exactly width × 4 bytes; null when it cannot be made.
cairo_surface_t* newSurface(cairo_format_t format, int w, int h) {
  int stride = cairo_format_stride_for_width(format, w);
  if (w <= 0 || h <= 0 || stride != w * 4) return nullptr;
  size_t bytes = size_t(stride) * size_t(h);
  void* data = nullptr;
  bool mapped = bytes >= kMapAtLeast;
  if (mapped) {
    bytes = pageRounded(bytes);
    data = recycled().take(bytes);
    // Its pages are all written at once, so they are given in one go instead of a fault each.
    if (!data) data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data == MAP_FAILED) return nullptr;
  } else {
    data = std::calloc(1, bytes);
    if (!data) return nullptr;
  }
  auto* px = new Pixels{data, bytes, mapped};
  ++gLive;
  cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), format, w, h, stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s, &kPixelsKey, px, freePixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    freePixels(px);
    return nullptr;
  }
  return s;
}

inline uint32_t mul(uint32_t c, uint32_t a) {
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;  // c × a / 255, rounded
}

/// RGBA bytes to cairo's pixels, in place: premultiplied ARGB, or opaque RGB. The rounding gives c itself for
/// alpha 255, and 0 for 0.
void convertRowScalar(uint32_t* px, int w, bool alpha) {
  if (!alpha) {
    for (int x = 0; x < w; ++x) {
      uint32_t v = px[x];  // bytes R G B A, little-endian
      px[x] = 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    }
    return;
  }
  for (int x = 0; x < w; ++x) {
    uint32_t v = px[x];
    uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF, a = v >> 24;
    px[x] = (a << 24) | (mul(r, a) << 16) | (mul(g, a) << 8) | mul(b, a);
  }
}

#ifdef __SSE2__
/// Two pixels as 16-bit lanes R G B A to B G R A, premultiplied when asked. The alpha lane is multiplied by
/// 255, which the rounding gives back unchanged; every step stays within 16 bits (255 × 255 + 128 + 254).
inline __m128i convertPair(__m128i v, bool alpha) {
  if (alpha) {
    const __m128i rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i a255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_or_si128(_mm_and_si128(a, rgb), a255);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, a), _mm_set1_epi16(128));
    v = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  }
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
#endif

/// The same four pixels at a time where the processor allows; it is a tenth of a package picture's decode.
void convertRow(unsigned char* row, int w, bool alpha) {
  int x = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(alpha ? 0 : int(0xFF000000u));
  for (; x + 4 <= w; x += 4) {
    auto* at = reinterpret_cast<__m128i*>(row + size_t(x) * 4);
    __m128i v = _mm_loadu_si128(at);
    __m128i lo = convertPair(_mm_unpacklo_epi8(v, zero), alpha);
    __m128i hi = convertPair(_mm_unpackhi_epi8(v, zero), alpha);
    _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  convertRowScalar(reinterpret_cast<uint32_t*>(row) + x, w - x, alpha);
}

cairo_surface_t* decodePng(const uint8_t* data, size_t size) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return nullptr;
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> own(ctx, spng_ctx_free);
  spng_set_image_limits(ctx, 32767, 32767);  // cairo's own limit
  if (spng_set_png_buffer(ctx, data, size)) return nullptr;
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx, &ihdr)) return nullptr;
  spng_trns trns{};
  const bool alpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                     ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                     ihdr.color_type == SPNG_COLOR_TYPE_INDEXED || spng_get_trns(ctx, &trns) == 0;
  const int w = int(ihdr.width), h = int(ihdr.height);
  cairo_surface_t* s = newSurface(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
  if (!s) return nullptr;
  auto fail = [&] {
    cairo_surface_destroy(s);
    return nullptr;
  };
  if (spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) return fail();
  unsigned char* pixels = cairo_image_surface_get_data(s);
  const size_t rowBytes = size_t(w) * 4;
  if (ihdr.interlace_method == SPNG_INTERLACE_NONE) {
    // Each row is decoded into its place in the surface and converted there while it is in the cache.
    for (int y = 0; y < h; ++y) {
      unsigned char* row = pixels + rowBytes * size_t(y);
      int rc = spng_decode_row(ctx, row, rowBytes);
      if (rc != 0 && !(rc == SPNG_EOI && y == h - 1)) return fail();
      convertRow(row, w, alpha);
    }
  } else {
    // Passes fill rows a few pixels at a time, so they are converted once all have run.
    for (;;) {
      spng_row_info info{};
      if (spng_get_row_info(ctx, &info)) return fail();
      int rc = spng_decode_row(ctx, pixels + rowBytes * info.row_num, rowBytes);
      if (rc == SPNG_EOI) break;
      if (rc != 0) return fail();
    }
    for (int y = 0; y < h; ++y) convertRow(pixels + rowBytes * size_t(y), w, alpha);
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// JPEG: packages hold none, so it keeps SDL_image's path, on the loop thread.
cairo_surface_t* decodeOther(const uint8_t* data, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_Surface* img = IMG_Load_RW(rw, 1);
  if (!img) return nullptr;
  bool alpha = SDL_ISPIXELFORMAT_ALPHA(img->format->format) || img->format->palette || SDL_HasColorKey(img) == SDL_TRUE;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes
  SDL_FreeSurface(img);
  if (!argb) return nullptr;
  cairo_surface_t* s = newSurface(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, argb->w, argb->h);
  if (s) {
    unsigned char* dst = cairo_image_surface_get_data(s);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      unsigned char* row = dst + size_t(argb->w) * 4 * size_t(y);
      std::memcpy(row, static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch, size_t(argb->w) * 4);
      convertRow(row, argb->w, alpha);
    }
    SDL_UnlockSurface(argb);
    cairo_surface_mark_dirty(s);
  }
  SDL_FreeSurface(argb);
  return s;
}

}  // namespace

bool isPng(const uint8_t* data, size_t size) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data && size >= 8 && std::memcmp(data, sig, 8) == 0;
}

cairo_surface_t* decodePicture(const uint8_t* data, size_t size) {
  if (!data || size == 0) return nullptr;
  if (!tOnThePool) ++gOffThePool;
  return isPng(data, size) ? decodePng(data, size) : decodeOther(data, size);
}

size_t DecodePool::liveSurfaces() { return gLive.load(); }
size_t DecodePool::keptBytes() { return recycled().bytes(); }
size_t DecodePool::decodesOffThePool() { return gOffThePool.load(); }

// Small pictures' pixels come from the heap of the thread that decoded them; the free pages they leave there
// stay the program's until trimmed.
void DecodePool::giveBackFreedMemory() {
  recycled().giveBack(true);
  malloc_trim(0);
}

void DecodePool::setBeforeDecode(std::function<void()> hook) {
  std::lock_guard<std::mutex> lk(gHookMutex);
  gBeforeDecode = std::move(hook);
}

void DecodePool::setBeforeUnpack(std::function<void()> hook) {
  std::lock_guard<std::mutex> lk(gHookMutex);
  gBeforeUnpack = std::move(hook);
}

struct DecodePool::State {
  struct Idle {
    std::condition_variable wake;
    bool woken = false;
  };
  std::mutex m;
  std::condition_variable through;
  std::deque<JobPtr> queue;
  // Waiting workers, the last to finish on top: a job wakes that one, whose core and caches are still warm,
  // so pictures loaded one after another do not each start on a cold thread.
  std::vector<Idle*> idle;
  // Unpacking (a package's file read and opened) has a thread of its own, so it never waits behind pictures.
  std::deque<JobPtr> unpacks;
  std::condition_variable unpackWake;
  int running = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

class DecodePool::Job {
public:
  enum class Step { Queued, ForLoop, Running, Done, Dropped };
  Job(std::shared_ptr<State> of, Bytes given, Step first)
      : state(std::move(of)), bytes(std::move(given)), step(first) {}
  ~Job() {
    if (result) cairo_surface_destroy(result);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  std::shared_ptr<State> state;
  // Guarded by state->m from here on.
  Bytes bytes;
  Step step;
  cairo_surface_t* result = nullptr;
  std::function<void()> work;  // an unpacking job's
};

namespace {

using Step = DecodePool::Job::Step;

}  // namespace

DecodePool& DecodePool::shared() {
  static DecodePool pool(int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u)));
  return pool;
}

DecodePool::DecodePool(int threads) : state_(std::make_shared<State>()) {
  // The queue's next job, now running; null when the loop took it or it was dropped meanwhile. Under st.m.
  auto startNext = [](State& st, std::deque<JobPtr>& queue) -> JobPtr {
    JobPtr job = std::move(queue.front());
    queue.pop_front();
    if (job->step != Step::Queued) return nullptr;
    job->step = Step::Running;
    ++st.running;
    return job;
  };
  for (int i = 0; i < std::max(1, threads); ++i)
    state_->threads.emplace_back([st = state_, startNext] {
      tOnThePool = true;
      State::Idle me;
      for (;;) {
        std::unique_lock<std::mutex> lk(st->m);
        while (!st->stopping && st->queue.empty()) {
          st->idle.push_back(&me);
          const bool woken = me.wake.wait_for(lk, Recycled::kKeepFor, [&] { return me.woken || st->stopping; });
          me.woken = false;
          std::erase(st->idle, &me);  // still listed when the pool's end woke it
          if (!woken) {
            // An idle pool gives back the buffers kept for pictures that never came.
            lk.unlock();
            recycled().giveBack(false);
            lk.lock();
          }
        }
        if (st->stopping) return;
        JobPtr job = startNext(*st, st->queue);
        if (!job) continue;
        Bytes bytes = job->bytes;
        lk.unlock();
        runHook(gBeforeDecode);
        cairo_surface_t* s = decodePicture(bytes->data(), bytes->size());
        bytes.reset();
        lk.lock();
        --st->running;
        job->bytes.reset();
        if (job->step == Step::Dropped) {
          lk.unlock();
          if (s) cairo_surface_destroy(s);
          lk.lock();
        } else {
          job->result = s;
          job->step = Step::Done;
        }
        st->through.notify_all();
      }
    });
  state_->threads.emplace_back([st = state_, startNext] {
    for (;;) {
      std::unique_lock<std::mutex> lk(st->m);
      st->unpackWake.wait(lk, [&] { return st->stopping || !st->unpacks.empty(); });
      if (st->stopping) return;
      JobPtr job = startNext(*st, st->unpacks);
      if (!job) continue;
      std::function<void()> work = std::move(job->work);
      lk.unlock();
      runHook(gBeforeUnpack);
      work();
      work = nullptr;  // what it held goes here, off the loop
      lk.lock();
      --st->running;
      if (job->step != Step::Dropped) job->step = Step::Done;
      st->through.notify_all();
    }
  });
}

DecodePool::~DecodePool() {
  {
    std::lock_guard<std::mutex> lk(state_->m);
    state_->stopping = true;
    for (auto* queue : {&state_->queue, &state_->unpacks}) {
      for (auto& job : *queue)
        if (job->step == Step::Queued) job->step = Step::Dropped, job->bytes.reset(), job->work = nullptr;
      queue->clear();
    }
  }
  state_->unpackWake.notify_all();
  {
    std::lock_guard<std::mutex> lk(state_->m);
    for (auto* w : state_->idle) w->wake.notify_one();
  }
  state_->through.notify_all();
  for (auto& t : state_->threads) t.join();
}

DecodePool::JobPtr DecodePool::submit(Bytes bytes) {
  const bool png = bytes && isPng(bytes->data(), bytes->size());
  auto job = std::make_shared<Job>(state_, std::move(bytes), png ? Step::Queued : Step::ForLoop);
  if (!png) return job;
  std::lock_guard<std::mutex> lk(state_->m);
  state_->queue.push_back(job);
  if (!state_->idle.empty()) {
    State::Idle* w = state_->idle.back();
    state_->idle.pop_back();
    w->woken = true;
    w->wake.notify_one();
  }
  return job;
}

DecodePool::JobPtr DecodePool::submitUnpack(std::function<void()> work) {
  auto job = std::make_shared<Job>(state_, nullptr, Step::Queued);
  job->work = std::move(work);
  std::lock_guard<std::mutex> lk(state_->m);
  state_->unpacks.push_back(job);
  state_->unpackWake.notify_one();
  return job;
}

namespace {

// Runs a job the loop has taken over, on the loop's thread.
void runHere(DecodePool::Job& job, std::unique_lock<std::mutex>& lk) {
  job.step = Step::Running;
  if (job.work) {
    std::function<void()> work = std::move(job.work);
    lk.unlock();
    work();
    lk.lock();
    job.step = Step::Done;
    return;
  }
  DecodePool::Bytes bytes = std::move(job.bytes);
  lk.unlock();
  cairo_surface_t* s = bytes ? decodePicture(bytes->data(), bytes->size()) : nullptr;
  lk.lock();
  job.result = s;
  job.step = Step::Done;
}

}  // namespace

cairo_surface_t* DecodePool::take(const JobPtr& job) {
  if (!job) return nullptr;
  State& st = *job->state;
  std::unique_lock<std::mutex> lk(st.m);
  if (job->step == Step::Queued || job->step == Step::ForLoop) runHere(*job, lk);
  st.through.wait(lk, [&] { return job->step != Step::Running; });
  cairo_surface_t* s = job->result;
  job->result = nullptr;
  return s;
}

bool DecodePool::finished(const JobPtr& job) {
  std::lock_guard<std::mutex> lk(job->state->m);
  return job->step == Step::Done || job->step == Step::Dropped;
}

void DecodePool::cancel(const JobPtr& job) {
  if (!job) return;
  cairo_surface_t* s = nullptr;
  {
    std::lock_guard<std::mutex> lk(job->state->m);
    if (job->step == Step::Done) std::swap(s, job->result);
    job->step = Step::Dropped;
    job->bytes.reset();
    job->work = nullptr;
  }
  if (s) cairo_surface_destroy(s);
}

size_t DecodePool::busy() const {
  std::lock_guard<std::mutex> lk(state_->m);
  size_t n = size_t(state_->running);
  for (auto* queue : {&state_->queue, &state_->unpacks})
    for (auto& job : *queue) n += job->step == Step::Queued;
  return n;
}

size_t DecodePool::idle() const {
  std::lock_guard<std::mutex> lk(state_->m);
  return state_->idle.size();
}

namespace {

bool isThrough(const DecodePool::Job& job) { return job.step == Step::Done || job.step == Step::Dropped; }

/// Whether every job is through (waiting for them when asked to); jobs only the loop can run are run now.
bool allThrough(const std::vector<DecodePool::JobPtr>& jobs, bool wait) {
  for (auto& job : jobs) {
    std::unique_lock<std::mutex> lk(job->state->m);
    if (job->step == Step::ForLoop) runHere(*job, lk);
    if (wait) job->state->through.wait(lk, [&] { return isThrough(*job); });
    else if (!isThrough(*job)) return false;
  }
  return true;
}

struct Watch {
  std::vector<DecodePool::JobPtr> jobs;
  std::function<void()> done;
};

// A real loop looks again every millisecond and draws its frames meanwhile.
void watch(std::shared_ptr<Watch> w) {
  Loop::current().setTimeout(1, [w] {
    if (!allThrough(w->jobs, false)) return watch(w);
    if (auto fn = std::move(w->done)) fn();
  });
}

}  // namespace

void DecodePool::whenDone(std::vector<JobPtr> jobs, std::function<void()> done) {
  if (Loop::current().isVirtual() || allThrough(jobs, false)) {
    allThrough(jobs, true);
    if (done) done();
    return;
  }
  watch(std::make_shared<Watch>(Watch{std::move(jobs), std::move(done)}));
}

}  // namespace rt
