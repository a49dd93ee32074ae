/*
 * Sets up stores for a test and fills them with successful replies sent through orvel::Data. The
 * stores are registered before the first reply, since they receive it through that object.
 * ModelManager points at this world until the destructor resets it, so only one world should live
 * at a time.
 */
#include "FacadeWorld.h"

#include "orvel/core/implement/ResponseContent.h"
#include "support/TestSupport.h"

namespace facadetest {

FacadeWorld::FacadeWorld(bool empty) {
  stores.registerInto(data);
  tarvek::ModelManager::setInstance(&data);
  if (empty) return;
  rt::Value world = testsupport::loadJsonFixture("facade/world.json");
  for (const auto& [code, content] : world.asObject()->members.items()) feed(std::stoi(code), content);
}

FacadeWorld::~FacadeWorld() { tarvek::ModelManager::setInstance(nullptr); }

void FacadeWorld::feed(int code, const rt::Value& content) {
  data.handleData(code, rt::Value(std::make_shared<orvel::ResponseContent>(code, 0, content)));
}

void FacadeWorld::feed(int code, const char* jsonText) { feed(code, testsupport::json(jsonText)); }

std::vector<int> sIdsOf(const tarvek::CardItemVoList& list) {
  std::vector<int> out;
  // A null list counts as empty.
  if (list)
    for (const auto& vo : *list) out.push_back(vo->sId);
  return out;
}

}  // namespace facadetest
