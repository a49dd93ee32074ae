// `make exercise`: seeded runs of the restless player, one line per check, non-zero on any breach.
//   EXERCISE_SEEDS   "4" (seeds 1–4), "7-9" or "3,5,11"        default 4
//   EXERCISE_EVENTS  events per seed                           default 3000
//   EXERCISE_MODE    home, new or both                         default both
//   EXERCISE_FATAL   the checks whose breaches fail the run, "1,5"   default every check
//   EXERCISE_STAGE=1 what the stage, the pools and the heap hold, every 100 events, to stderr
//   EXERCISE_INPROCESS=1  no child process per run (for heaptrack, which does not follow forks)
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exerciser/run/Exerciser.h"

namespace {

// Text without a dash or comma is a count, so "4" gives 1, 2, 3, 4. Otherwise it is a list of
// seeds and inclusive ranges: "3,5-7" gives 3, 5, 6, 7. Duplicates stay, "0" and a reversed range
// give nothing, and std::stoull throws on a part that does not start with a number.
std::vector<uint64_t> seedsOf(const char* text) {
  std::vector<uint64_t> out;
  std::string s = text ? text : "4";
  if (s.find_first_of("-,") == std::string::npos) {
    for (uint64_t i = 1; i <= std::stoull(s); ++i) out.push_back(i);
    return out;
  }
  size_t at = 0;
  while (at < s.size()) {
    size_t comma = s.find(',', at);
    std::string part = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    size_t dash = part.find('-');
    if (dash == std::string::npos) out.push_back(std::stoull(part));
    else
      for (uint64_t i = std::stoull(part.substr(0, dash)); i <= std::stoull(part.substr(dash + 1)); ++i) out.push_back(i);
    // Needed before the next line: npos + 1 wraps to 0 and would start the list over.
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

}  // namespace

// Returns 2 for settings it cannot use, 1 when a run did not start or a fatal check was breached,
// and 0 otherwise.
int main() {
  // Storage goes to a folder of this run's own, never the user's.
  namespace fs = std::filesystem;
  // The process id keeps runs going on at the same time out of each other's folders. The variables
  // are set before the first run so that the client, and a child process, finds them in its
  // environment.
  const fs::path data = fs::temp_directory_path() / ("tarvek-exercise-data-" + std::to_string(::getpid()));
  fs::create_directories(data);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("TARVEK_HEADLESS", "1", 1);

  const std::vector<uint64_t> seeds = seedsOf(std::getenv("EXERCISE_SEEDS"));
  // std::atoi gives 0 for text that is no number, and the check on events below turns that away.
  const int events = std::getenv("EXERCISE_EVENTS") ? std::atoi(std::getenv("EXERCISE_EVENTS")) : 3000;
  const std::string mode = std::getenv("EXERCISE_MODE") ? std::getenv("EXERCISE_MODE") : "both";
  std::vector<exerciser::Mode> modes;
  if (mode == "home" || mode == "both") modes.push_back(exerciser::Mode::Home);
  if (mode == "new" || mode == "both") modes.push_back(exerciser::Mode::NewAccount);
  if (modes.empty() || seeds.empty() || events <= 0) {
    std::fprintf(stderr, "exerciser: EXERCISE_MODE is home, new or both; EXERCISE_SEEDS and EXERCISE_EVENTS are counts\n");
    return 2;
  }

  std::vector<bool> fatal(exerciser::kChecks, true);
  if (const char* f = std::getenv("EXERCISE_FATAL")) {
    // Once the variable is set, the list starts empty and each digit from 1 to 5 adds its check,
    // so "1,5" sets entries 0 and 4. Other characters are skipped, and an empty value makes no
    // check fatal.
    fatal.assign(exerciser::kChecks, false);
    for (const char* p = f; *p; ++p)
      if (*p >= '1' && *p <= '0' + static_cast<int>(exerciser::kChecks)) fatal[static_cast<size_t>(*p - '1')] = true;
  }

  std::vector<exerciser::Result> results;
  bool failedStart = false;
  for (auto m : modes) {
    for (uint64_t seed : seeds) {
      exerciser::Options o;
      o.mode = m;
      o.seed = seed;
      o.events = events;
      auto r = exerciser::exercise(o);
      int total = 0;
      for (int b : r.breaches) total += b;
      // A run that never started has no breaches to count, so it is remembered separately and
      // fails the whole program whatever EXERCISE_FATAL says.
      if (!r.started) {
        failedStart = true;
        std::printf("mode %s seed %llu: did not start: %s\n", exerciser::modeName(m), static_cast<unsigned long long>(seed),
                    r.startFailure.c_str());
      } else {
        std::printf("mode %s seed %llu: %d events, %d breaches; replies held %d, dropped %d; unsettled %d\n", exerciser::modeName(m),
                    static_cast<unsigned long long>(seed), r.eventsPlayed, total, r.repliesHeld, r.repliesDropped, r.unsettled);
      }
      // EXERCISE_ALL and EXERCISE_PAGES act by being set, whatever their value; they add the
      // distinct breaches and the page counts under the run's line.
      if (std::getenv("EXERCISE_ALL"))
        for (const auto& [e, w] : r.distinct) std::printf("  event %d: check %s\n", e, w.c_str());
      if (std::getenv("EXERCISE_PAGES")) {
        std::printf("  pages:");
        for (const auto& [page, n] : r.pages) std::printf(" %s %d", page.c_str(), n);
        std::printf("\n");
      }
      // Shows progress after each run, and leaves no buffered text that a forked child could print
      // a second time.
      std::fflush(stdout);
      results.push_back(std::move(r));
    }
  }

  bool any = failedStart;
  std::printf("\n");
  for (size_t c = 0; c < exerciser::kChecks; ++c) {
    int count = 0;
    // Pointers into results are good from here on, since the vector no longer grows.
    const exerciser::Breach* first = nullptr;
    const exerciser::Result* firstRun = nullptr;
    for (const auto& r : results) {
      count += r.breaches[c];
      // First means first in run order, home before new and then by seed as listed, not the lowest
      // event number.
      if (!first && r.first[c]) {
        first = &*r.first[c];
        firstRun = &r;
      }
    }
    // A check left out of EXERCISE_FATAL is still counted and printed; it just does not change the
    // exit code.
    if (count && fatal[c]) any = true;
    std::printf("check %zu, %s: %d breaches%s", c + 1, exerciser::checkName(static_cast<exerciser::Check>(c)), count,
                count && !fatal[c] ? " (reported, not failing this run)" : "");
    if (first)
      std::printf(", first in mode %s seed %llu event %d: %s", exerciser::modeName(firstRun->mode),
                  static_cast<unsigned long long>(first->seed), first->event, first->what.c_str());
    std::printf("\n");
  }
  // Steady or shrinking figures are left out. These lines do not affect the exit code; growth
  // fails a run through its own check.
  for (const auto& r : results)
    for (const auto& g : r.growth)
      if (g.perThousand > 0)
        std::printf("  growth, mode %s seed %llu: %s %.0f → %.0f (%.1f per thousand events)\n", exerciser::modeName(r.mode),
                    static_cast<unsigned long long>(r.seed), g.what.c_str(), g.first, g.last, g.perThousand);
  // Each kind's first breach with the events that led to it.
  for (const auto& r : results)
    for (size_t c = 0; c < exerciser::kChecks; ++c) {
      if (!r.first[c]) continue;
      const auto& b = *r.first[c];
      std::printf("\n== check %zu, mode %s seed %llu event %d: %s\n", c + 1, exerciser::modeName(r.mode),
                  static_cast<unsigned long long>(b.seed), b.event, b.what.c_str());
      for (const auto& e : b.lead) std::printf("   %s\n", e.c_str());
      if (!b.screenshot.empty()) std::printf("   screenshot: %s\n", b.screenshot.c_str());
    }
  // With an error code, a folder that cannot be removed does not throw and so does not replace the
  // run's result.
  std::error_code ec;
  fs::remove_all(data, ec);
  return any ? 1 : 0;
}
