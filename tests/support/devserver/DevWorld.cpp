#include "support/devserver/DevWorld.h"

namespace testsupport {

namespace {
// Four started tutorials: the login decision opens the main window plainly.
rt::Value tutorialsSeen() { return rt::Value::array({"guide1", "guide2", "guide3", "guide4"}); }
}  // namespace

DevWorld::DevWorld(rt::Loop& loop, uint16_t entryPort) : game(loop), entry(loop, entryPort), world(game) {
  const int port = game.port();
  // Listed oldest first: the client shows the list reversed.
  entry.addServer("1", "一区;桃园;流畅;00FF00", FakeGameServer::host(), port);
  entry.addServer("2", "二区;虎牢;火爆;FF0000", FakeGameServer::host(), port);
  entry.addServer("3", "三区;赤壁;新服;FFFF00", FakeGameServer::host(), port);
  entry.addAccount(kNewcomerSid, {kNewcomerUid, "auth-dev", {}});
  entry.addAccount(kVeteranSid, {kVeteranUid, "auth-vet", {"2"}});
  world.setRoles(kNewcomerUid, rt::Value::array());
  world.setRecord(kNewcomerUid, "guide", tutorialsSeen());
  world.setRecord(kVeteranUid, "guide", tutorialsSeen());
  // The corps feature (9) is open to both players, so the social hub leads to the corps page.
  world.setRecord(kNewcomerUid, "unlock", rt::Value::object({{"9", 2}}));
  world.setRecord(kVeteranUid, "unlock", rt::Value::object({{"9", 2}}));
}

}  // namespace testsupport
