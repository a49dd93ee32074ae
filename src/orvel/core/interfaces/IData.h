#pragma once
#include "orvel/core/interfaces/ISubData.h"

namespace orvel {

/// The registry of stores, keyed by store class.
class IData {
public:
  virtual ~IData() = default;
  virtual void addSubData(ISubData* store) = 0;
  virtual ISubData* getSubData(const char* className) = 0;
  /// Typed form: getSubData<PlayerData>().
  template <class T>
  T* getSubData() {
    return static_cast<T*>(getSubData(T::className));
  }
};

}  // namespace orvel
