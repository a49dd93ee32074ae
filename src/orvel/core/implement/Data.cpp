#include "orvel/core/implement/Data.h"

#include <string>

#include "runtime/core/Guard.h"

namespace orvel {

void Data::addSubData(ISubData* store) {
  if (!store) throw IllegalStateException("值不能为空");
  map.putData(rt::Value(store->qualifiedClassName()), store);
  stores.push_back(store);
}

ISubData* Data::getSubData(const char* className) { return map.getData(rt::Value(className)); }

void Data::handleData(int code, const rt::Value& param) {
  // In registration order, so every run is the same; a store that throws stops only itself.
  for (ISubData* store : stores) {
    rt::guarded([&] { return std::string("store ") + store->qualifiedClassName() + " on reply " + std::to_string(code); },
                [&] { store->handleData(code, param); });
  }
}

}  // namespace orvel
