/*
 * Sends one installer request at a time and returns its answer through a callback. Both public
 * requests go through send, which parks the callback in pending_; the context's status event
 * reaches onStatus, which parses the code and runs the callback. Wait until pending() is false
 * before the next request, since it replaces the parked callback.
 */
#include "extensions/CommonExtension.h"

#include <memory>

#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/device/ExtensionContext.h"

namespace tarvek {

namespace {
// An answer that is not a JSON object with an integer data still ends the call, as a failure.
constexpr int kBadAnswer = -1;

// The reset hook is registered once, while the static is initialised, and calls slot() only when a
// reset runs.
std::unique_ptr<CommonExtension>& slot() {
  static std::unique_ptr<CommonExtension> s = [] {
    rt::addServiceReset([] { slot().reset(); });
    return std::unique_ptr<CommonExtension>{};
  }();
  return s;
}
}  // namespace

CommonExtension& CommonExtension::instance() {
  if (!slot()) slot().reset(new CommonExtension());
  return *slot();
}

CommonExtension::CommonExtension() {
  context_ = rt::ExtensionContext::createExtensionContext(kId);
  if (context_) context_->addStatusListener([this](const std::string& c, const std::string& l) { onStatus(c, l); });
}

void CommonExtension::installApkStorageInSD(const std::string& apkFilePath, Answer done) {
  send("installApkStorageInSD", {apkFilePath}, std::move(done));
}

void CommonExtension::patchApkInSD(const std::string& apkPackageName, const std::string& newApkPath,
                                   const std::string& patchPath, Answer done) {
  send("patchApkInSD", {apkPackageName, newApkPath, patchPath}, std::move(done));
}

void CommonExtension::send(const char* function, std::vector<std::string> args, Answer done) {
  // Parked before the call because a backend may answer inside it, as DesktopInstaller does.
  pending_ = std::move(done);
  if (!context_) {
    // Without the native side nothing would ever answer; the caller hears a failure on a later tick.
    rt::trace(std::string("extension ") + kId + ": missing, " + function + " fails");
    // Goes through slot() instead of this, as a reset may destroy the wrapper before the tick.
    rt::Loop::current().post([] {
      if (slot()) slot()->onStatus("{\"data\":-1}", "error");
    });
    return;
  }
  std::vector<rt::Value> values;
  for (auto& a : args) values.emplace_back(std::move(a));
  context_->call(function, values);
}

void CommonExtension::onStatus(const std::string& code, const std::string& /*level*/) {
  if (!pending_) return;
  int data = kBadAnswer;
  auto answer = rt::parseJson(code, "installer answer");
  if (answer && answer->get("data").isNumber()) data = answer->get("data").toInt32();
  else rt::trace(std::string("extension ") + kId + ": an answer without an integer data counts as a failure");
  // Cleared before it runs, so that a callback can start the next request, say an install after a
  // patch, without wiping that request's callback.
  auto done = std::move(pending_);
  pending_ = nullptr;
  if (done) done(data);
}

}  // namespace tarvek
