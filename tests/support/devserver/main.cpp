// devserver: the local server world on 127.0.0.1 for trying the client without a real server. The entry and
// update server listens on port 8701, the port of the build's default entry address (--entry-port N for
// another; 0 picks a free one), the game server on a free port that the server list names. The first line
// printed names both. Ends on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/core/Loop.h"
#include "support/FakeUpdateServer.h"
#include "support/devserver/DevWorld.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  uint16_t entryPort = 8701;
  uint16_t updatePort = 8702;
  std::string update;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--entry-port" && i + 1 < argc) entryPort = static_cast<uint16_t>(std::atoi(argv[++i]));
    else if (a == "--update-port" && i + 1 < argc) updatePort = static_cast<uint16_t>(std::atoi(argv[++i]));
    else if (a == "--update" && i + 1 < argc && (std::string(argv[i + 1]) == "complete" || std::string(argv[i + 1]) == "patch"))
      update = argv[++i];
    else {
      std::fprintf(stderr, "usage: devserver [--entry-port N] [--update complete|patch] [--update-port N]\n");
      return 2;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGPIPE, SIG_IGN);

  rt::Loop loop(rt::Loop::ClockKind::Real);
  try {
    testsupport::DevWorld dev(loop, entryPort);
    std::printf("devserver: entry %s, game 127.0.0.1:%u\n", dev.entry.entryUrl().c_str(), unsigned(dev.game.port()));
    std::unique_ptr<testsupport::FakeUpdateServer> updates;
    if (!update.empty()) {
      using Query = testsupport::FakeUpdateServer::Query;
      updates = std::make_unique<testsupport::FakeUpdateServer>(loop, updatePort);
      updates->setQuery(update == "patch" ? Query::Patch : Query::Complete);
      std::printf("devserver: update (%s) %s\n", update.c_str(), updates->updateUrl().c_str());
    }
    std::fflush(stdout);
    loop.setInterval(50, [&] {
      if (stopRequested) loop.quit();
    });
    loop.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
