#pragma once
// The stores and model-facade fixture: the 37 stores registered as the game world registers them, set as the
// facade's registry, fed replies the way the link dispatches them. Header-only, so that only the programs that
// use it (which link the game) need the stores.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Stores.h"
#include "orvel/core/implement/Data.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"
#include "support/TestSupport.h"
#include "util/ModelManager.h"

namespace testsupport {

/// The small world the facade tests read: content by code, fed in file order.
inline constexpr const char* kFacadeWorld = "facade/world.json";

/// A reply as the stores receive it.
inline rt::Value reply(int code, const rt::Value& content, int errorNo = 0) {
  return rt::Value(std::make_shared<orvel::ResponseContent>(code, errorNo, content));
}

/// The code a fixture is named by: "201" → 201, "800-model" → 800, "-2600" → -2600.
inline int codeOf(const std::string& fixture) { return std::stoi(fixture); }

/// Every fixture of tests/support/fixtures whose code is one of codes, by name without ".json".
inline std::vector<std::string> fixturesFor(const std::vector<int>& codes) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(fixturePath(""))) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    if (std::find(codes.begin(), codes.end(), codeOf(name)) != codes.end()) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct StoreWorld {
  /// Empty stores, or fed from a world file (kFacadeWorld) when one is named. Without a current loop, one
  /// on the virtual clock is made for the stores that read the clock.
  explicit StoreWorld(const char* world = nullptr) {
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);
    if (!world) return;
    rt::Value fed = loadJsonFixture(world);
    for (const auto& [code, content] : fed.asObject()->members.items()) feed(std::stoi(code), content);
  }
  ~StoreWorld() { tarvek::ModelManager::setInstance(nullptr); }

  /// Offers one reply to every store.
  void feed(int code, const rt::Value& content, int errorNo = 0) { data.handleData(code, reply(code, content, errorNo)); }
  void feed(int code, const char* jsonText, int errorNo = 0) { feed(code, json(jsonText), errorNo); }
  /// Offers the fixture's content under the fixture's code; returns the content fed.
  rt::Value feed(const std::string& fixture) {
    rt::Value content = loadJsonFixture(fixture + ".json");
    feed(codeOf(fixture), content);
    return content;
  }
  rt::Loop& loop() { return rt::Loop::current(); }

  std::unique_ptr<rt::Loop> ownLoop =
      rt::Loop::hasCurrent() ? nullptr : std::make_unique<rt::Loop>(rt::Loop::ClockKind::Virtual);
  orvel::Data data;
  tarvek::Stores stores;
};

/// The sIds of a list, in order.
inline std::vector<int> sIdsOf(const tarvek::CardItemVoList& list) {
  std::vector<int> out;
  if (list)
    for (const auto& vo : *list) out.push_back(vo->sId);
  return out;
}

}  // namespace testsupport
