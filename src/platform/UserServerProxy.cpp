/*
 * Turns each entry-server command into one request address, sends it over a single shared request
 * object and sorts the replies. The four operations differ only in command and params and meet in
 * send, which puts wellFormed between the reply and the caller's callback. The gateway is read
 * from PlatformInterfaceManager when the address is built, so the context has to be filled before
 * the first command.
 */
#include "platform/UserServerProxy.h"

#include <memory>

#include "platform/PlatformInterfaceManager.h"
#include "runtime/core/Json.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "util/SoftwareUtil.h"
#include "util/WebRequestUtil.h"

namespace tarvek {

namespace {

// The slot is allocated once and never freed, so the reset hook registered with it can run at any
// time. A reset destroys only the request object inside; request() then makes another.
std::unique_ptr<WebRequestUtil>& shared() {
  static std::unique_ptr<WebRequestUtil>* r = [] {
    auto* made = new std::unique_ptr<WebRequestUtil>;
    rt::addServiceReset([made] { made->reset(); });
    return made;
  }();
  return *r;
}

// Numbers pass as well, so an id sent as 1024 is accepted like "1024"; a reader has to convert it
// with toString.
bool isText(const rt::Value& v) { return v.isString() || v.isNumber(); }

// The reply callback sees only replies the callers can read; the rest go where a lost connection goes.
void send(const std::string& command, const std::string& platform, const rt::Value& params,
          const rt::Handler& callback, const rt::Handler& errorCallback) {
  // Command and handlers are captured by value because the reply can come after send has returned.
  rt::Handler onReply([command, callback, errorCallback](const rt::Value& reply) {
    if (!UserServerProxy::wellFormed(command, reply)) {
      rt::trace("tarvek: entry server: the reply to " + command + " is not of its shape");
      if (errorCallback) errorCallback.execute();
      return;
    }
    callback.executeWith({reply});
  });
  UserServerProxy::request().requestWebData(UserServerProxy::commandUrl(command, platform, params), onReply,
                                            errorCallback);
}

}  // namespace

WebRequestUtil& UserServerProxy::request() {
  auto& r = shared();
  if (!r) r = std::make_unique<WebRequestUtil>("entry server");
  return *r;
}

std::string UserServerProxy::commandUrl(const std::string& command, const std::string& platform,
                                        const rt::Value& params) {
  const std::string& gateway = PlatformInterfaceManager::userServerGateWay;
  std::string url = gateway;
  // A gateway that already has a query, such as one ending in ?zone=1, goes on with '&'; one
  // without starts its query with '?'.
  url += gateway.find('?') == std::string::npos ? '?' : '&';
  url += "version=" + WebRequestUtil::percentEncode(SoftwareUtil::getSoftwareVer());
  url += "&platform=" + WebRequestUtil::percentEncode(platform);
  url += "&command=" + WebRequestUtil::percentEncode(command);
  // The JSON text is encoded as a whole, so an '&' or quote inside a value cannot end the
  // parameter early.
  url += "&params=" + WebRequestUtil::percentEncode(rt::toJson(params));
  return url;
}

bool UserServerProxy::wellFormed(const std::string& command, const rt::Value& reply) {
  if (!reply.isObject() || !reply["error"].isInt()) return false;
  // A refusal needs no data: {"error": 5} is well formed and goes to the normal callback, which
  // must check the code itself.
  if (reply["error"].toInt32() != 0) return true;
  const rt::Value data = reply["data"];
  if (command == COMMAND_LOGIN) return data.isObject() && isText(data["uid"]) && isText(data["authCode"]);
  if (command == COMMAND_SERVER_INFOS) {
    if (!data.isObject() || !data["servers"].isArray()) return false;
    // The enters list may be absent or null, but servers must be an array, though an empty one
    // passes.
    const rt::Value enters = data["enters"];
    return enters.isArray() || enters.isNullish();
  }
  // Both enterGame and placeOrder end here, as would a command not named above.
  return isText(data);
}

void UserServerProxy::login(const std::string& platform, const rt::Value& params, const rt::Handler& callback,
                            const rt::Handler& errorCallback) {
  send(COMMAND_LOGIN, platform, params, callback, errorCallback);
}

void UserServerProxy::getServerInfos(const std::string& authCode, const std::string& platform,
                                     const rt::Handler& callback, const rt::Handler& errorCallback) {
  send(COMMAND_SERVER_INFOS, platform, rt::Value::object({{"authCode", authCode}}), callback, errorCallback);
}

void UserServerProxy::userLoginGameServer(const std::string& authCode, const std::string& platform,
                                          const std::string& serverId, const rt::Handler& callback,
                                          const rt::Handler& errorCallback) {
  send(COMMAND_ENTER_GAME, platform, rt::Value::object({{"authCode", authCode}, {"serverId", serverId}}), callback,
       errorCallback);
}

void UserServerProxy::createOrder(const std::string& goodsConfigId, const rt::Handler& callback,
                                  const rt::Handler& errorCallback) {
  // Three of the four params come from the platform context as it stands now, so sign-in, server
  // choice and the start-up fetch must have filled it before an order is placed.
  rt::Value params = rt::Value::object({{"authCode", PlatformInterfaceManager::authCode},
                                        {"serverId", PlatformInterfaceManager::serverId},
                                        {"roleName", PlatformInterfaceManager::roleName},
                                        {"goodsConfigId", goodsConfigId}});
  send(COMMAND_PLACE_ORDER, PlatformInterfaceManager::platformId, params, callback, errorCallback);
}

}  // namespace tarvek
