// The test programs' main: every test starts and ends with the process-wide services in their first state,
// so tests pass alone, repeated and shuffled in one process.
#include <gtest/gtest.h>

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
  return RUN_ALL_TESTS();
}
