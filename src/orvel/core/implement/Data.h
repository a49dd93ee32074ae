#pragma once
#include "orvel/core/interfaces/IData.h"
#include "orvel/core/interfaces/IDataHandler.h"
#include "orvel/util/Map.h"

namespace orvel {

/// The store registry: one store per class; every reply is offered to every store.
class Data : public IData, public IDataHandler {
public:
  void addSubData(ISubData* store) override;
  ISubData* getSubData(const char* className) override;
  using IData::getSubData;
  void handleData(int code, const rt::Value& param) override;

private:
  Map<ISubData*> map;
};

}  // namespace orvel
