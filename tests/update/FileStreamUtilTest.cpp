/*
 * Checks the disk, storage and download helpers against a folder tree set up by Folders and a fake
 * HTTP server that runs on the test's own loop. The disk tests write through one kind of path and
 * read back through another, so path mapping is checked along with contents. The storage tests
 * hold to one rule: a folder is emptied only if it bears a regular marker file, and links in it
 * are removed without being followed. The download tests collect a request's callbacks in a
 * Download and run the loop until bytes or a failure arrive.
 */
#include "util/FileStreamUtil.h"

#include <gtest/gtest.h>

#include "runtime/core/Loop.h"
#include "support/FakeHttpServer.h"
#include "support/TestSupport.h"
#include "update/UpdatePackage.h"
#include "update/UpdateTestSupport.h"

using tarvek::FileStreamUtil;
using tarvek::UpdatePackage;
using testsupport::FakeHttpServer;
using testsupport::HttpResponse;
using updatetest::Folders;
namespace fs = std::filesystem;

TEST(FileStreamUtil, TheTimeParameterJoinsWithQuestionMarkOrAmpersand) {
  struct Case {
    const char* url;
    const char* expected;
  };
  // The separator depends only on whether a question mark is already there. An address that ends
  // in a bare one still gets an ampersand, so f.php? becomes f.php?&time=42.
  const Case cases[] = {
      {"http://h/f.tvk", "http://h/f.tvk?time=42"},
      {"http://h/f.tvk?v=2", "http://h/f.tvk?v=2&time=42"},
      {"http://h/f.php?", "http://h/f.php?&time=42"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileStreamUtil::withTime(c.url, 42), c.expected) << c.url;
}

TEST(FileStreamUtil, WritesMakeTheirFoldersReplaceTheFileAndReadBack) {
  Folders f;
  // The text has a character outside ASCII, so a conversion that dropped or changed high bytes
  // would fail the comparisons below.
  const auto bytes = FileStreamUtil::convertStringToBytes("包 bytes");
  ASSERT_TRUE(FileStreamUtil::writeFileToDisk("user:/mirsk/mirsk.apk", bytes));
  EXPECT_EQ(Folders::read(f.user() / "mirsk/mirsk.apk"), "包 bytes");
  // An absolute path is used as it stands, while user:/ lands under f.user(). The second write is
  // shorter than the first: if the old tail were left, the file would read back as {3, 2} and not
  // {3}.
  ASSERT_TRUE(FileStreamUtil::writeFileToDisk((f.root / "abs/x.bin").string(), {1, 2}));
  ASSERT_TRUE(FileStreamUtil::writeFileToDisk((f.root / "abs/x.bin").string(), {3}));
  EXPECT_EQ(*FileStreamUtil::readFileFormDisk((f.root / "abs/x.bin").string()), std::vector<uint8_t>{3});
  EXPECT_EQ(FileStreamUtil::convertBytesToString(*FileStreamUtil::readFileFormDisk("user:/mirsk/mirsk.apk")), "包 bytes");
  EXPECT_FALSE(FileStreamUtil::readFileFormDisk("user:/missing"));

  // A folder in the file's place: the write fails, and what was there stays.
  fs::create_directories(f.user() / "taken/mirsk.apk");
  testsupport::TraceCapture log;
  EXPECT_FALSE(FileStreamUtil::writeFileToDisk("user:/taken/mirsk.apk", bytes));
  EXPECT_TRUE(fs::is_directory(f.user() / "taken/mirsk.apk"));
  EXPECT_TRUE(log.has("write"));

  // The storage shadows the installed directory.
  Folders::write(f.installed() / "a.txt", "installed");
  // With no copy in the storage the lookup falls back to the installed folder. The name asked for
  // stays the same; only the files on disk change the answer.
  EXPECT_EQ(FileStreamUtil::getFile("a.txt"), (f.installed() / "a.txt").string());
  Folders::write(f.storage() / "a.txt", "stored");
  EXPECT_EQ(FileStreamUtil::getFile("a.txt"), (f.storage() / "a.txt").string());
}

TEST(FileStreamUtil, ClearingTheStorageStaysInsideTheMarkedRoot) {
  Folders f;
  const fs::path outside = f.root / "outside";
  Folders::write(outside / "keep.txt", "precious");
  Folders::write(f.storage() / "assets/a.pkg", "a");
  Folders::write(f.storage() / "top.txt", "t");
  Folders::write(f.storage() / "staging/app.tvk", "s");
  // Both links lead out of the storage, one at its top and one inside a folder that is removed
  // with its contents. Following either could delete keep.txt, so its text is read again
  // afterwards.
  fs::create_directory_symlink(outside, f.storage() / "link_dir");
  fs::create_symlink(outside / "keep.txt", f.storage() / "assets/link_file");

  // The list names entries to keep. The root and its marker stay as well; without the marker a
  // later call would refuse the folder, as it refuses the outside one below.
  EXPECT_TRUE(FileStreamUtil::clearStorage(f.storage().string(), {"staging"}));
  EXPECT_TRUE(fs::is_directory(f.storage()));
  EXPECT_TRUE(fs::exists(f.storage() / FileStreamUtil::kStorageMarker));
  EXPECT_TRUE(fs::exists(f.storage() / "staging/app.tvk"));
  // symlink_status asks about the link itself. Plain exists follows it, and would also answer
  // false for a link left behind whose target had been deleted.
  EXPECT_FALSE(fs::exists(fs::symlink_status(f.storage() / "link_dir")));
  EXPECT_FALSE(fs::exists(f.storage() / "assets"));
  EXPECT_FALSE(fs::exists(f.storage() / "top.txt"));
  EXPECT_EQ(Folders::read(outside / "keep.txt"), "precious");

  // A folder the app did not make (no marker), or none at all, is never touched.
  testsupport::TraceCapture log;
  EXPECT_FALSE(FileStreamUtil::clearStorage(outside.string()));
  EXPECT_FALSE(FileStreamUtil::clearStorage(""));
  EXPECT_FALSE(FileStreamUtil::clearStorage((f.root / "none").string()));
  EXPECT_EQ(Folders::read(outside / "keep.txt"), "precious");
  EXPECT_TRUE(log.has("not the app's storage"));
  // The marker as a link to a file elsewhere does not count.
  fs::create_symlink(outside / "keep.txt", outside / FileStreamUtil::kStorageMarker);
  EXPECT_FALSE(FileStreamUtil::clearStorage(outside.string()));
  EXPECT_EQ(Folders::read(outside / "keep.txt"), "precious");
}

TEST(FileStreamUtil, AFolderFromBeforeTheMarkerIsMarkedOnlyOnceItHoldsNothingButTheAppsOwn) {
  Folders f;
  EXPECT_TRUE(fs::is_regular_file(f.storage() / FileStreamUtil::kStorageMarker));
  const fs::path old = f.root / "existing";
  Folders::write(old / "someone-elses.txt", "x");
  Folders::write(old / "staging/app.tvk", "s");
  // Makes the old folder the storage root in place of the one from Folders, so that
  // ensureStorageRoot judges a folder without a marker.
  tarvek::UrlManager::init(old.string(), f.installed().string());
  {
    testsupport::TraceCapture log;
    // staging is passed as the app's own, so someone-elses.txt alone stands in the way. Once it is
    // removed, the same call succeeds.
    EXPECT_FALSE(FileStreamUtil::ensureStorageRoot({"staging"}));
    EXPECT_FALSE(fs::exists(old / FileStreamUtil::kStorageMarker));
    EXPECT_TRUE(log.has("predates its marker"));
  }
  fs::remove(old / "someone-elses.txt");
  testsupport::TraceCapture log;
  EXPECT_TRUE(FileStreamUtil::ensureStorageRoot({"staging"}));
  EXPECT_TRUE(fs::is_regular_file(old / FileStreamUtil::kStorageMarker));
  EXPECT_TRUE(log.has("marked as the app's own"));
  EXPECT_TRUE(fs::exists(old / "staging/app.tvk"));
}

namespace {

// Records how one request goes and ends. The callbacks capture this, so the object must stay in
// place, neither moved nor destroyed, until the request has ended.
struct Download {
  std::optional<std::vector<uint8_t>> bytes;
  std::optional<std::string> failure;
  std::vector<std::pair<double, double>> progress;
  bool ended() const { return bytes || failure; }
  void start(const std::string& url) {
    FileStreamUtil::loadFileFromWeb(
        url, [this](std::vector<uint8_t> b) { bytes = std::move(b); },
        [this](double l, double t) { progress.emplace_back(l, t); }, [this](const std::string& w) { failure = w; });
  }
};

// Below the default cap of 1 MiB, and well above the 1000 bytes after which the cut and stalled
// responses stop.
const std::string kBody(300000, 'z');

}  // namespace

TEST(FileStreamUtil, DownloadsCheckStatusLengthAndScheme) {
  rt::Loop loop;
  FakeHttpServer http(loop);
  struct Case {
    const char* name;
    HttpResponse response;
    bool ok;
    // Looked at for failures only. An empty text is found in any string, so a case without a
    // reason accepts whatever message comes.
    const char* why = "";
    uint64_t cap = 1 << 20;  // small, so the growing body's traffic stays small
  };
  // Hop n redirects to hop n - 1, hop 0 answers the body.
  http.route("/hop", [&](const testsupport::HttpRequest& r) {
    const int n = std::stoi(r.param("n"));
    HttpResponse res = HttpResponse::text(kBody);
    if (n > 0) {
      res = HttpResponse::text("moved", 302);
      res.location = http.url("/hop?n=" + std::to_string(n - 1));
    }
    return res;
  });
  auto redirect = [&](const std::string& to) {
    HttpResponse r = HttpResponse::text("moved", 302);
    r.location = to;
    return r;
  };
  HttpResponse announced;  // claims 300 MiB, sends a little and waits: only its length can end it
  announced.body = kBody;
  // This is 314,572,800 bytes, over the 268,435,456 that its case sets as the cap. With the
  // default cap the message would name another number.
  announced.announcedLength = 300ull << 20;
  announced.stallAt = 1000;
  HttpResponse growing;  // no length, and more than the cap
  growing.withLength = false;
  // 3 MiB against a cap of 1 MiB. With no length to judge beforehand, the refusal has to come from
  // counting the bytes that arrive.
  growing.fillerBytes = 3 << 20;
  HttpResponse full;
  full.body = kBody;
  HttpResponse noLength = full;
  noLength.withLength = false;
  HttpResponse cut = full;
  cut.cutAt = 1000;
  HttpResponse toFile;
  toFile.status = 302;
  toFile.location = "file:///etc/hostname";
  HttpResponse partial = full;
  partial.status = 206;
  const Case cases[] = {
      {"whole body with a length", full, true},
      {"whole body without a length", noLength, true},
      {"404", HttpResponse::notFound(), false},
      {"206 is not 200", partial, false},
      {"cut short of its length", cut, false},
      {"redirect to a local file", toFile, false},
      {"five redirects", redirect(http.url("/hop?n=4")), true},
      {"six redirects", redirect(http.url("/hop?n=5")), false, "redirects"},
      {"redirect to ftp", redirect("ftp://127.0.0.1:" + std::to_string(http.port()) + "/f"), false, "ftp://"},
      {"300 MiB announced", announced, false, "larger than the cap of 268435456 bytes", UpdatePackage::kMaxBytes},
      {"grows past the cap", growing, false, "larger than the cap"},
  };
  testsupport::TraceCapture log;
  for (const Case& c : cases) {
    // The same path is routed anew for each case, and redirect hops go to /hop, so the requests to
    // /f add up to the number of cases.
    http.route("/f", [r = c.response](const testsupport::HttpRequest&) { return r; });
    // The cap is shared by all downloads and outlives a case, so it is set again before each
    // start.
    FileStreamUtil::setMaxDownloadBytes(c.cap);
    Download d;
    d.start(http.url("/f"));
    ASSERT_TRUE(loop.runUntil([&] { return d.ended(); }, 20000)) << c.name;
    EXPECT_EQ(d.bytes.has_value(), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_NE(d.failure.value_or("").find(c.why), std::string::npos) << c.name << ": " << d.failure.value_or("");
    }
    if (c.ok) {
      EXPECT_EQ(d.bytes->size(), kBody.size()) << c.name;
      ASSERT_FALSE(d.progress.empty()) << c.name;
      EXPECT_EQ(d.progress.back().first, double(kBody.size())) << c.name;
      // A total of 0 means that the length is unknown, not that the file is empty.
      EXPECT_EQ(d.progress.back().second, c.response.withLength ? double(kBody.size()) : 0) << c.name;
    }
    EXPECT_FALSE(FileStreamUtil::downloading()) << c.name;
  }
  ASSERT_EQ(http.requestsTo("/f").size(), std::size(cases));
  // The address given to start has no time parameter; the loader adds it.
  EXPECT_NE(http.requestsTo("/f")[0].param("time"), "");

  // Not a web address: refused without reading anything, on a later tick.
  for (const char* url : {"file:///etc/hostname", "/etc/hostname", "ftp://127.0.0.1/x"}) {
    Download d;
    d.start(url);
    EXPECT_FALSE(d.ended());
    loop.tick();
    EXPECT_FALSE(d.bytes) << url;
    EXPECT_TRUE(d.failure) << url;
  }
}

TEST(FileStreamUtil, ADownloadWithoutBytesFor30SecondsFails) {
  rt::Loop loop;
  FakeHttpServer http(loop);
  for (bool withLength : {true, false}) {
    HttpResponse stall;
    stall.body = kBody;
    stall.withLength = withLength;
    stall.stallAt = 1000;
    http.route("/f", [stall](const testsupport::HttpRequest&) { return stall; });
    Download d;
    d.start(http.url("/f"));
    // The bytes must be in before the clock is moved, since the limit is measured from the last
    // data received.
    ASSERT_TRUE(loop.runUntil([&] { return !d.progress.empty() && d.progress.back().first >= 1000; }, 20000));
    // One millisecond short of the limit the download still runs, and the next one ends it. The
    // failure comes from within advance: no tick follows before it is checked.
    loop.advance(FileStreamUtil::kInactivityMs - 1);
    loop.tick();
    EXPECT_FALSE(d.ended());
    loop.advance(1);
    ASSERT_TRUE(d.failure) << withLength;
    EXPECT_NE(d.failure->find("no data"), std::string::npos);
    EXPECT_FALSE(FileStreamUtil::downloading());
  }
}
