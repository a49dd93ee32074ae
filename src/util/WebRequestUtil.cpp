/*
 * Fetches JSON with one GET at a time; a request ends through the completion listener, fail or
 * close. requestWebData closes whatever was under way, stores the callbacks, starts the time-out
 * and then hands its listeners to the transfer. The timer and the listeners hold a lifetime
 * reference, so one that fires after this object is gone returns without touching it.
 */
#include "util/WebRequestUtil.h"

#include "runtime/core/Json.h"
#include "runtime/core/PercentEncoding.h"
#include "runtime/core/Trace.h"
#include "ulvar/core/managers/ResTransfer.h"

namespace tarvek {

WebRequestUtil::WebRequestUtil(std::string what)
    : what_(std::move(what)), transfer_(std::make_unique<ulvar::UrlTransfer>()) {}

WebRequestUtil::~WebRequestUtil() { close(); }

void WebRequestUtil::requestWebData(const std::string& url, const rt::Handler& callback,
                                    const rt::Handler& errorCallback) {
  close();
  callback_ = callback;
  errorCallback_ = errorCallback;
  busy_ = true;
  rt::LifetimeRef alive = alive_;
  timer_ = rt::Loop::current().setTimeout(kTimeoutMs, [this, alive] {
    if (alive.expired()) return;
    // This timer has already fired, so clearTimer must not be given its id later.
    timer_ = 0;
    fail("no answer within 20 s");
  });
  ulvar::ResTransfer::Listener listener;
  listener.complete = [this, alive](std::vector<uint8_t> bytes) {
    if (alive.expired()) return;
    clearTimer();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The body carries auth codes: a parse failure is traced by the request's name, never its text.
    std::optional<rt::Value> reply = rt::parseJson(text, what_);
    if (!reply) return fail("the reply is not JSON");
    busy_ = false;
    // Moved out and cleared before the call, so the callback can start the next request here
    // without its new callbacks being wiped.
    rt::Handler done = std::move(callback_);
    errorCallback_ = {};
    done.executeWith({*reply});
  };
  // The runtime's description names the address: only its closing reason is traced.
  listener.error = [this, alive](const std::string& why) {
    if (alive.expired()) return;
    clearTimer();
    // Keeps what follows the last ": ", so "a: b: timed out" is traced as "timed out".
    const size_t cut = why.rfind(": ");
    fail("transport failure or HTTP error status (" + (cut == std::string::npos ? std::string("no reason given") : why.substr(cut + 2)) + ")");
  };
  listener.maxBytes = kMaxReplyBytes;
  transfer_->start(url, std::move(listener));
}

void WebRequestUtil::fail(const std::string& why) {
  rt::trace("tarvek: " + what_ + ": " + why);
  transfer_->close();
  busy_ = false;
  rt::Handler error = std::move(errorCallback_);
  callback_ = {};
  if (error) error.execute();
}

void WebRequestUtil::clearTimer() {
  // The destructor also comes through here, possibly when no loop is current any more.
  if (timer_ && rt::Loop::hasCurrent()) rt::Loop::current().clearTimer(timer_);
  timer_ = 0;
}

void WebRequestUtil::close() {
  clearTimer();
  transfer_->close();
  busy_ = false;
  callback_ = {};
  errorCallback_ = {};
}

std::string WebRequestUtil::percentEncode(std::string_view value) { return rt::percentEncode(value); }

}  // namespace tarvek
