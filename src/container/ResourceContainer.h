#pragma once
// A holder handed to the controllers and kept by some views; nothing fills or reads it.
#include <memory>

#include "orvel/util/Map.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ResourceContainer {
public:
  std::unique_ptr<orvel::Map<rt::Value>> images;  // unset
  std::unique_ptr<orvel::Map<rt::Value>> sounds;  // unset
  std::unique_ptr<orvel::Map<rt::Value>> packages = std::make_unique<orvel::Map<rt::Value>>();
};

}  // namespace tarvek
