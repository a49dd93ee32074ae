#include "support/devserver/DevWorld.h"

#include <string>

#include "module/unlock/UnlockType.h"
#include "core/GameCommand.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
// The four tutorials of the login decision's table started: the main window opens with no list.
rt::Value tutorialsSeen() {
  return rt::Value::array({"fightguide", "mapguide", "firstFightOver", "secondLevelOver"});
}
// A new player's feature record with the corps already open.
rt::Value corpsOpen() {
  rt::Value r = rt::Value::object();
  for (int id : tarvek::UnlockType::kNewRecordFeatures) r.set(std::to_string(id), tarvek::UnlockState::LOCK);
  for (const char* key : tarvek::UnlockType::kButtons) r.set(key, tarvek::UnlockState::NO_CLICK);
  r.set(std::to_string(tarvek::UnlockType::ARMY_SYSTEM), tarvek::UnlockState::UNLOCK);
  return r;
}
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
  world.setRecord(kVeteranUid, "guide", tutorialsSeen());
  // The corps feature is open to both players, so the social hub leads to the corps page.
  world.setRecord(kNewcomerUid, "unlock", corpsOpen());
  world.setRecord(kVeteranUid, "unlock", corpsOpen());
  // Today is not signed yet: entering the game signs in and shows the calendar.
  world.signState() = rt::Value::object({{"days", 3}, {"todaySignFlag", false}});
  // The card table with the kind of four-star card that the shop's reveal skips (cost 99), which the
  // ten-pack of the shop brings.
  rt::Value cards = loadJsonFixture("200.json");
  cards.push(json(R"({"configId": 8, "name": "木人", "lang": "木人", "star": 4, "starLevelType": 8, "cardType": 1,
                      "cost": 99, "actionPoint": 2, "modelId": 101, "attacks": [1], "hps": [1], "maxExps": [0]})"));
  game.answer(200, cards);
  // Sparring (6), the arena (7), the corps (9), the territory war (10) and automatic play (12) are open at the
  // hero's level.
  rt::Value open = loadJsonFixture("2200.json");
  for (int type : {6, 7, 9, 10, 12}) {
    bool listed = false;
    for (size_t i = 0; i < open.length(); ++i)
      if (open[i]["type"].toInt32() == type) {
        open[i].set("level", 3);
        listed = true;
      }
    if (!listed) open.push(rt::Value::object({{"type", type}, {"level", 3}, {"describe", "开放"}}));
  }
  game.answer(2200, open);
  // The returning player is midway through chapter 1, its first stage invaded: the chapter map's invaded battle
  // is played against the server's recorded campaign battle.
  world.campaign(kVeteranUid) = loadJsonFixture("campaign/invaded.json");
  game.battles();
  territoryWar();
  // A second after the main window's last opening request, one system notice: another player drew a card and
  // a rune, so the chat shows a link to each.
  game.answer(3601, [this, &loop, vip = loadJsonFixture("3601.json")](const FakeGameServer::Request&) {
    if (!noticeSent_) {
      noticeSent_ = true;
      loop.setTimeout(1000, [this] { game.push(tarvek::GameCommand::SYSTEM_NOTICE_NOTIFY, drawNotice()); });
      // A robber is at large: the home page shows its thief notice, which opens the arrest warrants.
      loop.setTimeout(1000, [this] {
        game.push(tarvek::GameCommand::ROBBER_NOTIFY, rt::Value::object({{"robberAppear", true}}));
      });
      // The gifts the player holds wait in the gift box, which shows once the home page is up.
      if (world.gifts().length() > 0)
        loop.setTimeout(1500, [this] {
          game.push(tarvek::GameCommand::GIFT_NOTIFY, rt::Value::object({{"showFlag", true}}));
        });
      // The devil god invades once the home page is up, so its box shows.
      loop.setTimeout(1500, [this] {
        game.push(tarvek::GameCommand::ROCKY_NOTIFY, rt::Value::object({{"isInvade", true}}));
      });
    }
    FakeGameServer::Reply reply;
    reply.content = vip;
    return std::optional<FakeGameServer::Reply>(reply);
  });
}

void DevWorld::territoryWar() {
  // The player leads a corps, so every territory's tap can be tried.
  world.corpsState().set("militaryRankType", 4);
  // A territory in each state: bidding, open, waiting, ready, fighting, occupied, closed...
  const std::pair<int32_t, int32_t> fixed[] = {{1, 3}, {6, 2}, {9, 4}, {3, 5}, {4, 6}, {5, 7}, {7, 1}};
  for (auto [id, state] : fixed) world.territoryFixedStates()[id] = state;
  // ...and one that opens its battlefield a minute or two after the server starts, fights a minute later and
  // pushes its battle then.
  world.territoryGlobal().set("prepareFightDuration", 60);
  game.answer(3010, world.territoryGlobal());
  const int32_t minute = (world.robberNow() % 86400) / 60;
  world.territoryOpenMinutes()[2] = minute + 2;
  // The ready territory's battle begins a minute or two from now, so joining it shows the countdown.
  world.territoryOpenMinutes()[3] = minute + 1;
  // The player's corps has bid nowhere yet; the territory opening soon has two others bidding.
  world.territoryBids().set("2", json(R"([
      {"corpsId": 4, "corpsName": "曹魏", "bidAmount": 1800, "corpsEmblemModelId": 101, "memberCount": 25,
       "maxMemberCount": 35, "leaderRoleName": "曹操"},
      {"corpsId": 5, "corpsName": "东吴", "bidAmount": 1600, "corpsEmblemModelId": 103, "memberCount": 8,
       "maxMemberCount": 25, "leaderRoleName": "孙权"}])"));
}

rt::Value DevWorld::drawNotice() {
  return json(R"({"noticeBigType": 1, "noticeSmallType": 1, "roleName": "赵子龙",
                  "gainSpriteSet": [{"spriteType": 1, "configId": 1}, {"spriteType": 2, "configId": 2}]})");
}

}  // namespace testsupport
