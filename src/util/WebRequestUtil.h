#pragma once
// One HTTP GET at a time whose body is JSON; the entry-server client and the updater each own one.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace ulvar {
class UrlTransfer;
}

namespace tarvek {

class WebRequestUtil {
public:
  /// A request not answered by then counts as a transport failure.
  static constexpr double kTimeoutMs = 20000;
  /// A reply body longer than this (1 MiB) is refused as a transport failure.
  static constexpr uint64_t kMaxReplyBytes = 1024 * 1024;

  /// `what` names the requests in traces; the address, its query and the body never reach one.
  explicit WebRequestUtil(std::string what = "web request");
  ~WebRequestUtil();
  WebRequestUtil(const WebRequestUtil&) = delete;
  WebRequestUtil& operator=(const WebRequestUtil&) = delete;

  /// Sends the GET, replacing the callbacks (and abandoning the reply) of a request still under way.
  /// callback(reply) gets the parsed JSON value; errorCallback() runs, when given, on a transport failure,
  /// a status other than 2xx, a body over kMaxReplyBytes or that is not JSON, or the time-out. Nothing runs inside the call.
  void requestWebData(const std::string& url, const rt::Handler& callback, const rt::Handler& errorCallback = {});
  /// Drops the request under way; neither callback runs.
  void close();
  bool busy() const { return busy_; }

  /// RFC 3986 in full: every byte but letters, digits and "-._~" as %XX.
  static std::string percentEncode(std::string_view value);

private:
  void fail(const std::string& why);
  void clearTimer();

  std::string what_;
  std::unique_ptr<ulvar::UrlTransfer> transfer_;
  rt::Handler callback_;
  rt::Handler errorCallback_;
  rt::TimerId timer_ = 0;
  bool busy_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
