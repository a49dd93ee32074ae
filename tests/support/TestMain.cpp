// The test programs' main: every test starts and ends with the process-wide services in their first state,
// so tests pass alone, repeated and shuffled in one process.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/core/Sanitizer.h"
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

// A test program that dies of a signal says where, so a crash seen once on a CI machine can be found again.
// The sanitizers print their own reports, so there this stays out of their way.
void onFatalSignal(int sig) {
  const char* name = sig == SIGSEGV ? "SIGSEGV" : sig == SIGFPE ? "SIGFPE" : sig == SIGBUS ? "SIGBUS" : "SIGILL";
  const char* test = "";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) test = info->name();
  // Only calls that are safe in a signal handler, apart from the test's name, read from memory already there.
  auto put = [](const char* s) { (void)!::write(STDERR_FILENO, s, std::strlen(s)); };
  put("\nfatal signal ");
  put(name);
  put(" in test ");
  put(test);
  put("; stack (addr2line -e <program> <offset>):\n");
  void* frames[64];
  ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void traceCrashes() {
  if constexpr (!TARVEK_ADDRESS_SANITIZER) {
    void* warm[1];
    ::backtrace(warm, 1);  // loads the unwinder now, not inside the handler
    for (int sig : {SIGSEGV, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onFatalSignal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  traceCrashes();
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
