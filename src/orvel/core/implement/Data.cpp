#include "orvel/core/implement/Data.h"

namespace orvel {

void Data::addSubData(ISubData* store) {
  if (!store) throw IllegalStateException("值不能为空");
  map.putData(rt::Value(store->qualifiedClassName()), store);
}

ISubData* Data::getSubData(const char* className) { return map.getData(rt::Value(className)); }

void Data::handleData(int code, const rt::Value& param) {
  for (auto& entry : map.getMap()) entry.second.second->handleData(code, param);
}

}  // namespace orvel
