#pragma once
// The publisher's game SDK, reached through its native extension: one function per SDK call, and the SDK's
// one callback event (a callback type and a result code).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace rt {
class ExtensionContext;
}

namespace tarvek {

class ZemraSdk {
public:
  static constexpr const char* EXTENSION_ID = "com.zemra.gamesdk";
  /// Result codes the adapter relies on.
  static constexpr int32_t RESULT_SUCCESS = 0;
  static constexpr int32_t RESULT_LOGIN_CANCELLED = -600;
  static constexpr const char* TYPE_LOGOUT = "Logout";
  static constexpr const char* TYPE_SHOW_FLOAT_BUTTON = "ShowFloatButton";

  using EventListener = std::function<void(const std::string& callbackType, int32_t resultCode)>;

  /// Without the extension every call does nothing and no event comes.
  ZemraSdk();
  ~ZemraSdk();
  bool available() const { return context_ != nullptr; }
  void onEvent(EventListener listener) { listener_ = std::move(listener); }

  void setLogLevel(int32_t level);
  void setScreenOrientation(int32_t orientation);
  void setLoginInterfaceSwitch(int32_t on);
  void start(bool debug, int32_t mode, const std::string& gameId, const std::string& developerId,
             const std::string& serverId, const std::string& serverName, bool floatButton, bool autoUpdate);
  void login(bool autoLogin, const std::string& hint, const rt::Value& extra);
  std::string getSessionId();
  void pay(bool fixedAmount, double yuan, const std::string& serverId, const std::string& roleId,
           const std::string& roleName, const std::string& roleLevel, const std::string& orderId);
  void exitDialog();
  void createFloatButton();
  void showFloatButton(int32_t x, int32_t y, bool visible);
  void hideFloatButton();
  void userCenter();
  void extendData(const std::string& dataType, const std::string& content);

private:
  rt::Value call(const std::string& function, rt::Args args = {});

  std::shared_ptr<rt::ExtensionContext> context_;
  EventListener listener_;
  uint64_t statusListener_ = 0;
};

}  // namespace tarvek
