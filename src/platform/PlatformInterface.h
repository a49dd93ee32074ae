#pragma once
// What the game asks of the publisher platform: its logo, SDK start, exit dialog and the role report.
#include <cstdint>
#include <string>

#include "runtime/core/Handler.h"

namespace tarvek {

class PlatformInterface {
public:
  virtual ~PlatformInterface() = default;
  /// True when the platform shows a logo of its own.
  virtual bool showLogo() = 0;
  /// Starts the publisher SDK; done runs, without arguments, only when it reports success.
  virtual void init(const rt::Handler& done) = 0;
  /// True when the platform has taken the exit request.
  virtual bool exit() = 0;
  /// Reports the role that entered the game.
  virtual void intoGame(const std::string& roleId, const std::string& roleName, int32_t roleLevel,
                        const std::string& zoneId, const std::string& zoneName) = 0;
};

}  // namespace tarvek
