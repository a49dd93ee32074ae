#pragma once
// The update server and its file server in one, over FakeHttpServer: the update query at
// "/game_server/update.php" answers as its mode says (no update, complete package, patch, bad replies),
// and the package and patch files are served with scriptable faults (404, cut short, stall, no length).
// It also signs packages with the development key and makes patches. It knows only the query members
// `platform` and `params` {`version`}: any other member of `params` is ignored, as a real server does.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/FakeHttpServer.h"

namespace testsupport {

class FakeUpdateServer {
public:
  using Bytes = std::vector<uint8_t>;

  /// Oversized: a no-update reply padded to 2 MiB; DeeplyNested: one holding 10,000 nested arrays.
  enum class Query { NoUpdate, Complete, Patch, NotJson, NoData, ServerError, Stall, FileResource, Oversized, DeeplyNested };
  /// Announces300MiB: that length announced, a little sent, then a stall; GrowsWithoutLength: no length and
  /// the file followed by growthBytes of filler; Redirects: a chain of redirectHops redirects before the
  /// file; RedirectToFtp: a redirect to the same file on ftp://.
  enum class FileFault {
    None, NotFound, CutShort, Stall, NoLength, NoLengthStall, Announces300MiB, GrowsWithoutLength, Redirects,
    RedirectToFtp
  };

  static constexpr const char* kQueryPath = "/game_server/update.php";
  static constexpr const char* kPackagePath = "/files/app.tvk";
  static constexpr const char* kPatchPath = "/files/app.patch";
  static constexpr const char* kHopPath = "/files/hop";

  explicit FakeUpdateServer(rt::Loop& loop = rt::Loop::current(), uint16_t port = 0);

  /// The update URL a client is built with.
  std::string updateUrl() const { return http_.url(kQueryPath); }
  FakeHttpServer& http() { return http_; }

  void setQuery(Query q) { query_ = q; }
  /// The next `times` file downloads get the fault, the later ones none (−1: all of them).
  void setFileFault(FileFault f, int times = -1) {
    fault_ = f;
    faultTimes_ = times;
  }
  /// Text put after the file address, as a query of its own ("v=2"); empty for none.
  void setResourceQuery(std::string q) { resourceQuery_ = std::move(q); }
  void setGrowth(uint64_t bytes) { growthBytes_ = bytes; }
  void setRedirectHops(int hops) { redirectHops_ = hops; }
  void setPackage(Bytes b) { package_ = std::move(b); }
  void setPatch(Bytes b) { patch_ = std::move(b); }
  /// The package the client has before the update: the patch turns it into package().
  const Bytes& base() const { return base_; }
  const Bytes& package() const { return package_; }
  const Bytes& patch() const { return patch_; }
  size_t queries() const { return http_.requestsTo(kQueryPath).size(); }

  /// A package of the files with its manifest, signed with the development key.
  static Bytes signPackage(const std::map<std::string, std::string>& files, const std::string& version,
                           const std::string& packageName);
  static Bytes signPackage(const std::map<std::string, std::string>& files, const std::string& version);
  /// A patch that turns from into to: the common start and end copied, the middle added.
  static Bytes makePatch(const Bytes& from, const Bytes& to);

private:
  HttpResponse answerQuery(const HttpRequest& r);
  HttpResponse answerFile(const HttpRequest& r, const Bytes& body);

  FakeHttpServer http_;
  Query query_ = Query::NoUpdate;
  FileFault fault_ = FileFault::None;
  int faultTimes_ = 0;
  uint64_t growthBytes_ = 0;
  int redirectHops_ = 6;
  std::string resourceQuery_;
  Bytes base_;
  Bytes package_;
  Bytes patch_;
};

}  // namespace testsupport
