// Feature unlocks against the fake server's fixture world: the "unlock" record read or created at start-up,
// the gates with their level alert, the highlight keys, and a level-up's announcements one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/NewActiveAlertUI.h"
#include "module/alert/AlertView.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/main/MainWorld.h"
#include "module/rewards/RewardsController.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"

namespace {

using tarvek::UnlockController;
using tarvek::UnlockType;

// Hero level 3 in the fixture world. Features without a row open at level 0.
constexpr const char* kLevelOpen = R"([
  {"type": 1, "level": 1, "describe": "强化开放"},
  {"type": 4, "level": 5, "describe": "签到功能开放"},
  {"type": 7, "level": 10, "describe": "竞技场开放"},
  {"type": 9, "level": 15, "describe": "军团开放"},
  {"type": 30, "level": 4, "describe": "爬塔开放"},
  {"type": 40, "level": 5, "describe": "商城开放"}
])";

// A new player's record: the thirteen feature ids at 0 and the eleven button keys at 1.
constexpr const char* kNewRecord = R"({
  "4": 0, "5": 0, "6": 0, "7": 0, "9": 0, "20": 0, "10": 0, "30": 0, "50": 0, "11": 0, "2": 0, "40": 0, "1": 0,
  "BTN_MAIN_NEWS": 1, "BTN_NEWS_WELFARE": 1, "BTN_MAIN_GENERAL": 1, "BTN_BEAUTY": 1, "BTN_MAIN_SHOP": 1,
  "BTN_SOCIAL_FRIEND": 1, "BTN_SOCIAL_ARMY_SYSTEM": 1, "BTN_GENERAL_GROUP_2": 1, "BTN_GENERAL_GROUP_3": 1,
  "BTN_GENERAL_GROUP_4": 1, "BTN_FIRST_100": 1
})";

/// The record's members by key, so two records compare whatever their order.
std::string sortedJson(const rt::Value& record) {
  // std::map keeps its keys sorted, which is what makes the result independent of member order:
  // {"b":1,"a":0} and {"a":0,"b":1} both give "a=0 b=1 ". A value that is not an object gives an
  // empty string.
  std::map<std::string, std::string> members;
  if (auto o = record.asObject())
    for (const auto& [key, value] : o->members.items()) members[key.str()] = rt::toJson(value);
  std::string out;
  for (const auto& [key, value] : members) out += key + "=" + value + " ";
  return out;
}

// Each test builds on the same pattern: remember server.requests().size(), act, settle(), then
// count the "unlock" writes from that index. Settling before the count matters, since a write
// still on its way would be missed and a "no write" check would pass wrongly.
class Unlocks : public maintest::MainWorld {
protected:
  Unlocks() {
    // Answered before a test body calls openMain(), so the start-up already sees this level table.
    // A test that needs other levels answers 2200 again before its own openMain().
    server.answer(2200, testsupport::json(kLevelOpen));
    loadPackage(std::string(build::binaryDir) + "/assets/alert.pkg");
  }
  UnlockController& unlock() { return *controllers().unlockController; }
  /// The "unlock" records the client wrote since the request `from`.
  std::vector<rt::Value> writesFrom(size_t from) const {
    // `from` is an index into the server's request log, not a count of writes. Other 802 writes
    // share the code, so the type in the arguments is compared too.
    std::vector<rt::Value> out;
    const auto& r = server.requests();
    for (size_t i = from; i < r.size(); ++i)
      if (r[i].code == 802 && r[i].args["type"].toString() == "unlock") out.push_back(r[i].args["content"]);
    return out;
  }
  /// The "unlock" records written by the unlock step of the start-up, before the settings step began.
  std::vector<rt::Value> startUpWrites() const {
    const auto& r = server.requests();
    // Ends at the first 801 read of "systemSet", or at the end of the log if there is none, in
    // which case each write counts as a start-up write.
    size_t end = 0;
    while (end < r.size() && !(r[end].code == 801 && r[end].args.toString() == "systemSet")) ++end;
    auto all = writesFrom(0);
    std::vector<rt::Value> out;
    // `all` holds the writes in log order, so the w-th match found here is all[w]. With writes at
    // requests 4 and 9 and "systemSet" at 6, only all[0] is returned.
    for (size_t i = 0, w = 0; i < end; ++i)
      if (r[i].code == 802 && r[i].args["type"].toString() == "unlock") out.push_back(all[w++]);
    return out;
  }
  size_t readsOfUnlock() const {
    // Repeated reads are separate requests in the log, so this count shows the retries as well as
    // the first read.
    size_t n = 0;
    for (const auto& r : server.requestsOf(801))
      if (r.args.toString() == "unlock") ++n;
    return n;
  }
  /// Lets every request sent so far reach the server and be answered.
  void settle() {
    // The condition is never true, so the loop runs up to its limit instead of stopping at the
    // first quiet moment.
    loop.runUntil([] { return false; }, 30);
    frame();
  }
  std::string json(const rt::Value& v) const { return rt::toJson(v); }
  void levelUpTo(int level) {
    // The push is handled later by the loop, so the helper waits until the main window reports the
    // new level. A failed ASSERT leaves only this helper; the calling test goes on.
    server.push(-2600, rt::Value::object({{"level", level}}));
    ASSERT_TRUE(waitFor([&] { return mainWindow().getNowLevel() == level; }));
  }
};

// Each case starts a whole new world against a prepared server and checks three things: how often
// the record was read, what the start-up wrote, and whether later changes may be written. A failed
// read must not be taken for an empty one, or the defaults would replace a player's stored
// progress.
TEST_F(Unlocks, StartUpReadsCreatesOnlyAfterAnEmptyReadAndNeverWritesOverAFailedOne) {
  struct Case {
    const char* name;
    const char* stored;  // the record the server holds, or nullptr
    int failedReads;     // 801 "unlock" answered with an error this many times (-1: always)
    size_t reads;
    size_t writes;
    // True also for a stored record whose reads all fail: the client then works on the defaults
    // while the server keeps its own record.
    bool defaultsInMemory;
  };
  // The retries come on top of the first read, so a read that fails throughout is sent 1 +
  // kRetries times. Taking the constant from the reader keeps the cases right if it changes.
  const int retries = tarvek::PlayerRecordReader::kRetries;
  const Case cases[] = {
      {"empty read: one write of the new record", nullptr, 0, 1, 1, true},
      {"stored record: no write", R"({"4":0,"BTN_MAIN_SHOP":3})", 0, 1, 0, false},
      {"a failed read asked again, then empty", nullptr, 1, 2, 1, true},
      {"reads failing past the retries: nothing written", nullptr, -1, size_t(1 + retries), 0, true},
      {"stored, reads failing: the stored record kept", R"({"4":0})", -1, size_t(1 + retries), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the old world goes before the log is cleared, so none of its requests
    // count for this case, and the records and failures are in place before openMain() starts the
    // reads.
    world.reset();
    server.clearRequests();
    server.clearFailures();
    fake = std::make_unique<testsupport::FixtureWorld>(server);
    server.answer(2200, testsupport::json(kLevelOpen));
    fake->setRecord(kAccount, "guide",
                    testsupport::json(R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])"));
    if (c.stored) fake->setRecord(kAccount, "unlock", testsupport::json(c.stored));
    // The last argument limits the failure to the "unlock" record. Other records are read with 801
    // as well, and the start-up has to get past them.
    if (c.failedReads) server.fail(801, 503, c.failedReads, "unlock");
    world = std::make_unique<tarvek::TarvekGameWorld>(main.get());
    openMain();  // the start-up chain went on: the done handler ran
    EXPECT_EQ(readsOfUnlock(), c.reads);
    auto written = startUpWrites();
    // An ASSERT, because written[0] is read below.
    ASSERT_EQ(written.size(), c.writes);
    if (c.failedReads == -1) {
      EXPECT_TRUE(writesFrom(0).empty()) << "nor later in the run";
    }
    if (c.writes) {
      EXPECT_EQ(sortedJson(written[0]), sortedJson(testsupport::json(kNewRecord)));
    }
    // The home page's queries have moved some features since; the keys and the button states tell the record.
    std::vector<std::string> keys;
    for (const auto& [key, value] : unlock().record().asObject()->members.items()) keys.push_back(key.str());
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expectedKeys;
    // The stored case expects exactly its two keys, "4" and "BTN_MAIN_SHOP": a record that was
    // read is used as it is and not filled up with the defaults.
    const rt::Value expected = testsupport::json(c.defaultsInMemory ? kNewRecord : c.stored);
    for (const auto& [key, value] : expected.asObject()->members.items()) expectedKeys.push_back(key.str());
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(unlock().getClickState(UnlockType::BTN_MAIN_SHOP), c.defaultsInMemory ? 1 : 3);
    // A failed run keeps the defaults in memory and writes nothing of the type, whatever changes.
    size_t from = server.requests().size();
    // The two calls account for the two writes expected after a good read. After failed reads the
    // same calls write nothing, yet the state in memory still becomes 2.
    unlock().setUnlock(UnlockType::TEMPLE);
    unlock().saveData();
    settle();
    EXPECT_EQ(writesFrom(from).size(), c.failedReads == -1 ? 0u : 2u);
    EXPECT_EQ(unlock().getUnlockState(UnlockType::TEMPLE), 2);
    if (c.stored && c.failedReads == -1) {
      // The comparison is textual, so the stored literal has to be spelled as toJson prints it,
      // without spaces.
      EXPECT_EQ(json(fake->record(kAccount, "unlock")), c.stored);
    }
  }
}

// The hero starts at level 3 and the corps needs 15, so the first gate refuses and names the
// level. At level 5 the sign-in and the shop, which need exactly 5, pass: reaching the level is
// enough.
TEST_F(Unlocks, ALockedGateShowsTheLevelAlertAndAnOpenOneUnlocksAndRaisesTheShopButton) {
  openMain();
  size_t from = server.requests().size();
  EXPECT_FALSE(unlock().clickCheckUnlock(UnlockType::ARMY_SYSTEM));
  driver.frame(3);
  ASSERT_FALSE(alerts().queue().empty());
  EXPECT_EQ(alerts().queue().front().text, "15级此功能开放");
  EXPECT_TRUE(alerts().view().alert.showing());
  screens::save(*stage, "unlock_gate_locked_level_15_alert");
  EXPECT_EQ(unlock().getUnlockState(UnlockType::ARMY_SYSTEM), 0);
  settle();
  EXPECT_TRUE(writesFrom(from).empty()) << "a locked gate at 0 changes nothing";
  // Closed here so that the last check of the test speaks only of the two open gates.
  alerts().tap();
  driver.frame(3);

  // The shop and the sign-in open at level 5; their gates pass the first time.
  levelUpTo(5);
  mainWindow().clearLevel();
  settle();
  // Taken again after settle(), so the save made by the level-up's scan is not counted against the
  // gates.
  from = server.requests().size();
  EXPECT_TRUE(unlock().clickCheckUnlock(UnlockType::SIGN));
  EXPECT_EQ(unlock().getUnlockState(UnlockType::SIGN), 2);
  EXPECT_TRUE(unlock().clickCheckUnlock(UnlockType::SHOP));
  settle();
  EXPECT_EQ(unlock().getUnlockState(UnlockType::SHOP), 2);
  EXPECT_TRUE(unlock().getClickStateEnableClick(UnlockType::BTN_MAIN_SHOP));
  EXPECT_TRUE(writesFrom(from).empty()) << "the level-up scan had set both to 2 already";
  EXPECT_FALSE(alerts().alertShowing());
}

// getUnlockState is more than a read: it compares the hero's level with the feature's and may
// change and save the record. At the level 0 becomes 1, while 1 and 2 stay; below it the state
// becomes 0. Only a real change is written.
TEST_F(Unlocks, QueriesApplyTheRefreshRuleAndSaveOnlyAChange) {
  openMain();
  struct Case {
    const char* name;
    int type;
    int storedBefore;  // -1: key missing
    int state;         // getUnlockState
    bool justUnlock;   // showCheckIsJustUnlock afterwards
    bool saved;
  };
  // At hero level 3, type 1 (level 1) is reached and type 9 (level 15) is not. Type 20 has no row,
  // so it opens at 0 and its stored 0 becomes 1. Types 30 and 99 have no key, so they read as 0
  // whatever the level.
  const Case cases[] = {
      {"level reached, 0 becomes 1", 1, 0, 1, true, true},
      {"level reached, 1 stays", 1, 1, 1, true, false},
      {"level reached, 2 stays", 1, 2, 2, false, false},
      {"below the level, 2 falls back to 0", 9, 2, 0, false, true},
      {"below the level, 0 stays", 9, 0, 0, false, false},
      {"no row opens at 0", 20, 0, 1, true, true},
      {"a missing key stays missing", 30, -1, 0, false, false},
      {"an id no table lists", 99, -1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = std::to_string(c.type);
    if (c.storedBefore < 0) {
      if (auto o = unlock().record().asObject()) o->members.erase(key);
    } else {
      unlock().record().set(key, c.storedBefore);
    }
    size_t from = server.requests().size();
    // This query comes first because it applies the refresh; showCheckIsJustUnlock is then checked
    // on the refreshed state and holds for 1 only.
    EXPECT_EQ(unlock().getUnlockState(c.type), c.state);
    EXPECT_EQ(unlock().showCheckIsJustUnlock(c.type), c.justUnlock);
    settle();
    EXPECT_EQ(writesFrom(from).size(), c.saved ? 1u : 0u);
    // The query neither adds a missing key nor removes one.
    EXPECT_EQ(unlock().record().has(key), c.storedBefore >= 0);
  }
  EXPECT_EQ(unlock().getUnlockLevel(UnlockType::ARMY_SYSTEM), 15);
  // No row in this table gives a level for it, so the answer is 0.
  EXPECT_EQ(unlock().getUnlockLevel(UnlockType::AUTO_FIGHT), 0);
}

// A button key runs from 1 over 2, the only state in which getClickStateEnableClick holds, to 3
// once clicked. setClickState works from any of these three and saves even an equal value, while 0
// and a missing key block it. setClickStateClicked moves 2 to 3 and ignores the rest.
TEST_F(Unlocks, HighlightKeysMoveOnlyFromTheirAllowedStates) {
  openMain();
  const std::string key = UnlockType::BTN_MAIN_GENERAL;
  struct Case {
    const char* name;
    int before;  // -1: missing
    std::function<void(UnlockController&)> act;
    int after;
    size_t saves;
  };
  // The lambdas hold `key` by reference, so it has to outlive this table.
  const Case cases[] = {
      {"set 2 on 1", 1, [&](UnlockController& u) { u.setClickState(key, 2); }, 2, 1},
      {"set 2 on 3 glows again", 3, [&](UnlockController& u) { u.setClickState(key, 2); }, 2, 1},
      {"set without a save", 1, [&](UnlockController& u) { u.setClickState(key, 2, false); }, 2, 0},
      {"set an unchanged value still saves", 2, [&](UnlockController& u) { u.setClickState(key, 2); }, 2, 1},
      {"set on 0 does nothing", 0, [&](UnlockController& u) { u.setClickState(key, 2); }, 0, 0},
      {"set on a missing key does nothing", -1, [&](UnlockController& u) { u.setClickState(key, 2); }, 0, 0},
      {"clicked on 2", 2, [&](UnlockController& u) { u.setClickStateClicked(key); }, 3, 1},
      {"clicked on 1 stays", 1, [&](UnlockController& u) { u.setClickStateClicked(key); }, 1, 0},
      {"clicked on 3 stays", 3, [&](UnlockController& u) { u.setClickStateClicked(key); }, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before < 0) {
      unlock().record().asObject()->members.erase(key);
    } else {
      unlock().record().set(key, c.before);
    }
    size_t from = server.requests().size();
    c.act(unlock());
    settle();
    // A missing key reads as 0, which is why those cases expect 0 afterwards although nothing was
    // added.
    EXPECT_EQ(unlock().getClickState(key), c.after);
    EXPECT_EQ(unlock().getClickStateEnableClick(key), c.after == 2);
    EXPECT_EQ(writesFrom(from).size(), c.saves);
    EXPECT_EQ(unlock().record().has(key), c.before >= 0);
  }
  // Beauty reaching 2 raises its button from 1 only.
  unlock().record().set(UnlockType::BTN_BEAUTY, 3);
  unlock().setUnlock(UnlockType::BEAUTY);
  EXPECT_EQ(unlock().getClickState(UnlockType::BTN_BEAUTY), 3);
  // The first setUnlock left the feature at 2. Back at 0, the second call makes the same step
  // again, so the button's starting state is the only difference between the two halves.
  unlock().record().set("2", 0);
  unlock().record().set(UnlockType::BTN_BEAUTY, 1);
  unlock().setUnlock(UnlockType::BEAUTY);
  EXPECT_EQ(unlock().getClickState(UnlockType::BTN_BEAUTY), 2);
}

// A level-up works in two stages. The scan sets the opened features to 2 and saves them at once;
// the announcements wait in pendingList() until checkLevelChange runs them, and its handler is
// called after the last one is closed.
TEST_F(Unlocks, ALevelUpAnnouncesWhatItOpenedOneAfterTheOtherThenRunsDone) {
  openMain();
  size_t from = server.requests().size();
  levelUpTo(5);
  settle();
  // Every feature the level reached is 2 at once, in the scan's save; the arena (10) and the corps (15) wait.
  auto saved = writesFrom(from);
  ASSERT_EQ(saved.size(), 1u) << "one push, one write, the welfare keys the level raised included";
  EXPECT_EQ(saved[0][UnlockType::BTN_NEWS_WELFARE].toInt32(), 2);
  // Eleven of the thirteen ids: the tower (level 4), the sign-in and the shop (level 5), and those
  // at level 1 or without a row.
  for (int id : {1, 2, 4, 5, 6, 10, 11, 20, 30, 40, 50}) EXPECT_EQ(saved[0][std::to_string(id)].toInt32(), 2) << id;
  EXPECT_EQ(saved[0]["7"].toInt32(), 0);
  EXPECT_EQ(saved[0]["9"].toInt32(), 0);
  EXPECT_EQ(saved[0][UnlockType::BTN_MAIN_SHOP].toInt32(), 2);
  EXPECT_EQ(saved[0][UnlockType::BTN_BEAUTY].toInt32(), 2);
  EXPECT_FALSE(alerts().alertShowing()) << "nothing is announced at the level-up itself";

  std::vector<std::string> shown;
  bool done = false;
  auto& dialog = alerts().view().newActiveAlert;
  unlock().checkLevelChange(rt::Handler([&] { done = true; }));
  driver.frame(3);
  // From the end of the list: the shop, the tower, then the sign-in text; level 0 and 1 features are quiet.
  ASSERT_TRUE(dialog.showing());
  EXPECT_FALSE(done);
  screens::save(*stage, "unlock_announce_1_shop_dialog");
  // Recorded now because the same dialog object is filled again for the tower, after which the
  // shop's frame can no longer be read.
  shown.push_back("dialog " + std::to_string(dialog().clip_big->frame()));
  // Try-it opens the shop, then the dialog closes and the next shows over it.
  const size_t shopRequests = server.requestsOf(1001).size();
  ASSERT_TRUE(driver.tap(*dialog().btn_taste));
  driver.frame(3);
  ASSERT_TRUE(dialog.showing());
  screens::save(*stage, "unlock_announce_2_tower_dialog");
  shown.push_back("dialog " + std::to_string(dialog().clip_big->frame()));
  ASSERT_TRUE(driver.tap(*dialog().btn_close));
  driver.frame(3);
  // The sign-in has no dialog: it shows as a text alert with its row's description, so both
  // windows are checked.
  EXPECT_FALSE(dialog.showing());
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_FALSE(done);
  shown.push_back("text " + alerts().queue().front().text);
  screens::save(*stage, "unlock_announce_3_sign_text_alert");
  driver.tapAt(320, 100);
  driver.frame(3);
  EXPECT_FALSE(alerts().alertShowing());
  EXPECT_TRUE(done);
  EXPECT_TRUE(unlock().pendingList().empty());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2], "text 签到功能开放");
  EXPECT_NE(shown[0], shown[1]) << "the shop's and the tower's icons";
  EXPECT_TRUE(waitFor([&] { return server.requestsOf(1001).size() > shopRequests; }))
      << "try-it called the shop's showWindow";
}

// With the hero at 3, going to 4 opens the tower and going to 10 opens ids 4, 7 and 40. Each scan
// lists only what it newly set to 2, so the second list no longer holds the tower, although it was
// not announced.
TEST_F(Unlocks, ASecondLevelUpBeforeTheAnnouncementsReplacesTheListAndNoLevelChangeIsDoneAtOnce) {
  openMain();
  bool done = false;
  unlock().checkLevelChange(rt::Handler([&] { done = true; }));
  EXPECT_TRUE(done) << "no level change";

  levelUpTo(4);   // the tower
  levelUpTo(10);  // the arena, the shop, the sign-in; the tower was set to 2 by the first scan
  std::vector<int> pending;
  // Features opening at level 0 or 1 are left out, as they are not announced.
  for (const auto& item : unlock().pendingList())
    if (unlock().getUnlockLevel(item.type) > 1) pending.push_back(item.type);
  EXPECT_EQ(pending, (std::vector<int>{4, 7, 40}));
  EXPECT_EQ(unlock().pendingList()[0].content, "签到功能开放");

  // Closed each with its close button (or a tap for the text alert): 40, 7, then 4.
  done = false;
  unlock().checkLevelChange(rt::Handler([&] { done = true; }));
  auto& dialog = alerts().view().newActiveAlert;
  int announced = 0;
  // The bound of three keeps the loop finite if `done` does not come. If it comes too early, the
  // loop stops with `announced` below 3 and the check fails.
  for (int i = 0; i < 3 && !done; ++i) {
    driver.frame(3);
    if (dialog.showing()) {
      ASSERT_TRUE(driver.tap(*dialog().btn_close));
    } else if (alerts().alertShowing()) {
      alerts().tap();
    }
    ++announced;
  }
  // The last close still needs frames before the handler runs.
  driver.frame(3);
  EXPECT_EQ(announced, 3);
  EXPECT_TRUE(done);
}


// The order of the announcements is not assumed here: each one is recognised by the icon frame or
// text on the dialog, then tried, and the ids are compared as a sorted list at the end.
TEST_F(Unlocks, EveryAnnouncedFeatureShowsItsIconOrTextAndTryItOpensItsScreen) {
  struct Case {
    int id;
    int frame;         // -1: a text instead of the icon
    const char* text;
    const char* opens; // the start of the trace line of the feature's showWindow; "" for a screen built
  };
  const Case cases[] = {
      {6, 0, "", ""},              {7, 1, "", ""},              {10, 2, "", ""},
      {30, 3, "", ""},             {20, 4, "", ""},             {40, 5, "", ""},
      {1, 6, "", ""},              {2, 7, "", ""},              {5, -1, "好友功能开放", ""},
      {9, -1, "军团功能开放", ""},
  };
  // All ten rows open at level 5, above the quiet levels 0 and 1, so each is announced. Ids 4, 11
  // and 50 have no row here, open at 0 and stay silent. The texts expected for 5 and 9 differ from
  // "开放", so they do not come from the row.
  rt::Value rows = rt::Value::array();
  for (const Case& c : cases) rows.push(rt::Value::object({{"type", c.id}, {"level", 5}, {"describe", "开放"}}));
  server.answer(2200, rows);
  openMain();
  levelUpTo(5);
  settle();
  bool done = false;
  unlock().checkLevelChange(rt::Handler([&] { done = true; }));
  auto& dialog = alerts().view().newActiveAlert;
  std::vector<int> seen;
  for (size_t n = 0; n < std::size(cases) && !done; ++n) {
    driver.frame(3);
    ASSERT_TRUE(dialog.showing()) << "announcement " << n;
    auto& w = dialog();
    // What the dialog shows, before try-it brings the next announcement into it.
    const bool icon = w.clip_big->visible(), heading = w.image_text->visible(), text = w.label_text->visible();
    const int frame = w.clip_big->frame();
    const std::string label = w.label_text->text();
    // Remembers where the trace stood before the tap, so that only lines caused by this try-it are
    // searched.
    const size_t from = lines.size();
    // The feature announced, by what the dialog shows.
    const Case* c = nullptr;
    for (const Case& k : cases)
      if (icon ? k.frame == frame : (k.frame < 0 && label == k.text)) c = &k;
    ASSERT_NE(c, nullptr) << "the dialog shows frame " << frame << " or text " << label;
    SCOPED_TRACE(c->id);
    ASSERT_TRUE(driver.tap(*w.btn_taste));
    std::string opened;
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find("not built yet") != std::string::npos) opened = lines[i];
    if (*c->opens) {
      EXPECT_EQ(opened.rfind(c->opens, 0), 0u) << "try-it opened: " << opened;
    } else {
      EXPECT_EQ(opened, "") << "a built screen opens without a trace";
      EXPECT_TRUE(loader().isShowing()) << "its open chain began";
      // Waits for the screen's loading and its requests to finish, so the loader check of the next
      // round cannot be met by this one.
      ASSERT_TRUE(waitFor([&] { return !loader().isShowing() && server.idle(); }));
    }
    seen.push_back(c->id);
    EXPECT_EQ(icon, c->frame >= 0);
    EXPECT_EQ(heading, c->frame >= 0);
    EXPECT_EQ(text, c->frame < 0);
    if (c->frame >= 0) EXPECT_EQ(frame, c->frame);
    else EXPECT_EQ(label, c->text);
    if (c->id == 40) {
      // The level-up had raised the button from 1 to 2, and only from 2 does a click give 3.
      EXPECT_EQ(unlock().getClickState(UnlockType::BTN_MAIN_SHOP), 3) << "trying the shop stops its glow";
    }
  }
  driver.frame(3);
  EXPECT_TRUE(done);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 5, 6, 7, 9, 10, 20, 30, 40}));
}

// The whole order is checked: gold card, level-up window, the deck's alert, the caller's done,
// then the unlock announcements. `log` shows that done ran exactly once and before the first
// announcement was closed.
TEST_F(Unlocks, ALevelUpIsAnnouncedAtTheEndOfTheNextRewardSequence) {
  // The reward pop-ups with every neighbour the game gives them: the header's level tracking, the unlocks.
  loadPackage(std::string(build::binaryDir) + "/assets/public.pkg");
  openMain();
  levelUpTo(5);
  settle();
  auto& rewards = *controllers().rewardsController;
  auto& dialog = alerts().view().newActiveAlert;
  std::vector<std::string> log;
  const auto gold = tarvek::RewardsController::getList(testsupport::json(R"({"consumes":[{"term":1,"amount":5}]})"), true);
  rewards.showWindow(gold, rt::Handler([&] { log.push_back("done"); }));
  // The sequence needs both time and frames to move on, so this runs before each look at the next
  // window.
  auto next = [&] {
    driver.advance(500);
    driver.frame(3);
  };
  next();
  driver.tapAt(320, 800);  // the gold card
  next();
  // Compares addresses: the window on show must be the view's own level-up window, which follows
  // the gold although the reward list holds no level.
  ASSERT_EQ(rewards.view().lastWindow().get(), &rewards.view().levelUpWindow());
  EXPECT_EQ(rewards.view().levelUpWindow().label_level->text(), "5");
  driver.tapAt(320, 800);
  next();
  // The deck's alert comes before the caller's done: level 5 opened a card slot.
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_EQ(alerts().queue().front().text, "新的武将位开放了，可上阵更多武将。");
  alerts().tap();
  next();
  EXPECT_EQ(log, std::vector<std::string>{"done"});
  ASSERT_TRUE(dialog.showing()) << "the shop's announcement";
  // Frame 5 is the shop's icon, as in the table of the previous test.
  EXPECT_EQ(dialog().clip_big->frame(), 5);
  screens::save(*stage, "unlock_announce_after_rewards");
  EXPECT_TRUE(mainWindow().getIsLevelChange()) << "until the last announcement is closed";
  ASSERT_TRUE(driver.tap(*dialog().btn_close));
  driver.frame(3);
  ASSERT_TRUE(dialog.showing()) << "the tower's";
  ASSERT_TRUE(driver.tap(*dialog().btn_close));
  driver.frame(3);
  ASSERT_TRUE(alerts().alertShowing()) << "the sign-in's text";
  alerts().tap();
  driver.frame(3);
  // The level-change flag falls only when the list has been worked through, here with the third
  // announcement.
  EXPECT_FALSE(mainWindow().getIsLevelChange());
  EXPECT_TRUE(unlock().pendingList().empty());
}

}  // namespace
