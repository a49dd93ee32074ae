#pragma once
// The entry-server client: one operation per command, over one shared request object.
#include <string>

#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class WebRequestUtil;

class UserServerProxy {
public:
  static constexpr const char* COMMAND_LOGIN = "login";
  static constexpr const char* COMMAND_SERVER_INFOS = "getServerInfos";
  static constexpr const char* COMMAND_ENTER_GAME = "enterGame";
  static constexpr const char* COMMAND_PLACE_ORDER = "placeOrder";

  // Each operation sends its command; callback(reply) gets the whole parsed reply, `error` included, and
  // the caller treats a non-zero `error` like a failure. errorCallback() runs on a transport failure, the
  // 20 s time-out, and on a reply that is not a JSON object with an integer `error`, or whose `data` is
  // not of the command's shape when `error` is 0. One request at a time: a new one abandons the last.

  /// "login" with the params {sid}; data {uid, authCode}.
  static void login(const std::string& platform, const rt::Value& params, const rt::Handler& callback,
                    const rt::Handler& errorCallback);
  /// "getServerInfos" with {authCode}; data {servers: [...], enters: [{serverId}...]}.
  static void getServerInfos(const std::string& authCode, const std::string& platform, const rt::Handler& callback,
                             const rt::Handler& errorCallback);
  /// "enterGame" with {authCode, serverId}; data is the game server's auth code (text).
  static void userLoginGameServer(const std::string& authCode, const std::string& platform,
                                  const std::string& serverId, const rt::Handler& callback,
                                  const rt::Handler& errorCallback);
  /// "placeOrder" with {authCode, serverId, roleName} of the platform context and goodsConfigId; data is the
  /// order id (text).
  static void createOrder(const std::string& goodsConfigId, const rt::Handler& callback,
                          const rt::Handler& errorCallback);

  /// The address of one command: the entry URL with version, platform, command and params, in this order.
  static std::string commandUrl(const std::string& command, const std::string& platform, const rt::Value& params);
  /// A reply the callers can read: an integer `error`, and a `data` of the command's shape when it is 0.
  static bool wellFormed(const std::string& command, const rt::Value& reply);

  /// The shared request object (made on first use, dropped by the services' reset).
  static WebRequestUtil& request();
};

}  // namespace tarvek
