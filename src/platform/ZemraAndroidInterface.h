#pragma once
// The Zemra publisher platform over its game SDK: SDK start, account login followed by the entry-server
// login, payment, exit dialog, floating button, user centre and the role report.
#include <functional>
#include <memory>
#include <string>

#include "extensions/ZemraSdk.h"
#include "platform/PlatformInterface.h"
#include "runtime/core/Lifetime.h"

namespace tarvek {

class ZemraAndroidInterface : public PlatformInterface {
public:
  static constexpr const char* LOGIN_ERROR_TEXT = "登陆出错，请重新登陆";
  static constexpr const char* ROLE_REPORT_TYPE = "loginGameRole";
  /// The callback types of the SDK's answers to a start and to a login.
  static constexpr const char* TYPE_INIT = "Init";
  static constexpr const char* TYPE_LOGIN = "Login";

  ZemraAndroidInterface();
  ~ZemraAndroidInterface() override;

  bool showLogo() override { return false; }
  void hideLogo() override {}
  void init(const rt::Handler& done) override;
  void login(const rt::Handler& callback) override;
  void pay(const std::string& orderId, const std::string& goodsConfigId, const std::string& itemName,
           int32_t payAmount, int32_t getMoney, const std::string& failTip, const rt::Handler& callback) override;
  void setLogoutCallback(const rt::Handler& callback) override { logoutCallback_ = callback; }
  bool exit() override;
  void showFloatButton(int32_t screenWidth, int32_t screenHeight) override;
  void hideFloatButton() override;
  void changeUser() override;
  void intoGame(const std::string& roleId, const std::string& roleName, int32_t roleLevel,
                const std::string& zoneId, const std::string& zoneName) override;
  bool ownUserCenterFunc() override { return true; }

  /// An SDK start answered with another code than 0 calls failed(code); the caller offers a retry (init again).
  void setInitFailedCallback(const rt::Handler& failed) { initFailed_ = failed; }
  /// The "loginGameRole" content: a JSON object; zoneId a bare number only when it is plain decimal digits.
  static std::string roleReport(const std::string& roleId, const std::string& roleName, int32_t roleLevel,
                                const std::string& zoneId, const std::string& zoneName);
  bool pending() const { return static_cast<bool>(pending_); }
  ZemraSdk& sdk() { return sdk_; }

private:
  using Continuation = std::function<void(int32_t resultCode)>;

  void onSdkEvent(const std::string& callbackType, int32_t resultCode);
  void initAnswered(int32_t resultCode);
  void loginAnswered(int32_t resultCode);
  void entryLogin();
  void entryLoginReply(const rt::Value& reply);
  void entryLoginFailed();

  ZemraSdk sdk_;
  /// The continuation of the one SDK request under way, and the callback type of the answer it waits for.
  Continuation pending_;
  std::string pendingType_;
  rt::Handler initCallback_;
  rt::Handler loginCallback_;
  rt::Handler logoutCallback_;
  rt::Handler initFailed_;
  std::string sdkServerId_;
  bool floatButtonCreated_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
