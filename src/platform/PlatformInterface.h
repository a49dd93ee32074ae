#pragma once
// What the game asks of the publisher platform: logo, SDK start, login, payment, exit, floating button,
// account centre and the role report.
#include <cstdint>
#include <string>

#include "runtime/core/Handler.h"

namespace tarvek {

class PlatformInterface {
public:
  virtual ~PlatformInterface() = default;
  /// True when the platform shows a logo of its own.
  virtual bool showLogo() = 0;
  virtual void hideLogo() {}
  /// Starts the publisher SDK; done runs, without arguments, only when it reports success.
  virtual void init(const rt::Handler& done) = 0;
  /// Account login, then the entry-server login: callback(uid, authCode), or (null, null) without an account.
  virtual void login(const rt::Handler& callback) { (void)callback; }
  /// Pays an order placed on the entry server (amount in fen, crystals bought).
  virtual void pay(const std::string& orderId, const std::string& goodsConfigId, const std::string& itemName,
                   int32_t payAmount, int32_t getMoney, const std::string& failTip, const rt::Handler& callback) {
    (void)orderId, (void)goodsConfigId, (void)itemName, (void)payAmount, (void)getMoney, (void)failTip,
        (void)callback;
  }
  /// What runs when the platform reports a logout.
  virtual void setLogoutCallback(const rt::Handler& callback) { (void)callback; }
  /// True when the platform has taken the exit request.
  virtual bool exit() = 0;
  virtual void showFloatButton(int32_t screenWidth, int32_t screenHeight) { (void)screenWidth, (void)screenHeight; }
  virtual void hideFloatButton() {}
  /// Opens the platform's account centre.
  virtual void changeUser() {}
  /// Reports the role that entered the game.
  virtual void intoGame(const std::string& roleId, const std::string& roleName, int32_t roleLevel,
                        const std::string& zoneId, const std::string& zoneName) = 0;
  /// True when the platform has an account centre.
  virtual bool ownUserCenterFunc() { return false; }
};

}  // namespace tarvek
