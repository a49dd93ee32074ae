// The one-pass picture decoder against cairo's own PNG reader, and the decode pool: the same pixels as an
// inline decode, a queued job taken over by the loop, a dropped job's late result freed, one picture after
// another kept on one warm worker, and the virtual clock seeing a decode end at the same time however slow
// the worker is.
#include <gtest/gtest.h>
#include <spng.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "runtime/core/Loop.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DecodePool.h"
#include "support/DecodeGate.h"

using namespace rt;
using testsupport::DecodeGate;

namespace {

using Shade = int (*)(int x, int y, int channel);

// A PNG of the given kind from libspng's encoder: pixels vary in colour and (where there is one) alpha, or
// take the given shade.
std::vector<uint8_t> encodePng(uint8_t colorType, uint8_t depth, bool trns, uint8_t interlace = 0, int w = 13,
                               int h = 7, Shade shade = nullptr) {
  // Returns a complete PNG in memory. The chunks have to be set on the context before the image is
  // encoded, since they are written ahead of the pixel data.
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = w, ihdr.height = h, ihdr.bit_depth = depth, ihdr.color_type = colorType;
  ihdr.interlace_method = interlace;
  spng_set_ihdr(ctx, &ihdr);
  // Samples per pixel in the PNG's own layout; palette indices and plain grey both have one.
  int channels = colorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                 : colorType == SPNG_COLOR_TYPE_TRUECOLOR     ? 3
                 : colorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                : 1;
  // Works for depths of 8 and 16; a smaller depth would give 0 bytes and an empty pixel buffer.
  const int bytesPer = depth / 8;
  if (colorType == SPNG_COLOR_TYPE_INDEXED) {
    spng_plte plte{};
    plte.n_entries = 16;
    // Sixteen entries are enough because the default index (x + y) % 16 stays below 16. A shade
    // for an indexed picture has to keep to that range too.
    for (int i = 0; i < 16; ++i) plte.entries[i] = {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5), 0};
    spng_set_plte(ctx, &plte);
  }
  if (trns) {
    spng_trns t{};
    if (colorType == SPNG_COLOR_TYPE_INDEXED) {
      t.n_type3_entries = 16;
      // Steps of 17 spread the sixteen alphas evenly from 0 to 255, both ends included.
      for (int i = 0; i < 16; ++i) t.type3_alpha[i] = uint8_t(i * 17);
    } else if (colorType == SPNG_COLOR_TYPE_TRUECOLOR) {
      // Names one colour that decodes as fully transparent. The loop below writes that same colour
      // into column 0, so the picture really contains it.
      t.red = 10, t.green = 20, t.blue = 30;
    } else {
      t.gray = 40;
    }
    spng_set_trns(ctx, &t);
  }
  std::vector<uint8_t> pixels(size_t(w) * h * channels * bytesPer);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        int v = shade                                 ? shade(x, y, c)
                : colorType == SPNG_COLOR_TYPE_INDEXED ? (x + y) % 16
                                                       : (x * 37 + y * 53 + c * 71) % 256;
        // Column 0 takes the key colour even when a shade is given, and whether or not the picture
        // has a transparent colour. Without trns these are ordinary opaque pixels.
        if (x == 0 && colorType == SPNG_COLOR_TYPE_TRUECOLOR) v = (c == 0 ? 10 : c == 1 ? 20 : 30);  // the key
        if (x == 0 && colorType == SPNG_COLOR_TYPE_GRAYSCALE) v = 40;
        size_t at = ((size_t(y) * w + x) * channels + c) * bytesPer;
        pixels[at] = uint8_t(v);
        // Repeating the byte gives a 16-bit sample of v * 257, which reads the same in either byte
        // order and comes back as v when reduced to 8 bits.
        if (bytesPer == 2) pixels[at + 1] = uint8_t(v);
      }
  // SPNG_FMT_PNG says the pixels are already in the layout the header describes, so nothing is
  // converted. SPNG_ENCODE_FINALIZE adds the closing chunk, without which the file would be
  // incomplete.
  int rc = spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  EXPECT_EQ(rc, 0) << spng_strerror(rc);
  size_t len = 0;
  int err = 0;
  // libspng hands this buffer over to the caller, so it is copied into the vector and then freed
  // here, separately from the context.
  auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
  std::vector<uint8_t> out(buf, buf + len);
  free(buf);
  spng_ctx_free(ctx);
  return out;
}

// The reference decoder. The read position can live on this stack because cairo reads the whole
// stream before it returns. The caller owns the surface and has to check its status, as a failure
// also comes back as a surface.
cairo_surface_t* cairoRead(const std::vector<uint8_t>& bytes) {
  struct R {
    const std::vector<uint8_t>* b;
    size_t at = 0;
  } r{&bytes};
  return cairo_image_surface_create_from_png_stream(
      [](void* c, unsigned char* d, unsigned int n) {
        auto* rr = static_cast<R*>(c);
        // A request past the end is refused whole and not filled in part, so a PNG that is cut
        // short gives an error surface.
        if (rr->at + n > rr->b->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(d, rr->b->data() + rr->at, n);
        rr->at += n;
        return CAIRO_STATUS_SUCCESS;
      },
      &r);
}

/// Differing pixels of two surfaces of one size (the unused byte of RGB24 ignored); -1 when sizes differ.
int differing(cairo_surface_t* a, cairo_surface_t* b, bool opaque) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return -1;
  // Pending drawing has to reach the pixel memory before it is read directly below.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto px = [&](cairo_surface_t* s) {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                 y * cairo_image_surface_get_stride(s))[x];
      };
      // In an RGB24 surface the top byte has no meaning, and two decoders may leave different
      // values there.
      uint32_t mask = opaque ? 0xFFFFFFu : 0xFFFFFFFFu;
      n += (px(a) & mask) != (px(b) & mask);
    }
  return n;
}

// Moves the bytes into a constant shared buffer, so several jobs can read one PNG without copying
// it.
DecodePool::Bytes shared(std::vector<uint8_t> b) { return std::make_shared<const std::vector<uint8_t>>(std::move(b)); }

}  // namespace

TEST(DecodePool, OnePassDecodeGivesCairosPixelsForEveryKindOfPng) {
  struct Case {
    const char* name;
    uint8_t type, depth;
    bool trns, opaque;
    uint8_t interlace;
  };
  // A picture counts as opaque when it has neither an alpha channel nor a transparent colour; such
  // a picture is expected as RGB24 and the others as ARGB32.
  const Case cases[] = {
      {"rgba", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false, false, 0},
      {"rgba interlaced", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false, false, 1},
      {"rgba 16 bits", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, false, false, 0},
      {"rgb", SPNG_COLOR_TYPE_TRUECOLOR, 8, false, true, 0},
      {"rgb with a transparent colour", SPNG_COLOR_TYPE_TRUECOLOR, 8, true, false, 0},
      {"grey", SPNG_COLOR_TYPE_GRAYSCALE, 8, false, true, 0},
      {"grey with a transparent level", SPNG_COLOR_TYPE_GRAYSCALE, 8, true, false, 0},
      {"grey and alpha", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, false, false, 0},
      {"palette with alphas", SPNG_COLOR_TYPE_INDEXED, 8, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = encodePng(c.type, c.depth, c.trns, c.interlace);
    ASSERT_GT(bytes.size(), 28u);
    // Offset 28 follows from the PNG layout: 8 bytes of signature, 8 of chunk length and type, 4
    // each for width and height, then depth, colour type, compression and filter. Reading it
    // proves that the encoder really wrote an interlaced file.
    EXPECT_EQ(bytes[28], c.interlace);  // the header's interlace method
    cairo_surface_t* ours = decodePicture(bytes.data(), bytes.size());
    cairo_surface_t* theirs = cairoRead(bytes);
    ASSERT_NE(ours, nullptr);
    ASSERT_EQ(cairo_surface_status(theirs), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(ours), c.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(differing(ours, theirs, c.opaque), 0);
    cairo_surface_destroy(ours);
    cairo_surface_destroy(theirs);
  }
  // Every colour level under every alpha, on rows whose length is no multiple of the pixels converted at once.
  Shade everyLevel = [](int x, int y, int c) { return c == 3 ? y : c == 0 ? x % 256 : c == 1 ? 255 - x % 256 : (x * 7) % 256; };
  // The row number is the alpha, so 256 rows cover 0 to 255, and 259 columns run red and green
  // through all 256 levels. This compares the rounding of alpha multiplication with cairo's
  // throughout. A width of 259 leaves 3 pixels over after groups of 4, 8 or 16.
  for (uint8_t type : {SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, SPNG_COLOR_TYPE_TRUECOLOR}) {
    SCOPED_TRACE(int(type));
    auto bytes = encodePng(type, 8, false, 0, 259, 256, everyLevel);
    cairo_surface_t* ours = decodePicture(bytes.data(), bytes.size());
    cairo_surface_t* theirs = cairoRead(bytes);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(differing(ours, theirs, type == SPNG_COLOR_TYPE_TRUECOLOR), 0);
    cairo_surface_destroy(ours);
    cairo_surface_destroy(theirs);
  }
  auto good = encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false);
  // A valid header with half the data must give null and not a partly filled picture, the same as
  // bytes that are no PNG and an empty buffer.
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size()) / 2);
  for (const auto& bad : {cut, std::vector<uint8_t>(100, 7), std::vector<uint8_t>{}})
    EXPECT_EQ(decodePicture(bad.data(), bad.size()), nullptr);
}

TEST(DecodePool, APictureDecodedOnThePoolDrawsTheSamePixelsAsOneDecodedInline) {
  Loop loop;
  auto bytes = encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false);
  auto inline_ = BitmapData::decodeNow(bytes.data(), bytes.size());
  BitmapDataPtr pooled;
  // The callback runs during the loop's tick and not on the worker, so it can write the local
  // pooled without a lock.
  BitmapData::decode(bytes, [&](BitmapDataPtr b) { pooled = std::move(b); });
  loop.tick();
  ASSERT_TRUE(inline_ && pooled);
  // Both drawn scaled and shifted over the same backdrop.
  auto canvas = [](const BitmapData& src) {
    auto c = BitmapData::create(40, 30, true, 0xFF336699);
    // Doubles the picture and shifts it by 3,5, so the 13 by 7 source fills 26 by 14 and fits the
    // canvas. Scaling makes the drawing sample between pixels, which would also reveal a
    // difference in format or edge handling.
    Matrix m{2, 0, 0, 2, 3, 5};
    c->draw(src, &m, nullptr, true);
    return c;
  };
  auto a = canvas(*inline_), b = canvas(*pooled);
  EXPECT_EQ(differing(a->surface(), b->surface(), false), 0);
}

TEST(DecodePool, AQueuedJobNeededNowRunsHereAndADroppedJobsLateResultIsFreed) {
  // The count covers the whole process, so the test compares with the number at its start and not
  // with zero.
  const size_t before = DecodePool::liveSurfaces();
  DecodePool pool(1);
  DecodeGate gate;
  auto bytes = shared(encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false));
  auto running = pool.submit(bytes);
  // Once a worker waits at the gate, it has taken the first job. With one worker, the two
  // submitted next are then sure to stay in the queue.
  ASSERT_TRUE(DecodeGate::eventually([&] { return gate.waiting == 1; }));
  auto queued = pool.submit(bytes), dropped = pool.submit(bytes);
  EXPECT_EQ(pool.busy(), 3u);
  // The worker is held: the one needed now is decoded here, without waiting for the others.
  cairo_surface_t* now = DecodePool::take(queued);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(DecodePool::take(queued), nullptr) << "taken once";
  cairo_surface_destroy(now);
  // A decode under way cannot be stopped, so this job stays busy and its result is thrown away
  // when it arrives. The dropped one leaves the queue at once. Of the three busy jobs one was
  // taken and one dropped, which leaves 1.
  DecodePool::cancel(running);
  DecodePool::cancel(dropped);
  EXPECT_EQ(pool.busy(), 1u) << "the running one goes on";
  gate.release();
  // The worker needs real time to finish after the release, so the test polls until nothing is
  // busy before it looks for leaked surfaces.
  ASSERT_TRUE(DecodeGate::eventually([&] { return pool.busy() == 0; }));
  EXPECT_TRUE(DecodePool::finished(running));
  EXPECT_EQ(DecodePool::take(running), nullptr);
  // Back at the starting count: the cancelled job's surface was freed although nobody took it.
  EXPECT_EQ(DecodePool::liveSurfaces(), before);
}

TEST(DecodePool, PicturesLoadedOneAfterAnotherStayOnTheWorkerThatFinishedLast) {
  DecodePool pool(3);
  std::mutex m;
  std::set<std::thread::id> workers;
  // The hook runs on whichever thread decodes, so the set is guarded by a mutex.
  DecodePool::setBeforeDecode([&] {
    std::lock_guard<std::mutex> lk(m);
    workers.insert(std::this_thread::get_id());
  });
  auto bytes = shared(encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false));
  for (int i = 0; i < 6; ++i) {
    // Waiting until all three workers are idle gives the pool a free choice. Otherwise the last
    // worker might still be on its way back to waiting, and another could rightly take the job.
    ASSERT_TRUE(DecodeGate::eventually([&] { return pool.idle() == 3; }));
    auto job = pool.submit(bytes);
    // The job has to finish first: taking it while still queued would decode it on this thread and
    // bypass the workers being observed.
    ASSERT_TRUE(DecodeGate::eventually([&] { return DecodePool::finished(job); }));
    cairo_surface_destroy(DecodePool::take(job));
  }
  // The hook refers to the local mutex and set and is stored outside the pool, so it has to be
  // removed before they go out of scope.
  DecodePool::setBeforeDecode(nullptr);
  EXPECT_EQ(workers.size(), 1u) << "each picture woke a cold worker";
}

TEST(DecodePool, AVirtualClockSeesADecodeEndAtTheSameTimeHoweverSlowTheWorker) {
  auto bytes = encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false);
  for (int slowMs : {0, 60}) {
    SCOPED_TRACE(slowMs);
    // The delay is real time on the worker, while the loop below counts virtual time. 60 ms is
    // longer than the 10 ms the clock advances, so a loop that did not wait for the worker would
    // miss the result.
    DecodePool::setBeforeDecode([slowMs] { std::this_thread::sleep_for(std::chrono::milliseconds(slowMs)); });
    Loop loop;
    // Tells the outcomes apart: -1 means the callback did not run, -2 that decoding failed, and 0
    // that the picture arrived at the virtual time it was asked for.
    double at = -1;
    BitmapData::decode(bytes, [&](BitmapDataPtr b) { at = b ? loop.now() : -2; });
    loop.advance(10);
    EXPECT_EQ(at, 0);
  }
  DecodePool::setBeforeDecode(nullptr);
}

TEST(DecodePool, ABufferAPictureLetGoServesTheNextOfItsSizeWithOnlyThatPicturesPixels) {
  // Starts with nothing kept, so a buffer reused below comes from this test's own first picture.
  DecodePool::giveBackFreedMemory();
  // Every sample, alpha included, is 250, so a pixel left over from this picture would stand out
  // against the varied one that follows.
  Shade light = [](int, int, int) { return 250; };
  Shade varied = [](int x, int y, int c) { return c == 3 ? (x * 5 + y) % 256 : (x * 37 + y * 53 + c * 71) % 256; };
  struct Case {
    const char* name;
    uint8_t type, interlace;
  };
  for (const Case& c : {Case{"rgba", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0},
                        Case{"rgba interlaced", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 1},
                        Case{"rgb", SPNG_COLOR_TYPE_TRUECOLOR, 0}}) {
    SCOPED_TRACE(c.name);
    auto first = encodePng(c.type, 8, false, c.interlace, 150, 130, light);
    auto next = encodePng(c.type, 8, false, c.interlace, 150, 130, varied);
    cairo_surface_t* a = decodePicture(first.data(), first.size());
    ASSERT_NE(a, nullptr);
    // Kept as an address to compare with later; the memory behind it must not be read once the
    // surface is destroyed.
    const unsigned char* buffer = cairo_image_surface_get_data(a);
    cairo_surface_destroy(a);
    cairo_surface_t* b = decodePicture(next.data(), next.size());
    cairo_surface_t* theirs = cairoRead(next);
    ASSERT_NE(b, nullptr);
    // The same address shows that the buffer was reused, and the comparison with cairo then shows
    // that nothing of the first picture remains in it. Interlaced pictures matter here because
    // their rows are filled over several passes.
    EXPECT_EQ(cairo_image_surface_get_data(b), buffer) << "a fresh mapping";
    EXPECT_EQ(differing(b, theirs, c.type == SPNG_COLOR_TYPE_TRUECOLOR), 0);
    cairo_surface_destroy(b);
    cairo_surface_destroy(theirs);
  }
  // What is kept is bounded, and goes back to the system when asked (a package going asks).
  std::vector<cairo_surface_t*> many;
  auto big = encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false, 0, 512, 512, varied);
  // Each picture takes 512 * 512 * 4 bytes, which is 1 MiB. All twelve are alive together, so they
  // need separate buffers, and destroying them offers 12 MiB to a store that may keep 8.
  for (int i = 0; i < 12; ++i) many.push_back(decodePicture(big.data(), big.size()));
  for (auto* s : many) cairo_surface_destroy(s);
  const size_t kept = DecodePool::keptBytes();
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, 8u * 1024 * 1024);
  // One larger than the bound is not kept, and makes no room for itself.
  auto huge = encodePng(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false, 0, 1500, 1500, varied);
  // 1500 * 1500 * 4 is 9,000,000 bytes, above the bound of 8,388,608. The kept amount must stay
  // exactly as it was: the buffer is not stored, and smaller ones are not thrown out for it.
  cairo_surface_destroy(decodePicture(huge.data(), huge.size()));
  EXPECT_EQ(DecodePool::keptBytes(), kept);
  DecodePool::giveBackFreedMemory();
  EXPECT_EQ(DecodePool::keptBytes(), 0u);
}
