/*
 * Fetches the bytes of a local path or a web address and hands them to the listener given to
 * start. A web address goes onto reusable curl handles that pumpWeb drives from the loop's io
 * phase; a path is read by step, which posts itself again until the file is done. Both routes
 * gather into one Job and finish the same way: the listener is moved out, close frees the job, and
 * only then is the listener called, so it may start the next transfer. Each start and close raises
 * serial_, which tells a queued step that its transfer is gone.
 */
#include "ulvar/core/managers/ResTransfer.h"

#include <curl/curl.h>

#include <fstream>

#include "runtime/core/Loop.h"

namespace ulvar {

namespace {
// The match is case-sensitive and only at the start, so everything else is taken as a file path.
bool isWeb(const std::string& a) { return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0; }

std::string capText(uint64_t cap) { return "the body is larger than the cap of " + std::to_string(cap) + " bytes"; }
}  // namespace

// State of one transfer. The stream, total and opened serve the file route; reported and overCap
// serve the web route.
struct UrlTransfer::Job {
  std::string path;
  Listener listener;
  std::ifstream in;
  std::vector<uint8_t> bytes;
  // No byte count equals -1, so the first pump reports progress even at 0 bytes.
  double total = 0, reported = -1;
  bool opened = false;
  bool overCap = false;
};

namespace {
// A body that grows past the cap ends the transfer at once (returning short makes libcurl stop).
size_t onBody(char* data, size_t size, size_t n, void* user) {
  // close takes the easy handle off the multi handle before it frees the job, so this pointer is
  // valid whenever curl calls.
  auto* job = static_cast<UrlTransfer::Job*>(user);
  const uint64_t cap = job->listener.maxBytes;
  // With a cap of 100 and 90 bytes held, a chunk of 20 is refused and one of 10 still fits.
  if (cap && job->bytes.size() + size * n > cap) {
    // curl itself reports only a failed write; the flag lets pumpWeb name the cap as the cause.
    job->overCap = true;
    return 0;
  }
  job->bytes.insert(job->bytes.end(), data, data + size * n);
  return size * n;
}
}  // namespace

std::string UrlTransfer::traceableAddress(const std::string& address) {
  if (!isWeb(address)) return address;
  const size_t hostAt = address.find("://") + 3;
  size_t end = address.find_first_of("?#", hostAt);
  if (end == std::string::npos) end = address.size();
  // A slash after the query begins is ignored, and when there is none at all npos loses to end,
  // leaving an empty path.
  const size_t pathAt = std::min(address.find('/', hostAt), end);
  std::string host = address.substr(hostAt, pathAt - hostAt);
  // Cutting at the last '@' drops user info that contains one itself: u@h/a?k after the scheme
  // comes back as h/a.
  const size_t at = host.rfind('@');
  if (at != std::string::npos) host.erase(0, at + 1);
  return address.substr(0, hostAt) + host + address.substr(pathAt, end - pathAt);
}

// One multi handle and one easy handle, made once and reused for every web transfer.
struct UrlTransfer::Web {
  CURLM* multi = curl_multi_init();
  CURL* easy = curl_easy_init();
  // True while the easy handle sits in the multi handle; openWebTransfers counts exactly these.
  bool attached = false;
  rt::ListenerId hook = 0;
  ~Web() {
    // libcurl wants an easy handle detached before it is cleaned up, and the multi handle cleaned
    // up last.
    if (attached) curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
  }
};

namespace {
size_t openWebTransfers = 0;
}  // namespace

size_t UrlTransfer::webTransfersOpen() { return openWebTransfers; }

UrlTransfer::UrlTransfer() = default;

// close runs first so that the open count drops before web_ is destroyed. The hook lives as long
// as the handles, not one transfer, so it is removed only here.
UrlTransfer::~UrlTransfer() {
  close();
  if (web_ && web_->hook && rt::Loop::hasCurrent()) rt::Loop::current().removePhaseHook(web_->hook);
}

void UrlTransfer::start(const std::string& address, Listener listener) {
  close();
  job_ = std::make_unique<Job>();
  job_->listener = std::move(listener);
  const uint64_t serial = ++serial_;
  rt::LifetimeRef alive = alive_;
  if (isWeb(address)) {
    if (!web_) {
      // Made at the first web address and kept; between transfers the hook still runs, and pumpWeb
      // returns at once.
      web_ = std::make_unique<Web>();
      web_->hook = rt::Loop::current().addPhaseHook(rt::Phase::Io, [this, alive](bool) {
        if (!alive.expired()) pumpWeb();
      });
    }
    job_->path = traceableAddress(address);
    CURL* e = web_->easy;
    // Clears the options of the previous transfer, its cap included, but keeps live connections.
    // Every option needed must therefore be set again below.
    curl_easy_reset(e);
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job_.get());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An announced length over the cap is refused before any of the body is taken.
    if (job_->listener.maxBytes)
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job_->listener.maxBytes));
    // A redirect must never turn a web address into a local file or another scheme.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Bounds the connecting phase only; the time the body takes is not limited here.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_multi_add_handle(web_->multi, e);
    web_->attached = true;
    ++openWebTransfers;
    return;
  }
  job_->path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
  // Posted rather than called, so nothing is reported inside start. The lifetime check covers a
  // destroyed transfer, the serial a closed or restarted one.
  rt::Loop::current().post([this, alive, serial] {
    if (!alive.expired()) step(serial);
  });
}

// Raises the serial even when nothing is open. The handle must leave curl before the job goes,
// because curl writes into that job.
void UrlTransfer::close() {
  ++serial_;
  if (web_ && web_->attached) {
    curl_multi_remove_handle(web_->multi, web_->easy);
    web_->attached = false;
    --openWebTransfers;
  }
  job_.reset();
}

// Needs an open job. Callers return straight after it, since the job is gone and the listener may
// already have started another.
void UrlTransfer::fail(const std::string& why) {
  auto listener = std::move(job_->listener);
  close();
  if (listener.error) listener.error(why);
}

// One round of work without waiting: curl moves what is ready, progress is reported if the count
// changed, then a finished transfer is settled.
void UrlTransfer::pumpWeb() {
  if (!web_ || !web_->attached || !job_) return;
  int running = 0;
  curl_multi_perform(web_->multi, &running);
  curl_off_t now = 0, total = 0;
  curl_easy_getinfo(web_->easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
  curl_easy_getinfo(web_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
  if (double(now) != job_->reported && job_->listener.progress) {
    job_->reported = double(now);
    const uint64_t serial = serial_;
    // curl gives -1 for an unknown length; the listener gets 0 instead.
    job_->listener.progress(double(now), total > 0 ? double(total) : 0);
    if (serial != serial_ || !job_) return;  // the listener closed the transfer
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(web_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    const CURLcode code = msg->data.result;
    long status = 0;
    curl_easy_getinfo(web_->easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the general error below, which would describe an exceeded cap as a mere write
    // failure.
    if (job_->overCap || code == CURLE_FILESIZE_EXCEEDED)
      return fail("Error #2032: " + job_->path + ": " + capText(job_->listener.maxBytes));
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      // Name the scheme a redirect asked for, never the rest of its address.
      char* to = nullptr;
      curl_easy_getinfo(web_->easy, CURLINFO_REDIRECT_URL, &to);
      if (!to) curl_easy_getinfo(web_->easy, CURLINFO_EFFECTIVE_URL, &to);
      const std::string target = to ? to : "";
      const size_t colon = target.find("://");
      return fail("Error #2032: " + job_->path + ": a redirect to " +
                  (colon == std::string::npos ? std::string("an address") : target.substr(0, colon + 3)) +
                  " refused");
    }
    if (code != CURLE_OK) return fail("Error #2032: " + job_->path + ": " + curl_easy_strerror(code));
    // curl counts an answer such as 404 as a success, so the status is judged separately. A 204
    // passes unless only200 is set.
    if (status < 200 || status >= 300 || (job_->listener.only200 && status != 200))
      return fail("Error #2032: " + job_->path + ": HTTP " + std::to_string(status));
    auto listener = std::move(job_->listener);
    auto bytes = std::move(job_->bytes);
    close();
    if (listener.complete) listener.complete(std::move(bytes));
    return;
  }
}

// The first step opens the file and reports 0; each later one reads a slice. A file of 614400
// bytes takes one opening step and three reads, ending at 262144, 524288 and 614400. An empty file
// completes with no bytes on its first read.
void UrlTransfer::step(uint64_t serial) {
  if (serial != serial_ || !job_) return;
  Job& j = *job_;
  if (!j.opened) {
    j.in.open(j.path, std::ios::binary | std::ios::ate);
    if (!j.in) return fail("Error #2032: cannot open " + j.path);
    // The file was opened at its end, so the position is its size.
    j.total = static_cast<double>(j.in.tellg());
    if (j.listener.maxBytes && j.total > double(j.listener.maxBytes))
      return fail("Error #2032: " + j.path + ": " + capText(j.listener.maxBytes));
    j.in.seekg(0);
    j.opened = true;
    j.bytes.reserve(static_cast<size_t>(j.total));
    if (j.listener.progress) j.listener.progress(0, j.total);
  } else {
    const size_t old = j.bytes.size();
    j.bytes.resize(old + kSlice);
    j.in.read(reinterpret_cast<char*>(j.bytes.data() + old), static_cast<std::streamsize>(kSlice));
    // The last read is usually short and sets the stream's fail bit too, which is why only bad()
    // counts as an error.
    j.bytes.resize(old + static_cast<size_t>(j.in.gcount()));
    if (j.in.bad()) return fail("Error #2032: cannot read " + j.path);
    if (j.listener.progress) j.listener.progress(static_cast<double>(j.bytes.size()), j.total);
    if (serial != serial_) return;  // the listener closed or restarted the transfer
    // Both tests are needed: a read that ends exactly at the last byte does not set eof, and a
    // file that shrank never reaches total.
    if (j.in.eof() || static_cast<double>(j.bytes.size()) >= j.total) {
      auto listener = std::move(j.listener);
      auto bytes = std::move(j.bytes);
      close();
      if (listener.complete) listener.complete(std::move(bytes));
      return;
    }
  }
  // The opening progress call may have closed the transfer too; j is then dangling and no further
  // step may be posted.
  if (serial != serial_) return;
  rt::LifetimeRef alive = alive_;
  rt::Loop::current().post([this, alive, serial] {
    if (!alive.expired()) step(serial);
  });
}

}  // namespace ulvar
