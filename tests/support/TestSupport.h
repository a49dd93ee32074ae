#pragma once
// Shared helpers of the test programs.
#include <string>

#include "runtime/core/Value.h"

namespace testsupport {

/// The path of a file under tests/support/fixtures.
std::string fixturePath(const std::string& name);
/// A fixture's JSON text as a value; fails the test when missing or invalid.
rt::Value loadJsonFixture(const std::string& name);
/// JSON text as a value (for small inline cases).
rt::Value json(const std::string& text);

}  // namespace testsupport
