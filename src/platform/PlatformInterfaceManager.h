#pragma once
// The platform context: the stage, the controllers, the platform and what the sign-in and the start-up fetch
// learn about the player. Filled in the order of the run; the services' reset empties it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PlatformInterface.h"
#include "runtime/core/Services.h"

namespace rt {
class Stage;
}

namespace tarvek {

class ControllerContainer;

class PlatformInterfaceManager {
public:
  // Distribution channels. Only this build's is known; the others are settings of their own builds.
  static constexpr const char* PLATFORM_ZEMRA = "zemra";

  static inline rt::Stage* _stage = nullptr;
  static inline ControllerContainer* controllerContainer = nullptr;
  static inline std::string platformId;
  static inline std::shared_ptr<PlatformInterface> platformInterface;
  static inline std::string userServerGateWay;
  /// The entry server's auth code of the last platform login.
  static inline std::string authCode;
  /// The account id, set by the sign-in.
  static inline std::string roleId;
  static inline std::string serverId;
  /// The alias part of the picked server's listed name.
  static inline std::string serverName;
  /// Set by the start-up fetch from the hero reply.
  static inline std::string roleName;
  static inline int32_t roleLevel = 0;

  static void init(const std::string& id, std::shared_ptr<PlatformInterface> platform, const std::string& gateway) {
    platformId = id;
    platformInterface = std::move(platform);
    userServerGateWay = gateway;
  }

  static void reset() {
    _stage = nullptr;
    controllerContainer = nullptr;
    platformId.clear();
    platformInterface.reset();
    userServerGateWay.clear();
    authCode.clear();
    roleId.clear();
    serverId.clear();
    serverName.clear();
    roleName.clear();
    roleLevel = 0;
  }

private:
  static inline const bool resetRegistered_ = (rt::addServiceReset(&PlatformInterfaceManager::reset), true);
};

}  // namespace tarvek
