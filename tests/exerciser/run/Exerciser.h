#pragma once
// A restless player against a slow server: the whole client headless on the virtual clock, played by seeded
// random taps, backs, drags and clock jumps while replies come late, out of order or not at all; after
// every event the page-life rules are checked. A seed replays exactly.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Loop;
class Stage;
}  // namespace rt

namespace tarvek {
class tarvek;
}

namespace testsupport {
class DevWorld;
}

namespace exerciser {

enum class Mode { Home, NewAccount };
const char* modeName(Mode mode);

/// The rules checked after every event.
enum class Check { Crash, Stuck, Root, DoubleSend, Growth };
constexpr size_t kChecks = 5;
const char* checkName(Check check);

struct Breach {
  Check check = Check::Crash;
  uint64_t seed = 0;
  int event = 0;
  std::string what;
  /// The events that led to it, oldest first.
  std::vector<std::string> lead;
  std::string screenshot;
};

struct Growth {
  std::string what;
  double first = 0;
  double last = 0;
  double perThousand = 0;
};

class Run;

struct Options {
  Mode mode = Mode::Home;
  uint64_t seed = 1;
  int events = 3000;
  /// Replies held back, out of order or never sent.
  bool slowServer = true;
  /// Runs once the client is on its first screen, before the first event (tests plant faults here).
  std::function<void(Run&)> prepare;
  /// A screenshot with each kind's first breach.
  bool screenshots = true;
};

struct Result {
  Mode mode = Mode::Home;
  uint64_t seed = 0;
  /// The client reached its first screen; else why not.
  bool started = false;
  std::string startFailure;
  int eventsPlayed = 0;
  std::array<int, kChecks> breaches{};
  std::array<std::optional<Breach>, kChecks> first;
  /// Each different breach once (numbers aside), with the event it was first seen at.
  std::vector<std::pair<int, std::string>> distinct;
  std::vector<Growth> growth;
  std::map<std::string, int> eventKinds;
  /// Player events ended on each page (by its kind).
  std::map<std::string, int> pages;
  int repliesHeld = 0;
  int repliesDropped = 0;
  int unsettled = 0;
};

/// One seeded run, in a child process of its own; the client lives as long as the run.
Result exercise(const Options& options);

/// What a planted fault needs of the running client.
class Run {
public:
  virtual ~Run() = default;
  virtual rt::Loop& loop() = 0;
  virtual rt::Stage& stage() = 0;
  virtual tarvek::tarvek& app() = 0;
  virtual testsupport::DevWorld& world() = 0;
};

}  // namespace exerciser
