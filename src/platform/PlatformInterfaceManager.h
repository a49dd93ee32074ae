#pragma once
// The static platform context: the stage, the controllers, the platform and what the sign-in and the
// start-up fetch learn about the player.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PlatformInterface.h"

namespace rt {
class Stage;
}

namespace tarvek {

class ControllerContainer;

class PlatformInterfaceManager {
public:
  static inline rt::Stage* _stage = nullptr;
  static inline ControllerContainer* controllerContainer = nullptr;
  static inline std::string platformId;
  static inline std::shared_ptr<PlatformInterface> platformInterface;
  static inline std::string userServerGateWay;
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
};

}  // namespace tarvek
