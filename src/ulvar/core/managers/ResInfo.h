#pragma once
// One queued load request.
#include <string>

#include "ulvar/core/handlers/Handler.h"

namespace ulvar {

struct ResInfo {
  std::string url;
  unsigned type = 0;
  Handler complete;
  Handler progress;
  Handler error;
  bool isCacheContent = false;
};

}  // namespace ulvar
