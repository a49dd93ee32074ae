#pragma once
// The push implementation in use; the services' reset forgets it.
#include <memory>

#include "pushMessage/PushMessageInterface.h"
#include "runtime/core/Services.h"

namespace tarvek {

class PushMessageInterfaceManager {
public:
  static inline std::shared_ptr<PushMessageInterface> platform;

  static void init(std::shared_ptr<PushMessageInterface> implementation) { platform = std::move(implementation); }

private:
  static inline const bool resetRegistered_ = (rt::addServiceReset([] { platform.reset(); }), true);
};

}  // namespace tarvek
