#pragma once
#include <vector>

#include "orvel/core/interfaces/IData.h"
#include "orvel/core/interfaces/IDataHandler.h"
#include "orvel/util/Map.h"

namespace orvel {

/// The store registry: one store per class; every reply is offered to every store, in registration order.
class Data : public IData, public IDataHandler {
public:
  void addSubData(ISubData* store) override;
  ISubData* getSubData(const char* className) override;
  using IData::getSubData;
  void handleData(int code, const rt::Value& param) override;

private:
  Map<ISubData*> map;
  std::vector<ISubData*> stores;  // registration order
};

}  // namespace orvel
