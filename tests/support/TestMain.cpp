// The test programs' main: every test starts and ends with the process-wide services in their first state,
// so tests pass alone, repeated and shuffled in one process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"

namespace {

class ServiceReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { clean(); }
  // After the fixture is gone: nothing of the test (a trace sink over its locals) outlives it.
  void OnTestEnd(const ::testing::TestInfo&) override { clean(); }

  static void clean() {
    rt::resetServices();
    rt::setTraceSink({});
    rt::setTraceEnabled(true);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ServiceReset);
  // The app's storage defaults to the user's data folder: each test process gets one of its own, so test
  // runs side by side never share it and none writes into the real home.
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("tarvek-test-data-" + std::to_string(::getpid()));
  fs::create_directories(data);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(data, ec);
  return result;
}
