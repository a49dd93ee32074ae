#pragma once
// The base of an updater: a display container the application puts on the screen before sign-in.
#include <functional>
#include <string>

#include "runtime/core/Handler.h"
#include "runtime/display/Sprite.h"

namespace tarvek {

class ControllerContainer;

class IUpdateInterface : public rt::Sprite {
public:
  /// The update server's address and the Wi-Fi test.
  virtual void init(const std::string& /*updateGateway*/, std::function<bool()> /*testWifiFunc*/) {}
  /// Runs callback once no update is needed.
  virtual void startUpdate(const rt::Handler& /*callback*/, ControllerContainer* /*controllerContainer*/) {}
};

}  // namespace tarvek
