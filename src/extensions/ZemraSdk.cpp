/*
 * Turns typed SDK calls into named calls on one native context and passes its status events to a
 * single listener. getSessionId reads its value from the call's return; the other public calls
 * discard the return, and a result such as login's reaches the listener as an event. Set the
 * listener before start or login, since events without one are dropped.
 */
#include "extensions/ZemraSdk.h"

#include <charconv>

#include "runtime/device/ExtensionContext.h"

namespace tarvek {

ZemraSdk::ZemraSdk() : context_(rt::ExtensionContext::createExtensionContext(EXTENSION_ID)) {
  if (!context_) return;
  statusListener_ = context_->addStatusListener([this](const std::string& code, const std::string& level) {
    int32_t result = -1;
    // from_chars stops at the first character that does not fit, so the end is compared too:
    // "-600" gives -600, while "12a" and an empty level both give -1.
    auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), result);
    // A level that is not a whole number is no success.
    if (ec != std::errc() || end != level.data() + level.size()) result = -1;
    if (listener_) listener_(code, result);
  });
}

ZemraSdk::~ZemraSdk() {
  // The handler captures this, and the shared context may outlive this object.
  if (context_) context_->removeStatusListener(statusListener_);
}

rt::Value ZemraSdk::call(const std::string& function, rt::Args args) {
  return context_ ? context_->call(function, args) : rt::Value();
}

void ZemraSdk::setLogLevel(int32_t level) { call("setLogLevel", {level}); }
void ZemraSdk::setScreenOrientation(int32_t orientation) { call("setScreenOrientation", {orientation}); }
void ZemraSdk::setLoginInterfaceSwitch(int32_t on) { call("setLoginInterfaceSwitch", {on}); }

void ZemraSdk::start(bool debug, int32_t mode, const std::string& gameId, const std::string& developerId,
                     const std::string& serverId, const std::string& serverName, bool floatButton, bool autoUpdate) {
  // Arguments go by position without names, so their order here must be kept.
  call("init", {debug, mode, gameId, developerId, serverId, serverName, floatButton, autoUpdate});
}

void ZemraSdk::login(bool autoLogin, const std::string& hint, const rt::Value& extra) {
  call("login", {autoLogin, hint, extra});
}

std::string ZemraSdk::getSessionId() {
  rt::Value sid = call("getSessionId");
  // A missing value becomes an empty string, so callers test for empty.
  return sid.isNullish() ? std::string() : sid.toString();
}

void ZemraSdk::pay(bool fixedAmount, double yuan, const std::string& serverId, const std::string& roleId,
                   const std::string& roleName, const std::string& roleLevel, const std::string& orderId) {
  call("pay", {fixedAmount, yuan, serverId, roleId, roleName, roleLevel, orderId});
}

void ZemraSdk::exitDialog() { call("exit"); }
void ZemraSdk::createFloatButton() { call("createFloatButton"); }
void ZemraSdk::showFloatButton(int32_t x, int32_t y, bool visible) { call("showFloatButton", {x, y, visible}); }
void ZemraSdk::hideFloatButton() { call("hideFloatButton"); }
void ZemraSdk::userCenter() { call("userCenter"); }
void ZemraSdk::extendData(const std::string& dataType, const std::string& content) {
  call("extendData", {dataType, content});
}

}  // namespace tarvek
