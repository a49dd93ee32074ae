/*
 * Fetches one web resource at a time into memory and reads, writes and clears local files. One
 * shared state holds the current download, the user directory and the size cap: loadFileFromWeb
 * fills the download, the transfer's listener and an idle timer act on it, and success and failure
 * alike pass through closeDownload before the caller hears of them. Names starting with "user:/"
 * are mapped by resolve before a file is written, read or deleted, while the storage and installed
 * directories come from the first two UrlManager bases. ensureStorageRoot must have set the marker
 * before clearStorage will delete anything.
 */
#include "util/FileStreamUtil.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "module/util/UrlManager.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "ulvar/core/managers/ResTransfer.h"
#include "update/UpdatePackage.h"

namespace fs = std::filesystem;

namespace tarvek {

namespace {

// The single download slot. The transfer object outlives a download and is reused by the next one.
// An idle of 0 means no timer is set, and a total of 0 means no length has been announced, which
// turns off the length check on completion.
struct Download {
  std::unique_ptr<ulvar::UrlTransfer> transfer;
  FileStreamUtil::Complete complete;
  FileStreamUtil::Progress progress;
  FileStreamUtil::Failure failure;
  rt::TimerId idle = 0;
  double total = 0;
  bool active = false;
};

struct State {
  std::string userDir;
  Download download;
  uint64_t maxDownload = UpdatePackage::kMaxBytes;
};

// Does nothing to the loop when no timer is set or no loop exists, and forgets the id in both
// cases.
void clearIdle(Download& d) {
  if (d.idle && rt::Loop::hasCurrent()) rt::Loop::current().clearTimer(d.idle);
  d.idle = 0;
}

// The initializer runs once, on first use, so the reset is registered once. The reset calls
// state() itself and therefore must not run before the initializer has returned.
State& state() {
  static State s = [] {
    rt::addServiceReset([] {
      // Closing comes first because it still needs the transfer that the next step destroys.
      FileStreamUtil::closeDownload();
      state().download.transfer.reset();
      state().userDir.clear();
      state().maxDownload = UpdatePackage::kMaxBytes;
    });
    return State{};
  }();
  return s;
}

// Lets callers join with "/" without doubling it: "/data/" becomes "/data". At most one slash is
// taken off.
std::string noTrailingSlash(std::string dir) {
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

bool isWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Ends the download under way and hands the failure on, with nothing of it left to call.
void failDownload(const std::string& why) {
  Download& d = state().download;
  // Moved out first, since closeDownload clears the stored callback. It is called last so that it
  // can start a new download without this function touching that one's state.
  auto failure = std::move(d.failure);
  FileStreamUtil::closeDownload();
  rt::trace("download failed: " + why);
  if (failure) failure(why);
}

// Replaces the running timer with a full period, so the limit counts from the latest data and not
// from the start of the download.
void restartIdle() {
  Download& d = state().download;
  clearIdle(d);
  d.idle = rt::Loop::current().setTimeout(FileStreamUtil::kInactivityMs, [] {
    // The timer has already fired; dropping its id keeps closeDownload from clearing a spent one.
    state().download.idle = 0;
    failDownload("no data for " + std::to_string(int(FileStreamUtil::kInactivityMs / 1000)) + " s");
  });
}

}  // namespace

// The fallback is not stored, so HOME is read again on each call until a directory is set. An
// unset or empty HOME gives ".".
std::string FileStreamUtil::userDirectory() {
  auto& dir = state().userDir;
  if (dir.empty()) {
    const char* home = std::getenv("HOME");
    return home && *home ? noTrailingSlash(home) : std::string(".");
  }
  return dir;
}

void FileStreamUtil::setUserDirectory(std::string dir) { state().userDir = noTrailingSlash(std::move(dir)); }

// An empty result means there is no storage; ensureStorageRoot and getFile both test for it.
std::string FileStreamUtil::storageDirectory() {
  return UrlManager::urlBases.empty() ? std::string() : noTrailingSlash(UrlManager::urlBases[0]);
}

std::string FileStreamUtil::installedDirectory() {
  return UrlManager::urlBases.size() < 2 ? std::string() : noTrailingSlash(UrlManager::urlBases[1]);
}

bool FileStreamUtil::ensureStorageRoot(const std::set<std::string>& ownNames) {
  const std::string root = storageDirectory();
  if (root.empty()) return false;
  std::error_code ec;
  const fs::path marker = fs::path(root) / kStorageMarker;
  // Whatever already bears the marker's name settles the answer. symlink_status does not follow
  // links, so a symbolic link or a folder of that name gives false.
  if (fs::exists(fs::symlink_status(marker, ec))) return fs::is_regular_file(fs::symlink_status(marker, ec));
  const auto rootStatus = fs::symlink_status(root, ec);
  if (fs::exists(rootStatus)) {
    // A folder from before the marker is marked only once all it holds is what the app makes itself;
    // until then an update never empties it.
    bool own = fs::is_directory(rootStatus);
    // Stops at the first name not in ownNames. A listing error also counts against the folder,
    // because a partial listing proves nothing about the rest. With ownNames empty, only an empty
    // folder passes.
    for (fs::directory_iterator it(root, ec), end; own && !ec && it != end; it.increment(ec))
      own = ownNames.count(it->path().filename().string()) > 0;
    if (!own || ec) {
      rt::trace("storage: " + root + " predates its marker and holds files the app did not make; an update will not "
                "empty it");
      return false;
    }
    rt::trace("storage: " + root + " holds only what the app made; marked as the app's own");
  } else {
    fs::create_directories(root, ec);
    if (ec) {
      rt::trace("storage: cannot make " + root + ": " + ec.message());
      return false;
    }
  }
  // The answer comes from looking for the marker on disk afterwards, not from the stream's state.
  std::ofstream(marker) << "storage of the tarvek client\n";
  return fs::is_regular_file(fs::symlink_status(marker, ec));
}

std::string FileStreamUtil::withTime(const std::string& url, uint64_t timeMs) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "time=" + std::to_string(timeMs);
}

void FileStreamUtil::loadFileFromWeb(const std::string& url, Complete complete, Progress progress, Failure failure) {
  // Must come before the new callbacks are stored, because it clears all three. The replaced
  // download gets no report.
  closeDownload();
  Download& d = state().download;
  d.complete = std::move(complete);
  d.progress = std::move(progress);
  d.failure = std::move(failure);
  d.total = 0;
  d.active = true;
  if (!isWeb(url)) {
    // Reported on a later tick, as every other failure.
    rt::Loop::current().post([] {
      if (state().download.active) failDownload("only http and https addresses are fetched");
    });
    return;
  }
  if (!d.transfer) d.transfer = std::make_unique<ulvar::UrlTransfer>();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  ulvar::ResTransfer::Listener l;
  l.only200 = true;
  // Refused from its announced length, or as it grows, long before the whole of it sits in memory.
  l.maxBytes = state().maxDownload;
  l.progress = [](double loaded, double total) {
    Download& dl = state().download;
    // Only a positive total is kept, so a later report without one does not erase a length already
    // known.
    if (total > 0) dl.total = total;
    // A report of 0 loaded bytes does not put off the timeout.
    if (loaded > 0) restartIdle();
    if (dl.progress) dl.progress(loaded, total);
  };
  l.complete = [](std::vector<uint8_t> bytes) {
    Download& dl = state().download;
    // With 1000 announced and 900 received, this fails with "got 900 of 1000 bytes". Without an
    // announced length any size is accepted.
    if (dl.total > 0 && double(bytes.size()) != dl.total)
      return failDownload("got " + std::to_string(bytes.size()) + " of " + std::to_string(uint64_t(dl.total)) +
                          " bytes");
    // Same order as in failDownload: take the callback, close, then call, so the callback may
    // start the next download.
    auto done = std::move(dl.complete);
    closeDownload();
    if (done) done(std::move(bytes));
  };
  l.error = [](const std::string& why) { failDownload(why); };
  // Set before the transfer starts, so a server that never answers runs into the timeout too.
  restartIdle();
  d.transfer->start(withTime(url, uint64_t(now)), std::move(l));
}

// Can be called with nothing under way. The total is left as it was; loadFileFromWeb sets it back
// to 0.
void FileStreamUtil::closeDownload() {
  Download& d = state().download;
  clearIdle(d);
  if (d.transfer) d.transfer->close();
  d.complete = nullptr;
  d.progress = nullptr;
  d.failure = nullptr;
  d.active = false;
}

bool FileStreamUtil::downloading() { return state().download.active; }

void FileStreamUtil::setMaxDownloadBytes(uint64_t cap) { state().maxDownload = cap; }

// With the user directory "/home/u", "user:/a/b.txt" becomes "/home/u/a/b.txt". A name without the
// prefix is returned unchanged.
std::string FileStreamUtil::resolve(const std::string& fileName) {
  if (fileName.rfind(kUserPrefix, 0) == 0) return userDirectory() + "/" + fileName.substr(std::string(kUserPrefix).size());
  return fileName;
}

bool FileStreamUtil::writeFileToDisk(const std::string& fileName, const Bytes& bytes) {
  const fs::path target = resolve(fileName);
  std::error_code ec;
  // A bare file name has no parent path, and asking to create an empty path would be reported as
  // an error.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    rt::trace("write " + target.string() + ": cannot make its folder: " + ec.message());
    return false;
  }
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  fs::path part = target;
  // "save.dat" is written as "save.dat.part". Staying in the same folder keeps both names on one
  // file system, which the rename needs.
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only here; the stream has to be tested
    // after it.
    out.close();
    if (!out) {
      fs::remove(part, ec);
      rt::trace("write " + target.string() + ": failed");
      return false;
    }
  }
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    rt::trace("write " + target.string() + ": cannot replace it");
    return false;
  }
  return true;
}

void FileStreamUtil::deleteFileFromDisk(const std::string& fileName) {
  std::error_code ec;
  fs::remove(resolve(fileName), ec);
  // Removing a file that is not there sets no error, so it is not logged.
  if (ec) rt::trace("delete " + resolve(fileName) + ": " + ec.message());
}

std::string FileStreamUtil::getFile(const std::string& fileName) {
  std::error_code ec;
  const std::string stored = storageDirectory() + "/" + fileName;
  // Without the test for an empty directory, the path would be "/" plus the name, at the file
  // system's root. The installed path below is returned without checking that the file exists.
  if (!storageDirectory().empty() && fs::is_regular_file(stored, ec)) return stored;
  return installedDirectory() + "/" + fileName;
}

// An empty file gives an empty vector, while one that cannot be opened gives nullopt.
std::optional<FileStreamUtil::Bytes> FileStreamUtil::readFileFormDisk(const std::string& fileName) {
  std::ifstream in(resolve(fileName), std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Copies byte for byte with no decoding, zero bytes included; convertStringToBytes is the exact
// reverse.
std::string FileStreamUtil::convertBytesToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

FileStreamUtil::Bytes FileStreamUtil::convertStringToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

bool FileStreamUtil::clearStorage(const std::string& rootName, const std::set<std::string>& keep) {
  std::error_code ec;
  const fs::path root(rootName);
  if (rootName.empty() || !fs::is_directory(root, ec) ||
      !fs::is_regular_file(fs::symlink_status(root / kStorageMarker, ec))) {
    rt::trace("storage: \"" + rootName + "\" is not the app's storage; nothing deleted");
    return false;
  }
  bool ok = true;
  // Collected before anything is deleted, because it is unspecified whether a directory iterator
  // sees changes made while it runs.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  // A listing that broke off still has its collected entries deleted, but the result is false.
  if (ec) ok = false;
  for (const fs::path& p : entries) {
    const std::string name = p.filename().string();
    // Only names directly under root are compared, so a kept folder stays with all its contents.
    if (name == kStorageMarker || keep.count(name)) continue;
    // remove_all removes a symbolic link itself and never walks into what it points at.
    fs::remove_all(p, ec);
    // One failed entry does not stop the others from being deleted.
    if (ec) {
      rt::trace("storage: cannot delete " + p.string() + ": " + ec.message());
      ok = false;
    }
  }
  return ok;
}

}  // namespace tarvek
