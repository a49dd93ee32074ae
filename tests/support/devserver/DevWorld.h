#pragma once
// The local server world of `make run`, the end-to-end test and the start-up benchmark: a fake game server
// with the fixture world and a fake entry/update server listing it, with accounts that sign in.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Loop.h"
#include "support/FakeEntryServer.h"
#include "support/FakeGameServer.h"
#include "support/FixtureWorld.h"

namespace testsupport {

class DevWorld {
public:
  /// The desktop SDK stand-in's session id: a new account (no role yet and no "guide" record):
  /// it plays the prologue.
  static constexpr const char* kNewcomerSid = "dev-session";
  static constexpr const char* kNewcomerUid = "dev";
  /// An account with a role whose last login was on server "2".
  static constexpr const char* kVeteranSid = "veteran-session";
  static constexpr const char* kVeteranUid = "vet";

  /// entryPort 0 picks a free port.
  explicit DevWorld(rt::Loop& loop, uint16_t entryPort = 0);

  FakeGameServer game;
  FakeEntryServer entry;
  FixtureWorld world;

  /// The system notice pushed once after the main window opened: a card and a rune drawn (types 1/1).
  static rt::Value drawNotice();

private:
  void territoryWar();

  bool noticeSent_ = false;
};

}  // namespace testsupport
