// The tutorial's login decision against the fixture world: what the stored "guide" record opens, which list it
// resumes, and what it writes back.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "module/guide/GuideController.h"
#include "module/main/MainController.h"
#include "runtime/core/Json.h"
#include "support/TestSupport.h"

namespace {

using Login = worldtest::World;
using worldtest::kUserId;

TEST_F(Login, TheStoredGuideRecordDecidesTheFirstScreenTheResumedListAndTheSave) {
  enum class Screen { Prologue, Main, Retry };
  struct Case {
    const char* name;
    const char* stored;  // JSON, or nullptr for no record
    int failedReads;     // 801 "guide" fails this often (-1: always)
    Screen screen;
    const char* resumed;  // the list the chapter step was put in front of, or ""
    const char* saved;    // the 802 content, or "" for none
  };
  const Case cases[] = {
      {"absent", nullptr, 0, Screen::Prologue, "", ""},
      {"empty list", "[]", 0, Screen::Prologue, "", ""},
      {"one name", R"(["fightguide"])", 0, Screen::Main, "", ""},
      // The first stage not yet won: "mapguide" again from its stage steps, not the closed second stage.
      {"two names, no stage passed", R"(["fightguide","mapguide"])", 0, Screen::Main, "mapguide", ""},
      {"three names", R"(["fightguide","mapguide","firstFightOver"])", 0, Screen::Main, "secondLevelOver", ""},
      {"four names", R"(["fightguide","mapguide","firstFightOver","secondLevelOver"])", 0, Screen::Main, "", ""},
      {"five names", R"(["fightguide","mapguide","firstFightOver","secondLevelOver","returnLevel"])", 0,
       Screen::Main, "", ""},
      {"failed read", R"(["fightguide"])", -1, Screen::Retry, "", ""},
      {"not a list of names", R"({"step":3})", 0, Screen::Main, "", ""},
      {"a list holding a number", R"(["fightguide",2])", 0, Screen::Main, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.stored) fake->setRecord(kUserId, "guide", testsupport::json(c.stored));
    if (c.failedReads) server->fail(801, 503, c.failedReads, "guide");
    startUp();
    if (HasFatalFailure()) return;
    auto& guide = *controllers().guideContriller;
    auto& main = *controllers().mainController;
    ASSERT_TRUE(waitFor([&] {
      return (guide.prologueStarted() || main.windowShown() ||
              alertQueued(tarvek::TarvekGameWorld::kFetchRetryText)) &&
             !busy() && server->idle();
    }));
    loop.runUntil([] { return false; }, 20);  // a save would be on its way by now
    EXPECT_EQ(guide.prologueStarted(), c.screen == Screen::Prologue);
    EXPECT_EQ(main.windowShown(), c.screen == Screen::Main);
    EXPECT_EQ(alertQueued(tarvek::TarvekGameWorld::kFetchRetryText), c.screen == Screen::Retry);
    EXPECT_EQ(!server->requestsOf(4201).empty(), c.screen == Screen::Prologue);
    if (*c.resumed) {
      const auto* steps = guide.steps(c.resumed);
      ASSERT_NE(steps, nullptr);
      EXPECT_EQ((*steps)[0]["eventType"].toString(), "clickCharpter2") << "the chapter step in front";
    }
    std::string saved;
    for (const auto& r : server->requestsOf(802))
      if (r.args["type"].toString() == "guide") saved = rt::toJson(r.args["content"]);
    EXPECT_EQ(saved, c.saved);
  }
}

TEST_F(Login, TwoNamesWithTwoStagesPassedStoreTheThirdAndResumeTheDeckEditor) {
  fake->setRecord(worldtest::kUserId, "guide", testsupport::json(R"(["fightguide","mapguide"])"));
  server->answer(701, testsupport::json(R"([{"configId": 1, "enable": true, "mapBattles": [
      {"configId": 101, "mapClashsPass": [true, false]}, {"configId": 102, "mapClashsPass": [true]},
      {"configId": 103, "mapClashsPass": [false, true]}]}])"));
  startUp();
  auto& guide = *controllers().guideContriller;
  ASSERT_TRUE(waitFor([&] { return controllers().mainController->windowShown() && recordRequests(802, "guide"); }));
  std::vector<std::string> saved;
  for (const auto& r : server->requestsOf(802))
    if (r.args["type"].toString() == "guide") saved.push_back(rt::toJson(r.args["content"]));
  EXPECT_EQ(saved, std::vector<std::string>{R"(["fightguide","mapguide","firstFightOver"])"});
  EXPECT_EQ((*guide.steps("secondLevelOver"))[0]["eventType"].toString(), "clickCharpter2");
  EXPECT_EQ(guide.steps("firstFightOver")->size(), 2u);
}

}  // namespace
