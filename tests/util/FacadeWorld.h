#pragma once
// The stores registered with the facade and fed from the small world fixture of the facade tests.
#include <memory>
#include <string>

#include "data/Stores.h"
#include "orvel/core/implement/Data.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"
#include "util/ModelManager.h"

namespace facadetest {

struct FacadeWorld {
  /// Feeds facade/world.json (content by code, in file order) unless empty is true.
  explicit FacadeWorld(bool empty = false);
  ~FacadeWorld();

  /// Offers one successful reply to every store.
  void feed(int code, const rt::Value& content);
  void feed(int code, const char* jsonText);

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  orvel::Data data;
  tarvek::Stores stores;
};

/// The sIds of a list, in order.
std::vector<int> sIdsOf(const tarvek::CardItemVoList& list);

}  // namespace facadetest
