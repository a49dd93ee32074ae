#pragma once
// The 37 stores registered as the game world registers them, fed replies the way the link dispatches them.
#include <string>
#include <vector>

#include "data/Stores.h"
#include "orvel/core/implement/Data.h"
#include "runtime/core/Value.h"

namespace storetest {

/// A reply as the stores receive it.
rt::Value reply(int code, const rt::Value& content, int errorNo = 0);
/// The code a fixture is named by: "201" → 201, "800-model" → 800, "-2600" → -2600.
int codeOf(const std::string& fixture);
/// Every fixture of tests/support/fixtures whose code is one of codes, by name without ".json".
std::vector<std::string> fixturesFor(const std::vector<int>& codes);

struct StoreWorld {
  StoreWorld() { stores.registerInto(data); }
  /// Offers one reply to every store.
  void feed(int code, const rt::Value& content, int errorNo = 0) {
    data.handleData(code, reply(code, content, errorNo));
  }
  /// Offers the fixture's content under the fixture's code; returns the content fed.
  rt::Value feed(const std::string& fixture);
  void feed(int code, const char* jsonText, int errorNo = 0);

  orvel::Data data;
  tarvek::Stores stores;
};

}  // namespace storetest
