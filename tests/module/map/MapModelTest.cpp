// The chapter map's model on small campaigns: chapter rows, list order and visibility, stage rows by position,
// wire positions, the open-state snapshot and the tutorial's count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameCommand.h"
#include "module/map/MapModel.h"
#include "runtime/core/Json.h"
#include "support/StoreWorld.h"

namespace {

using tarvek::MapModel;
using testsupport::StoreWorld;

// Stage rows: 11 and 12 with three conditions, 13 with two, 14 with one; 19 has none at all.
constexpr const char* kStages = R"([
  {"configId": 11, "lang": "name=涿郡#isHidden=false", "iconBattle": "a/11.png", "mapClashs": [{}, {}, {}], "visibleUnderDisable": true},
  {"configId": 12, "lang": "name=广宗", "iconBattle": "a/12.png", "mapClashs": [{}, {}, {}]},
  {"configId": 13, "lang": "name=密林#isHidden=true", "mapClashs": [{}, {}], "visibleUnderDisable": true},
  {"configId": 14, "lang": "name=宛城", "mapClashs": [{}]}])";

// Feeds replies as JSON text into a StoreWorld and reads the results from a MapModel built over
// the same data: 710 carries the stage rows, 700 the chapter configuration and 701 the player's
// progress. SetUp feeds the stage rows before each test, so a test supplies just its chapters and
// progress. Feeding 700 or 701 again plays a newer reply, which is how a test moves the campaign
// on while the model keeps what it has recorded. The model holds a pointer into w, so w has to
// stay declared before it.
struct Campaign : ::testing::Test {
  StoreWorld w;
  MapModel model{&w.data};

  void chapters(const char* json) { w.feed(700, json); }
  void progress(const char* json) { w.feed(701, json); }
  void SetUp() override { w.feed(710, kStages); }
};

// Runs one table of cases through getChapterVo, each feeding a fresh configuration and progress
// for chapter 5, then checks names, stage ids and a missing row separately.
TEST_F(Campaign, ChapterRowsCountStarsEarningsAndTheAllStarCondition) {
  struct Case {
    const char* name;
    const char* chapter;   // the configuration row of chapter 5
    const char* progress;  // 701 content
    // Earnings are the stars times the amount in consumes: 3 stars at 50 give 150, 6 give 300. An
    // invasion makes them 0, and so does a consumes that is absent or not a list.
    int stars, maxStars, earnings;
    // allPass looks at the stages in the progress entry, not at the configured ones: the invaded
    // case passes with stage 11 alone, though 12 and 13 have no entry. With no mapBattles at all
    // it is false, even though nothing there fails.
    bool isActivate, isInvade, allPass, allPassHasGet, hasCard;
    int starLevel;
  };
  // Two tiers, of which level 3 alone has a card. The expected level 3 and card 6 show which tier
  // the row takes, and an obtained set of [2] therefore leaves its reward untaken.
  const char* tier3 = R"("allStarPassRewards": [{"starLevel": 3, "rewards": {"card": [{"configId": 6}]}}, {"starLevel": 2}])";
  // The four ids give 3 + 3 + 2 + 0 = 8 conditions, the maxStars of the cases that use this row.
  // The lang holds the same = and # that separate the parts of a stage's lang. The cases keep
  // c_str() pointers into this string, so it must stay unchanged and outlive them.
  const std::string withTier = std::string(R"({"configId": 5, "lang": "黄巾=之乱#一", "mapBattleConfigIds": [11, 12, 13, 19], )") +
                               tier3 + R"(, "consumes": [{"term": 1, "amount": 50}]})";
  const Case cases[] = {
      {"stars over the chapter; a stage id without a row counts no condition", withTier.c_str(),
       R"([{"configId": 5, "enable": true, "obtainedAllStarRewardSet": [2], "mapBattles": [
           {"configId": 11, "mapClashsPass": [true, true, false]}, {"configId": 12, "mapClashsPass": [true]}]}])",
       3, 8, 150, true, false, false, false, true, 3},
      {"invaded: earnings 0 whatever the stars", withTier.c_str(),
       R"([{"configId": 5, "enable": true, "counterattacks": [false, true], "mapBattles": [
           {"configId": 11, "mapClashsPass": [true, true, true]}]}])",
       3, 8, 0, true, true, true, false, true, 3},
      {"a two-condition stage does not hold back star level 3; taken", withTier.c_str(),
       R"([{"configId": 5, "enable": true, "obtainedAllStarRewardSet": [3], "mapBattles": [
           {"configId": 11, "mapClashsPass": [true, true, true]}, {"configId": 12, "mapClashsPass": [true, true, true]},
           {"configId": 13, "mapClashsPass": [false, false]}]}])",
       6, 8, 300, true, false, true, true, true, 3},
      {"no tier: level 0, no card, passed with any stages",
       R"({"configId": 5, "lang": "无赏", "mapBattleConfigIds": [11]})",
       R"([{"configId": 5, "enable": true, "mapBattles": [{"configId": 11, "mapClashsPass": [false, false, false]}]}])",
       0, 3, 0, true, false, true, false, false, 0},
      {"no progress entry: closed, no stars, not passed", withTier.c_str(), "[]",
       0, 8, 0, false, false, false, false, true, 3},
      {"no mapBattles: not passed", withTier.c_str(), R"([{"configId": 5, "enable": true}])",
       0, 8, 0, true, false, false, false, true, 3},
      {"parts that are no lists read as absent",
       R"({"configId": 5, "lang": "坏", "mapBattleConfigIds": [11], "consumes": {"amount": 9},
           "allStarPassRewards": [{"starLevel": 1, "rewards": {"card": {"configId": 6}}}]})",
       R"([{"configId": 5, "enable": true, "counterattacks": {"0": true}, "obtainedAllStarRewardSet": 1,
            "mapBattles": [{"configId": 11, "mapClashsPass": 3}]}])",
       0, 3, 0, true, false, true, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Chapter 1 goes in front so that chapter 5 sits at position 1; a chapterIndex of 1 then
    // cannot be mistaken for a default of 0 or for the id.
    chapters((std::string("[{\"configId\": 1}, ") + c.chapter + "]").c_str());
    progress(c.progress);
    auto vo = model.getChapterVo(5);
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->configId, 5);
    EXPECT_EQ(vo->chapterIndex, 1);
    EXPECT_EQ(vo->stars, c.stars);
    EXPECT_EQ(vo->maxStars, c.maxStars);
    EXPECT_EQ(vo->earnings, c.earnings);
    EXPECT_EQ(vo->isActivate, c.isActivate);
    EXPECT_EQ(vo->isInvade, c.isInvade);
    EXPECT_EQ(vo->allPass, c.allPass);
    EXPECT_EQ(vo->allPassHasGet, c.allPassHasGet);
    EXPECT_EQ(vo->allPassStarLevel, c.starLevel);
    EXPECT_EQ(vo->allPassCardVo != nullptr, c.hasCard);
    if (vo->allPassCardVo) { EXPECT_EQ(vo->allPassCardVo->configId, 6); }
  }
  // The last case's configuration is still loaded, and its row for chapter 1 has no lang, which
  // gives an empty name and not a missing row.
  auto vo = model.getChapterVo(1);
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->name, "");
  chapters(("[" + withTier + "]").c_str());
  EXPECT_EQ(model.getChapterVo(5)->name, "黄巾=之乱#一") << "a chapter's lang is its name, whole";
  EXPECT_EQ(model.getChapterVo(5)->stageIdList, (std::vector<int32_t>{11, 12, 13, 19}));
  EXPECT_EQ(model.getChapterVo(77), nullptr) << "an id without a row gives none";
}

// Chapter 2 is neither open nor visible while locked and drops out; chapter 5 has no progress
// entry at all but is kept by its visible flag. The rows left keep their place in the
// configuration, so chapter 3 stays at 2 although 2 is gone, because the position is what goes to
// the server.
TEST_F(Campaign, TheListShowsOpenAndVisibleChaptersLastConfiguredFirstKeepingEveryPosition) {
  chapters(R"([{"configId": 1}, {"configId": 2}, {"configId": 3, "visibleUnderDisable": true},
               {"configId": 4}, {"configId": 5, "visibleUnderDisable": true}])");
  progress(R"([{"configId": 1, "enable": true}, {"configId": 2, "enable": false}, {"configId": 3, "enable": false},
               {"configId": 4, "enable": true}])");
  std::vector<std::pair<int, int>> listed;  // id, position
  for (const auto& vo : model.getChapterList()) listed.push_back({vo->configId, vo->chapterIndex});
  EXPECT_EQ(listed, (std::vector<std::pair<int, int>>{{5, 4}, {4, 3}, {3, 2}, {1, 0}}));
}

// The configured order is the reverse of the progress order, which keeps two kinds of position
// apart: rows come out in progress order, while stageIndex is the place in mapBattleConfigIds.
// Stage 11 is first in progress yet has stageIndex 3.
TEST_F(Campaign, StageRowsByProgressPositionWithSkippedEntriesAndInvasions) {
  chapters(R"([{"configId": 7, "mapBattleConfigIds": [14, 13, 12, 11]}])");
  // Position 1 is empty, 2 has no configuration row, 3 is locked and not listed while locked; the invasion flags
  // still count them.
  progress(R"([{"configId": 7, "enable": true, "counterattacks": [false, true, true, false, true, true], "mapBattles": [
      {"configId": 11, "enable": true, "remainExploreCount": 4, "mapClashsPass": [true, false, true]},
      null,
      {"configId": 99, "enable": true},
      {"configId": 12, "enable": false, "mapClashsPass": [false, false, false]},
      {"configId": 13, "enable": false, "mapClashsPass": [false, false]},
      {"configId": 14, "enable": true}]},
      {"configId": 8, "enable": true, "mapBattles": [{"configId": 13, "enable": true}]}])");
  const auto rows = model.getStageList(7);
  ASSERT_EQ(rows.size(), 3u);
  // What a row must show, with defaults for absent parts: no iconBattle gives an empty asset, no
  // remainExploreCount gives 0, and no mapClashsPass gives no stars in the list, as for stage 14,
  // even though its configuration row has one condition.
  struct Want {
    int configId;
    const char* name;
    const char* asset;
    bool enable, hidden, invade;
    int stars, stageIndex, explores;
    std::vector<bool> flags;
  };
  const Want want[] = {{11, "涿郡", "a/11.png", true, false, false, 2, 3, 4, {true, false, true}},
                       {13, "密林", "", false, true, true, 0, 1, 0, {false, false}},
                       {14, "宛城", "", true, false, true, 0, 0, 0, {}}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(want[i].configId);
    const auto& vo = *rows[i];
    EXPECT_EQ(vo.configId, want[i].configId);
    EXPECT_EQ(vo.name, want[i].name);
    EXPECT_EQ(vo.asset, want[i].asset);
    EXPECT_EQ(vo.enable, want[i].enable);
    EXPECT_EQ(vo.isHideStage, want[i].hidden);
    EXPECT_EQ(vo.isInvade, want[i].invade);
    EXPECT_EQ(vo.stars, want[i].stars);
    EXPECT_EQ(vo.wipeOutCount, want[i].explores);
    EXPECT_EQ(vo.chapterIndex, 0);
    EXPECT_EQ(vo.stageIndex, want[i].stageIndex);
    std::vector<bool> flags;
    for (const auto& s : vo.starList) flags.push_back(s->isDone);
    EXPECT_EQ(flags, want[i].flags);
  }
  EXPECT_TRUE(model.getStageList(9).empty()) << "no progress entry";
  // Chapter 8 is not configured: its stage has no wire position, and nothing is addressed as 0.
  const auto stray = model.getStageList(8);
  ASSERT_EQ(stray.size(), 1u);
  EXPECT_EQ(stray[0]->chapterIndex, -1);
  EXPECT_EQ(stray[0]->stageIndex, -1);
  EXPECT_FALSE(MapModel::stageAddress(*stray[0], tarvek::GameCommand::MAP_DUNGEON_BATTLE_FIGHT));
}

// Positions count from zero in the configured lists, whatever the ids are: chapter 3 is listed
// first and gets 0. A stage is looked up within its own chapter, so 31 under chapter 1 has no
// position although chapter 3 has it.
TEST_F(Campaign, WirePositionsComeFromTheConfigurationLists) {
  chapters(R"([{"configId": 3, "mapBattleConfigIds": [31, 32]}, {"configId": 1, "mapBattleConfigIds": [11, 12, 13]}])");
  EXPECT_EQ(model.dungeonIndex(1), 1);
  EXPECT_EQ(model.dungeonIndex(3), 0);
  EXPECT_EQ(model.dungeonIndex(2), std::nullopt);
  EXPECT_EQ(model.battleIndex(1, 13), 2);
  EXPECT_EQ(model.battleIndex(1, 31), std::nullopt);
  EXPECT_EQ(model.battleIndex(2, 11), std::nullopt);

  // The address is built from the row's two indices alone, so a row filled by hand is enough and
  // no model data is needed.
  tarvek::MapStageItemRendererVo stage;
  stage.chapterIndex = 1;
  stage.stageIndex = 2;
  auto args = MapModel::stageAddress(stage, 711);
  ASSERT_TRUE(args);
  EXPECT_EQ(rt::toJson(*args), R"({"dungeonIndex":1,"battleIndex":2})");
  stage.stageIndex = -1;
  EXPECT_FALSE(MapModel::stageAddress(stage, 711));
  tarvek::MapItemRendererVo chapter;
  // 0 is a real position and must give an address; -1 is the mark for none.
  chapter.chapterIndex = 0;
  ASSERT_TRUE(MapModel::chapterAddress(chapter, 722));
  EXPECT_EQ(rt::toJson(*MapModel::chapterAddress(chapter, 722)), R"({"dungeonIndex":0})");
  chapter.chapterIndex = -1;
  EXPECT_FALSE(MapModel::chapterAddress(chapter, 722));
}

// Compares the open flags in progress with those recorded by the last shot(); -1 means nothing has
// opened since.
TEST_F(Campaign, TheSnapshotTellsTheFirstChapterAndStageOpenedSinceIt) {
  chapters(R"([{"configId": 1}, {"configId": 2}])");
  progress(R"([{"configId": 1, "enable": true, "mapBattles": [{"configId": 11, "enable": true}, {"configId": 12, "enable": false}]},
               {"configId": 2, "enable": false, "mapBattles": [{"configId": 13, "enable": false}]}])");
  EXPECT_EQ(model.getHasNewChapterOpenId(), 1) << "nothing recorded yet: an open chapter is new";
  EXPECT_EQ(model.getHasNewStageOpenId(), 11);
  model.shot();
  EXPECT_EQ(model.getHasNewChapterOpenId(), -1);
  EXPECT_EQ(model.getHasNewStageOpenId(), -1);
  // Stages 12, 14 and 13 and chapter 2 are now open where the record has them closed or absent.
  // Each call names one id, so 14 and 13 go untold, and the next shot() takes them in with the
  // rest.
  progress(R"([{"configId": 1, "enable": true, "mapBattles": [{"configId": 11, "enable": true}, {"configId": 12, "enable": true},
                 {"configId": 14, "enable": true}]},
               {"configId": 2, "enable": true, "mapBattles": [{"configId": 13, "enable": true}]}])");
  EXPECT_EQ(model.getHasNewChapterOpenId(), 2);
  EXPECT_EQ(model.getHasNewStageOpenId(), 12) << "the first in progress order";
  model.shot();
  EXPECT_EQ(model.getHasNewChapterOpenId(), -1);
  EXPECT_EQ(model.getHasNewStageOpenId(), -1);
}

// Chapter 1 stands second in both lists, so it has to be found by id; the passed stage of chapter
// 2 must not count. Of its six entries the first three have a true first flag, the fourth starts
// with false, the fifth is no list and the sixth is null, which leaves 3.
TEST_F(Campaign, TheTutorialCountsStagesOfChapterOnePassedOnTheirFirstCondition) {
  chapters(R"([{"configId": 2}, {"configId": 1}])");
  EXPECT_EQ(model.getCurrentStage(), 0) << "no progress";
  progress(R"([{"configId": 2, "mapBattles": [{"mapClashsPass": [true]}]}, {"configId": 1, "mapBattles": [
      {"mapClashsPass": [true, false, false]}, {"mapClashsPass": [true, true]}, {"mapClashsPass": [true]},
      {"mapClashsPass": [false, true, true]}, {"mapClashsPass": true}, null]}])");
  EXPECT_EQ(model.getCurrentStage(), 3);
  progress(R"([{"configId": 1, "enable": true}])");
  EXPECT_EQ(model.getCurrentStage(), 0) << "no mapBattles";
}

}  // namespace
