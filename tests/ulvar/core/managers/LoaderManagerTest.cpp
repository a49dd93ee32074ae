// The load queue: cache hits at once, one transfer at a time, retries behind the waiting requests, the stall
// check, batches, and each load type decoded from real files.
#include <gtest/gtest.h>

#include "../../PictureFixture.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/ByteArray.h"
#include "runtime/bytes/Zlib.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/LoaderManager.h"

using ulvar::Args;
using ulvar::Handler;
using ulvar::ResLoader;

namespace {

// Checks the load queue in two ways. This fixture swaps in a scripted transfer whose progress,
// success and failure the test triggers by hand, so the queue's state is known between any two
// lines. The later fixture loads real files and pages from a loopback server by running frames.
// Handlers write to a journal, which shows the order of callbacks, while the transfer's started
// list shows which urls were really fetched.
class LoaderTest : public kittest::KitFixture {
protected:
  LoaderTest() {
    auto t = std::make_unique<kittest::ScriptedTransfer>();
    // Kept before ownership moves to the loader; the pointer is good only while that loader holds
    // this transfer.
    transfer = t.get();
    loader.resLoader().setTransfer(std::move(t));
  }
  /// A handler that writes "<tag>:<first value>" to the journal.
  Handler note(const std::string& tag) {
    return Handler([this, tag](const Args& a) {
      // Tells a call without arguments ("-") from one with a null result ("null"), which is how a
      // failed load reports.
      journal.push_back(tag + ":" + (a.empty() ? std::string("-") : a[0].isNull() ? "null" : a[0].toString()));
    });
  }
  static std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

  ulvar::LoaderManager& loader = ulvar::App::loader();
  kittest::ScriptedTransfer* transfer = nullptr;
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(LoaderTest, ACachedUrlCompletesBeforeLoadReturnsEvenWhileAnotherLoads) {
  ResLoader::setResLoaded("cached.txt", ResLoader::TXT, "kept");
  loader.loadTXT("slow.txt", note("slow"));
  loader.loadTXT("cached.txt", note("done"), note("progress"));
  // The cached request overtakes the running one, and its progress handler is not called at all.
  EXPECT_EQ(journal, (std::vector<std::string>{"done:kept"}));
  EXPECT_EQ(transfer->started, (std::vector<std::string>{"slow.txt"}));
}

TEST_F(LoaderTest, ASecondRequestForTheSameUrlFinishesFromTheCache) {
  struct Case {
    bool cacheFirst;
    int transfers;
  };
  // If the first request keeps its result, the second is answered from the cache with one
  // transfer; if not, the second needs a transfer of its own.
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    // Without a fresh App, the second case would find a.txt in the cache left by the first.
    ulvar::App::reset();
    ulvar::App::init(*main);
    auto t = std::make_unique<kittest::ScriptedTransfer>();
    transfer = t.get();
    ulvar::App::loader().resLoader().setTransfer(std::move(t));
    journal.clear();
    // Taken anew, because the fixture's reference was bound before the reset.
    auto& l = ulvar::App::loader();
    l.load("a.txt", ResLoader::TXT, note("first"), {}, {}, c.cacheFirst);
    l.load("a.txt", ResLoader::TXT, note("second"), {}, {}, true);
    transfer->complete(text("A"));
    if (!c.cacheFirst) transfer->complete(text("A"));
    EXPECT_EQ(int(transfer->started.size()), c.transfers) << c.cacheFirst;
    EXPECT_EQ(journal, (std::vector<std::string>{"first:A", "second:A"})) << c.cacheFirst;
  }
}

TEST_F(LoaderTest, ARetryGoesBehindEveryWaitingRequestAndIsSpentOnce) {
  // The final false keeps the result out of the cache, so the later load of the same url really
  // goes to the transfer again.
  loader.loadTXT("a.txt", note("a"), {}, note("error"), false);
  loader.loadTXT("b.txt", note("b"));
  transfer->fail();  // a's first failure: retried after b
  EXPECT_TRUE(journal.empty());
  // The failure has already started b, so this completes b and the next line completes a's second
  // attempt.
  transfer->complete(text("B"));
  transfer->complete(text("A"));
  EXPECT_EQ(transfer->started, (std::vector<std::string>{"a.txt", "b.txt", "a.txt"}));
  EXPECT_EQ(journal, (std::vector<std::string>{"b:B", "a:A"}));

  // The url has spent its retry: its next failure, much later, is final at once, error before complete.
  journal.clear();
  loader.loadTXT("a.txt", note("a"), {}, note("error"), false);
  transfer->fail();
  EXPECT_EQ(journal, (std::vector<std::string>{"error:a.txt", "a:null"}));
  // One line for two failures: the one that led to a retry is not logged as a load error.
  EXPECT_EQ(kittest::logged("load error: a.txt"), 1);
  EXPECT_FALSE(loader.loading());
}

TEST_F(LoaderTest, NoRetriesMakesEveryFailureFinal) {
  loader.setRetryNum(0);
  loader.loadBMD("x.png", note("x"), {}, note("error"));
  transfer->fail("Error #2032: gone");
  // The complete handler is called with null even after the error handler, so callers must expect
  // null there.
  EXPECT_EQ(journal, (std::vector<std::string>{"error:x.png", "x:null"}));
  EXPECT_EQ(kittest::logged("Load Error:Error #2032: gone"), 1);
}

TEST_F(LoaderTest, AStalledLoadEndsAfterFiveSecondsWithoutAKilobyte) {
  loader.setRetryNum(0);
  loader.loadTXT("stall.txt", note("stall"));
  // Each check compares the bytes with those at the check before: 2000 - 0 is enough to go on, but
  // 2500 - 2000 = 500 is not.
  transfer->progress(2000, 100000);
  loop.advance(5100);  // 2000 bytes in the first period
  EXPECT_TRUE(journal.empty());
  transfer->progress(2500, 100000);
  loop.advance(5100);  // 500 bytes: too few
  EXPECT_EQ(journal, (std::vector<std::string>{"stall:null"}));
  EXPECT_EQ(kittest::logged("load time out:stall.txt"), 1);
  // The transfer itself is closed too, not merely forgotten.
  EXPECT_FALSE(transfer->open);
}

TEST_F(LoaderTest, APauseInTheBackgroundDoesNotAbandonAHealthyLoad) {
  loader.setRetryNum(0);
  loader.loadTXT("long.txt", note("long"));
  transfer->progress(4096, 100000);
  // In the background: one frame in 100 s, the transfer gets nothing done.
  rt::EventDispatcher::broadcast(rt::Event::DEACTIVATE);
  // At 0.01 frames a second the 250 s below hold only about two frames, each far longer than the
  // stall period and without a new byte.
  loop.setFrameRate(0.01);
  loop.advance(250000);
  rt::EventDispatcher::broadcast(rt::Event::ACTIVATE);
  loop.setFrameRate(30);
  // The first frames after the return must not count the long gap as a stalled period.
  loop.advance(100);
  EXPECT_TRUE(journal.empty());
  // 9000 - 4096 = 4904 new bytes, enough for the next regular check.
  transfer->progress(9000, 100000);
  loop.advance(5100);
  EXPECT_TRUE(journal.empty());
  transfer->complete(text("done"));
  EXPECT_EQ(journal, (std::vector<std::string>{"long:done"}));
}

TEST_F(LoaderTest, ABatchWeighsItsItemsAndCompletesOnceAfterAll) {
  loader.setRetryNum(0);
  std::vector<double> steps;
  int completes = 0;
  rt::Value items = rt::Value::array({rt::Value::object({{"url", "big.txt"}, {"type", 3}, {"size", 3}}),
                                      rt::Value::object({{"url", "small.txt"}, {"type", 3}, {"size", 1}})});
  loader.loadAssets(items, Handler([&](const Args&) { ++completes; }),
                    Handler([&](const Args& a) { steps.push_back(a[0].toNumber()); }));
  transfer->progress(50, 100);
  transfer->fail();  // the first item fails for good and still counts
  transfer->progress(0, 100);
  EXPECT_EQ(completes, 0);
  transfer->complete(text("s"));
  // Half of the first item is 0.5 * 3 / 4 = 0.375. Its failure still counts it as done, so the
  // second item at 0 of 100 reports 3 / 4 = 0.75. Finishing an item reports no step of its own.
  EXPECT_EQ(steps, (std::vector<double>{0.375, 0.75}));
  EXPECT_EQ(completes, 1);
}

TEST_F(LoaderTest, AThrowingHandlerStopsOnlyItself) {
  // The exception must be caught inside the loader; otherwise b would never be started and the
  // loader would stay busy.
  loader.loadTXT("a.txt", Handler([](const Args&) { throw std::runtime_error("broken caller"); }));
  loader.loadTXT("b.txt", note("b"));
  transfer->complete(text("A"));
  transfer->complete(text("B"));
  EXPECT_EQ(journal, (std::vector<std::string>{"b:B"}));
  EXPECT_FALSE(loader.loading());
}

TEST_F(LoaderTest, TryToCloseLoadDropsTheRunningRequestAndGoesOn) {
  loader.loadTXT("a.txt", note("a"));
  loader.loadTXT("b.txt", note("b"));
  // Not the running url, so nothing is closed and nothing new starts.
  loader.tryToCloseLoad("other.txt");
  EXPECT_EQ(transfer->started.size(), 1u);
  loader.tryToCloseLoad("a.txt");
  EXPECT_EQ(kittest::logged("Try to close load: a.txt"), 1);
  // Closing a has started b at once, so this answer belongs to b; a's handler is never called.
  transfer->complete(text("B"));
  EXPECT_EQ(journal, (std::vector<std::string>{"b:B"}));
}

namespace {

class LoaderFilesTest : public kittest::KitFixture {
protected:
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto p = dir / name;
    kittest::writeFile(p, bytes);
    return p.string();
  }
  // Turns a load into a plain call by running frames until the handler fires. The result is
  // cached, and null stands for a failed load.
  rt::Value loadNow(const std::string& url, unsigned type) {
    rt::Value got;
    bool done = false;
    ulvar::App::loader().load(url, type, Handler([&](const Args& a) {
      got = a.empty() ? rt::Value() : a[0];
      done = true;
    }), {}, {}, true);
    // A cached result has arrived before this loop, which then runs no frame; the limit of 100
    // keeps a lost callback from hanging the test.
    for (int i = 0; i < 100 && !done; ++i) frame();
    EXPECT_TRUE(done) << url;
    return got;
  }
  std::filesystem::path dir = kittest::tempDir("kitloader");
};

}  // namespace

TEST_F(LoaderFilesTest, EachLoadTypeDecodesItsFile) {
  rt::Value record = rt::Value::object({{"name", "关羽"}, {"level", 7}});
  // The two record formats differ: an AMF file is written marked, while a DB file is the unmarked
  // encoding, deflated.
  auto amf = rt::amf3::writeMarked(record).bytes();
  auto plain = rt::amf3::encode(record).bytes();
  auto db = rt::zlib::deflate(plain.data(), plain.size());
  kittest::PackageSpec spec;
  spec.bitmaps = {{"png.loadertest.pkgpic", kittest::solid(12, 12, 0xFF00FF00)}};
  const std::string pkg = file("pics.pkg", spec.bytes());
  const std::string png = file("pic.png", kittest::pngOf(*kittest::solid(30, 20, 0xFFFF0000)));

  EXPECT_EQ(loadNow(file("rec.amf", amf), ResLoader::AMF)["name"].toString(), "关羽");
  EXPECT_EQ(loadNow(file("rec.db", db), ResLoader::DB)["level"].toInt32(), 7);
  EXPECT_EQ(loadNow(file("empty.txt", {}), ResLoader::TXT).toString(), "");
  // A package yields just 1; what it defines goes into the program's class domain, checked on the
  // next line.
  EXPECT_EQ(loadNow(pkg, ResLoader::PACKAGE).toInt32(), 1);
  EXPECT_TRUE(rt::ClassDomain::program().hasDefinition("png.loadertest.pkgpic"));
  auto bmd = loadNow(png, ResLoader::BMD).as<rt::BitmapData>();
  ASSERT_NE(bmd, nullptr);
  EXPECT_EQ(bmd->width(), 30);
  EXPECT_EQ(bmd->getPixel32(5, 5), 0xFFFF0000u);

  // The cache is keyed by url and type: the bytes of a url are never handed out as its picture.
  auto bytesUrl = file("both.png", kittest::pngOf(*kittest::solid(8, 8, 0xFF0000FF)));
  EXPECT_TRUE(loadNow(bytesUrl, ResLoader::BYTE).isBytes());
  // The bytes are already cached under this url, yet the picture has to be decoded separately.
  auto asPicture = loadNow(bytesUrl, ResLoader::BMD);
  ASSERT_NE(asPicture.as<rt::BitmapData>(), nullptr);
  EXPECT_EQ(asPicture.as<rt::BitmapData>()->width(), 8);

  // Dropping a cached bitmap frees its pixels.
  ulvar::App::loader().clearResLoaded(png);
  // The test still holds a reference, so clearing frees the pixels even while others use the
  // bitmap.
  EXPECT_TRUE(bmd->disposed());
  EXPECT_TRUE(ulvar::App::loader().getResLoaded(png, ResLoader::BMD).isNull());
}

namespace {
std::vector<uint8_t> truncatedPng() {
  auto whole = kittest::pngOf(*kittest::solid(64, 64, 0xFF123456));
  // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 keep a readable size but no
  // pixel data. The decoder has to notice the missing rest rather than return an empty picture.
  return std::vector<uint8_t>(whole.begin(), whole.begin() + 40);
}
}  // namespace

TEST_F(LoaderFilesTest, BrokenFilesEndWithNothingAfterTheirRetry) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    unsigned type;
  };
  // These files exist and can be read, so each failure comes from decoding and has to take the
  // same retry path as a failed transfer.
  const std::vector<Case> cases = {
      {"unmarked.amf", {0x0A, 0x0B, 0x01}, ResLoader::AMF},
      {"broken.db", {0x78, 0x9C, 0xFF, 0x00}, ResLoader::DB},
      {"notapicture.png", {'h', 'i'}, ResLoader::BMD},
      {"truncated.png", truncatedPng(), ResLoader::BMD},
      {"notapackage.pkg", {'P', 'K', 0}, ResLoader::PACKAGE},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(loadNow(file(c.name, c.bytes), c.type).isNull()) << c.name;
    // Each file is tried twice but logged once, at the final failure.
    EXPECT_EQ(kittest::logged(std::string("load error: ") + (dir / c.name).string()), 1) << c.name;
  }
  EXPECT_TRUE(loadNow((dir / "missing.txt").string(), ResLoader::TXT).isNull());
  // After all those failures the queue must be idle, ready for the next request.
  EXPECT_FALSE(ulvar::App::loader().loading());
}

TEST_F(LoaderFilesTest, WebAddressesAreFetchedOverHttp) {
  kittest::LoopbackHttp server(std::map<std::string, std::string>{{"/notes/hello.txt", "你好 web"}});
  rt::Value got;
  std::vector<std::string> journal;
  auto& loader = ulvar::App::loader();
  loader.loadTXT(server.url("/notes/hello.txt"), Handler([&](const Args& a) { journal.push_back("ok:" + a[0].toString()); }));
  loader.loadTXT(server.url("/nothing.txt"), Handler([&](const Args& a) { journal.push_back(a[0].isNull() ? "null" : "?"); }),
                 {}, Handler([&](const Args& a) { journal.push_back("error:" + a[0].toString()); }));
  // Three entries are due: one for the good file, then error and null for the missing one. The
  // time limit ends the wait if one fails to come.
  EXPECT_TRUE(loop.runUntil([&] { return journal.size() == 3; }, 10000));
  EXPECT_EQ(journal, (std::vector<std::string>{"ok:你好 web", "error:" + server.url("/nothing.txt"), "null"}));
  EXPECT_EQ(server.requests(), 3);  // the missing file was asked for twice: once, then its retry
  // The HTTP status is logged at each attempt, unlike the "load error:" line.
  EXPECT_EQ(kittest::logged("HTTP 404"), 2);
}
