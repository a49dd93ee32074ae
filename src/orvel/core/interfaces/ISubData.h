#pragma once
#include "orvel/core/interfaces/IDataHandler.h"

namespace orvel {

/// A store. Its registry key is its class's qualified name, the same for the class and its objects.
class ISubData : public IDataHandler {
public:
  virtual const char* qualifiedClassName() const = 0;
};

}  // namespace orvel

/// Declares a store's registry key, e.g. ORVEL_CLASS_NAME("tarvek.data::PlayerData").
#define ORVEL_CLASS_NAME(name)                                   \
  static constexpr const char* className = name;                 \
  const char* qualifiedClassName() const override { return className; }
