/*
 * Loads JSON for tests: a fixture name becomes a path in the source tree, and its text goes
 * through the same parser as inline JSON.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/core/Json.h"

namespace testsupport {

std::string fixturePath(const std::string& name) { return std::string(TARVEK_SOURCE_DIR) + "/tests/support/fixtures/" + name; }

rt::Value loadJsonFixture(const std::string& name) {
  std::ifstream in(fixturePath(name));
  if (!in) {
    // Records the failure without throwing, so the caller carries on with a default Value.
    ADD_FAILURE() << "missing fixture " << name;
    return rt::Value();
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return json(ss.str());
}

rt::Value json(const std::string& text) {
  auto v = rt::parseJson(text, "test fixture");
  if (!v) {
    ADD_FAILURE() << "invalid JSON: " << text;
    return rt::Value();
  }
  return *v;
}

}  // namespace testsupport
