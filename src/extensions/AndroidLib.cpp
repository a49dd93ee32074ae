/*
 * Passes push requests by name to a native context created in the constructor, and hands three of
 * its status codes to the one listener set with onEvent. The status handler captures this, which
 * is why the destructor unregisters it. Events that come before onEvent are dropped.
 */
#include "extensions/AndroidLib.h"

#include "runtime/device/ExtensionContext.h"

namespace tarvek {

AndroidLib::AndroidLib() : context_(rt::ExtensionContext::createExtensionContext(EXTENSION_ID)) {
  if (!context_) return;
  statusListener_ = context_->addStatusListener([this](const std::string& code, const std::string& level) {
    std::string type;
    if (code == "onOpen") type = "onOpened";
    else if (code == "recv_notify") type = "onNotify";
    else if (code == "recv_msg") type = "onMsg";
    else return;
    if (listener_) listener_(MyEvent{type, level});
  });
}

AndroidLib::~AndroidLib() {
  if (context_) context_->removeStatusListener(statusListener_);
}

void AndroidLib::initjpush() {
  if (context_) context_->call("init");
}

void AndroidLib::setTags(const std::vector<std::string>& tags) {
  if (!context_) return;
  std::string joined;
  // The native side gets one string: {"a", "b"} is sent as "a,b", and an empty list as an empty
  // string.
  for (const auto& t : tags) joined += (joined.empty() ? "" : ",") + t;
  context_->call("set_tags", {joined});
}

void AndroidLib::setAlias(const std::string& alias) {
  if (context_) context_->call("set_alias", {alias});
}

void AndroidLib::regrecv() {
  if (context_) context_->call("reg");
}

void AndroidLib::showToast(const std::string& msg) {
  if (context_) context_->call("toast", {msg});
}

}  // namespace tarvek
