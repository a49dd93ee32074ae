/*
 * Builds replies for the store tests and feeds them fixtures from disk, taking the reply code from
 * the number that starts the file name. A fixture fed by name is loaded, offered to the stores and
 * returned to the caller.
 */
#include "StoreWorld.h"

#include <algorithm>
#include <filesystem>

#include "orvel/core/implement/ResponseContent.h"
#include "support/TestSupport.h"

namespace storetest {

rt::Value reply(int code, const rt::Value& content, int errorNo) {
  return rt::Value(std::make_shared<orvel::ResponseContent>(code, errorNo, content));
}

int codeOf(const std::string& fixture) { return std::stoi(fixture); }

std::vector<std::string> fixturesFor(const std::vector<int>& codes) {
  std::vector<std::string> out;
  const std::filesystem::path dir = testsupport::fixturePath("");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    // stoi throws on a stem that does not start with a number, so one such .json file breaks the
    // listing for any codes.
    if (std::find(codes.begin(), codes.end(), codeOf(name)) != codes.end()) out.push_back(name);
  }
  // Directory order is unspecified. Text order puts "1000" before "201".
  std::sort(out.begin(), out.end());
  return out;
}

rt::Value StoreWorld::feed(const std::string& fixture) {
  rt::Value content = testsupport::loadJsonFixture(fixture + ".json");
  feed(codeOf(fixture), content);
  return content;
}

void StoreWorld::feed(int code, const char* jsonText, int errorNo) { feed(code, testsupport::json(jsonText), errorNo); }

}  // namespace storetest
