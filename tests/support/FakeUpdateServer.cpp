/*
 * Plays both ends of an update: the query route describes an update in JSON, and the file routes
 * deliver the package or patch it points to. Both build HttpResponse values whose fault fields
 * FakeHttpServer carries out, so no socket work happens here. The constructor prepares two signed
 * packages and the patch between them, and the setters change what later requests get. The static
 * functions that sign and diff use no server state, so tests can build their own files with them.
 */
#include "support/FakeUpdateServer.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

#include "BuildSettings.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Json.h"

namespace testsupport {

namespace {

// The development signing key's seed: its public half is the build's default update key.
constexpr char kDevSeed[] = "tarvek development update key!!!";

// Writes the most significant byte first: 258 becomes six zero bytes, then 1 and 2.
void putU64(FakeUpdateServer::Bytes& out, uint64_t v) {
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (i * 8)));
}

}  // namespace

FakeUpdateServer::FakeUpdateServer(rt::Loop& loop, uint16_t port) : http_(loop, port) {
  base_ = signPackage({{"assets/readme.txt", "version 1"}}, "1.0.0");
  package_ = signPackage({{"assets/readme.txt", "version 2"}, {"assets/new.txt", "new in version 2"}}, "2.0.0");
  // Must follow both packages, as it compares their finished bytes. Replacing the package later
  // does not recompute the patch.
  patch_ = makePatch(base_, package_);
  http_.route(kQueryPath, [this](const HttpRequest& r) { return answerQuery(r); });
  // The file is passed by reference when a request arrives, so a package set after construction is
  // the one served.
  http_.route(kPackagePath, [this](const HttpRequest& r) { return answerFile(r, package_); });
  http_.route(kPatchPath, [this](const HttpRequest& r) { return answerFile(r, patch_); });
  // Hop n redirects to hop n - 1; hop 1 to the file named by "to".
  http_.route(kHopPath, [this](const HttpRequest& r) {
    HttpResponse res = HttpResponse::text("moved", 302);
    // A missing or non-numeric n counts as 0 and leads straight to the file.
    const int n = std::atoi(r.param("n").c_str());
    res.location = n > 1 ? http_.url(std::string(kHopPath) + "?n=" + std::to_string(n - 1) + "&to=" + r.param("to"))
                         : http_.url(r.param("to"));
    return res;
  });
}

HttpResponse FakeUpdateServer::answerQuery(const HttpRequest& r) {
  (void)r;
  const Query q = query_;
  // Added to the package and patch addresses only. Routes match on the path without the query, so
  // the same file is still served.
  const std::string tail = resourceQuery_.empty() ? "" : "?" + resourceQuery_;
  switch (q) {
    case Query::NoUpdate:
      return HttpResponse::json(R"({"error":0,"data":{"need_update":false,"need_download_complete_apk":false,"resource_url":""}})");
    case Query::Complete:
      return HttpResponse::json(R"({"error":0,"data":{"need_update":true,"need_download_complete_apk":true,"resource_url":")" +
                                http_.url(kPackagePath) + tail + "\"}}");
    case Query::Patch:
      return HttpResponse::json(R"({"error":0,"data":{"need_update":true,"need_download_complete_apk":false,"resource_url":")" +
                                http_.url(kPatchPath) + tail + "\"}}");
    case Query::FileResource:
      return HttpResponse::json(R"({"error":0,"data":{"need_update":true,"need_download_complete_apk":true,"resource_url":"file:///etc/hostname"}})");
    case Query::NotJson:
      return HttpResponse::text("<html><body>update</body></html>");
    case Query::NoData:
      return HttpResponse::json(R"({"error":0})");
    case Query::ServerError:
      return HttpResponse::text("<html>500</html>", 500);
    case Query::Oversized:
      return HttpResponse::json(R"({"error":0,"data":{"need_update":false,"need_download_complete_apk":false,"resource_url":""},"pad":")" +
                                std::string(2 << 20, 'x') + "\"}");
    case Query::DeeplyNested:
      // The brackets balance, so the reply is well-formed JSON and only its depth is unusual.
      return HttpResponse::json(R"({"error":0,"data":{"need_update":false,"need_download_complete_apk":false,"resource_url":"","pad":)" +
                                std::string(10000, '[') + std::string(10000, ']') + "}}");
    case Query::Stall: {
      auto s = HttpResponse::json(R"({"error":0,"data":{"need_update":false}})");
      // The headers still go out with the full Content-Length; then no body byte follows.
      s.stallAt = 0;
      return s;
    }
  }
  // Reached only by a value outside the enum, as each named mode returns above.
  return HttpResponse::notFound();
}

HttpResponse FakeUpdateServer::answerFile(const HttpRequest& req, const Bytes& body) {
  HttpResponse r;
  r.body.assign(body.begin(), body.end());
  // A count of 0 turns the fault off, and a negative count is never reduced, so it lasts until the
  // next setFileFault. The package and patch routes share this one counter.
  FileFault f = faultTimes_ == 0 ? FileFault::None : fault_;
  if (faultTimes_ > 0) --faultTimes_;
  switch (f) {
    case FileFault::None: break;
    case FileFault::NotFound: return HttpResponse::notFound();
    // Content-Length still gives the whole size, so a client can tell that half is missing.
    case FileFault::CutShort: r.cutAt = body.size() / 2; break;
    case FileFault::Stall: r.stallAt = body.size() / 2; break;
    case FileFault::NoLength: r.withLength = false; break;
    case FileFault::NoLengthStall:
      r.withLength = false;
      r.stallAt = body.size() / 2;
      break;
    case FileFault::Announces300MiB:
      // 300 << 20 is 314,572,800 bytes announced, while half of the real file is sent before the
      // stall.
      r.announcedLength = 300ull << 20;
      r.stallAt = body.size() / 2;
      break;
    case FileFault::GrowsWithoutLength:
      r.withLength = false;
      r.fillerBytes = growthBytes_;
      break;
    case FileFault::Redirects:
    case FileFault::RedirectToFtp: {
      HttpResponse moved = HttpResponse::text("moved", 302);
      // The first redirect is this answer, so the hop route starts one lower: 6 hops give n=5 down
      // to n=1, then the file. That last request comes through here again and uses up another
      // fault count, so with times 1 it gets the file, while with −1 the chain starts over.
      moved.location = f == FileFault::Redirects
                           ? http_.url(std::string(kHopPath) + "?n=" + std::to_string(redirectHops_ - 1) + "&to=" + req.path)
                           : "ftp://127.0.0.1:" + std::to_string(http_.port()) + req.path;
      return moved;
    }
  }
  return r;
}

// The result is an 8-byte mark, a detached signature of crypto_sign_BYTES, then the zip. The
// signature covers the zip alone, not the mark.
FakeUpdateServer::Bytes FakeUpdateServer::signPackage(const std::map<std::string, std::string>& files,
                                                      const std::string& version, const std::string& packageName) {
  std::map<std::string, std::vector<uint8_t>> entries;
  for (auto& [name, text] : files) entries[name] = std::vector<uint8_t>(text.begin(), text.end());
  // Name and version are inserted without JSON escaping, so they must not contain quotes or
  // backslashes.
  const std::string manifest = R"({"package":")" + packageName + R"(","version":")" + version + "\"}";
  // Set after the caller's files, so it replaces an entry of the same name.
  entries["package.json"] = std::vector<uint8_t>(manifest.begin(), manifest.end());
  Bytes payload;
  std::string error;
  rt::zip::write(entries, payload, error);
  // sodium_init returns 1 when it already ran, so only a negative result is a failure, and that
  // yields an empty package.
  if (sodium_init() < 0) return {};
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  // The key pair follows from the seed alone, so every run signs with the same key.
  crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char*>(kDevSeed));
  Bytes out = {'T', 'V', 'K', 'P', 'K', 'G', '1', '\0'};
  out.resize(8 + crypto_sign_BYTES);
  crypto_sign_detached(out.data() + 8, nullptr, payload.data(), payload.size(), sk);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

FakeUpdateServer::Bytes FakeUpdateServer::signPackage(const std::map<std::string, std::string>& files,
                                                      const std::string& version) {
  return signPackage(files, version, build::packageName);
}

FakeUpdateServer::Bytes FakeUpdateServer::makePatch(const Bytes& from, const Bytes& to) {
  size_t head = 0;
  while (head < from.size() && head < to.size() && from[head] == to[head]) ++head;
  size_t tail = 0;
  // The limits keep the tail from overlapping the head. From "aa" to "aaa" the head is 2 and the
  // tail must stay 0; a tail of 2 would make the middle length below wrap around.
  while (tail < from.size() - head && tail < to.size() - head &&
         from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
    ++tail;
  Bytes out = {'T', 'V', 'K', 'P', 'A', 'T', '1', '\0'};
  // The target's size comes first, then copy (offset, length), add (length, bytes), copy, end.
  // From "abcXyz" to "abcLMyz" that is size 7, copy 0 and 3, add 2 with "LM", copy 4 and 2. Steps
  // of length 0 are still written.
  putU64(out, to.size());
  out.push_back('C');
  putU64(out, 0);
  putU64(out, head);
  out.push_back('A');
  putU64(out, to.size() - head - tail);
  out.insert(out.end(), to.begin() + static_cast<ptrdiff_t>(head), to.end() - static_cast<ptrdiff_t>(tail));
  out.push_back('C');
  // The offset counts in the old file, where the common tail may begin at a different place than
  // in the new one.
  putU64(out, from.size() - tail);
  putU64(out, tail);
  out.push_back('E');
  return out;
}

}  // namespace testsupport
