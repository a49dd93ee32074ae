// The stage detail's value object on small campaigns: the condition passed last, what the next battle
// fights for, the stamina cost shown, and the stages that have no detail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/stageInfo/StageInfoModel.h"
#include "support/StoreWorld.h"

namespace {

using tarvek::StageInfoModel;
using testsupport::StoreWorld;

// Stage 11: three conditions costing 5, 5 and 6; 12: one costing 7; 13: none; 14: a cost of another term.
constexpr const char* kStages = R"([
  {"configId": 11, "lang": "name=涿郡#isHidden=false", "iconBattle": "a/11.png", "mapClashs": [
    {"lang": "战斗胜利", "showTreasure": false, "fightConsumes": [{"term": 3, "amount": 5}]},
    {"lang": "5回合内胜利", "showTreasure": true, "fightConsumes": [{"term": 3, "amount": 5}]},
    {"lang": "英雄血量高于50%胜利", "showTreasure": false, "fightConsumes": [{"term": 3, "amount": 6}]}]},
  {"configId": 12, "lang": "name=广宗", "mapClashs": [{"lang": "战斗胜利", "fightConsumes": [{"term": 3, "amount": 7}]}]},
  {"configId": 13, "lang": "name=密林", "mapClashs": []},
  {"configId": 14, "lang": "name=宛城", "mapClashs": [{"lang": "胜利", "fightConsumes": [{"term": 1, "amount": 9}]}]}])";

// Chapter 5 lists stages 11 to 15, but kStages has rows for 11 to 14, so 15 stands for a stage
// with progress and no configuration. The model reads from w.data and is declared after w, so the
// store exists before the model takes its address.
struct StageDetail : ::testing::Test {
  StoreWorld w;
  StageInfoModel model{&w.data};

  void SetUp() override {
    w.feed(700, R"([{"configId": 5, "lang": "黄巾之乱", "mapBattleConfigIds": [11, 12, 13, 14, 15]}])");
    w.feed(710, kStages);
  }
  // Feeds the chapter's progress, which the tests need before they ask for a detail. flags11 is
  // pasted in as JSON text, so it must be a whole array such as "[true, false]"; open12 closes
  // stage 12 alone.
  void progress(const std::string& flags11, bool open12 = true) {
    const std::string text = R"([{"configId": 5, "enable": true, "mapBattles": [
      {"configId": 11, "enable": true, "remainExploreCount": 4, "mapClashsPass": )" + flags11 + R"(},
      {"configId": 12, "enable": )" + std::string(open12 ? "true" : "false") + R"(, "mapClashsPass": [false]},
      {"configId": 13, "enable": true, "mapClashsPass": []},
      {"configId": 14, "enable": true, "mapClashsPass": [false]},
      {"configId": 15, "enable": true, "mapClashsPass": [false]}]}])";
    w.feed(701, text.c_str());
  }
};

// Each case feeds new progress to the same model, so the test also shows that the detail follows
// the latest 701. Stage 11 is used because it has three conditions, with a chest on the middle
// one.
TEST_F(StageDetail, TheConditionPassedLastDecidesTheNextBattlesCondition) {
  struct Case {
    const char* name;
    const char* flags;
    int clashIndex;
    const char* condition;
    std::vector<bool> done, box;
  };
  // Passed flags move clashIndex to the last true one: none gives -1, [true, false, false] gives
  // 0, and the condition shown is the one after it. The fourth case has four flags for three
  // conditions; its trailing true would give 3 if it counted, yet the index stays 0.
  const Case cases[] = {
      {"none passed: the first is next", "[false, false, false]", -1, "战斗胜利", {false, false, false},
       {false, true, false}},
      {"the first passed: the second is next, its chest still shown", "[true, false, false]", 0, "5回合内胜利",
       {true, false, false}, {false, true, false}},
      {"all passed: no next condition, no chest", "[true, true, true]", 2, "", {true, true, true},
       {false, false, false}},
      {"a flag without a condition is passed over", "[true, false, false, true]", 0, "5回合内胜利",
       {true, false, false}, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress(c.flags);
    auto vo = model.getCurrentStageInfoVo(5, 11);
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->clashIndex, c.clashIndex);
    EXPECT_EQ(vo->maxClashIndex, 2);
    EXPECT_EQ(vo->condition, c.condition);
    // An assertion and not an expectation, as the loop below indexes three rows.
    ASSERT_EQ(vo->list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(vo->list[i]->type, static_cast<int>(i));
      EXPECT_EQ(vo->list[i]->isDone, c.done[i]) << i;
      // The box column means a chest still to be won. With all passed, the second condition keeps
      // its showTreasure in the configuration, but its done flag rules the chest out.
      EXPECT_EQ(vo->list[i]->hasBox && !vo->list[i]->isDone, c.box[i]) << i;
    }
    EXPECT_EQ(vo->name, "涿郡");
    EXPECT_EQ(vo->icon, "a/11.png");
    EXPECT_EQ(vo->wipeOutCount, 4);
    EXPECT_EQ(vo->chapterIndex, 0);
    EXPECT_EQ(vo->stageIndex, 0);
  }
}

TEST_F(StageDetail, TheStaminaShownIsTheThirdConditionsOrTheLastOnesCost) {
  progress("[false, false, false]");
  struct Case {
    int stageId, musule, maxClashIndex;
  };
  // Stage 11 shows its third cost, 6, and not the 5 of the next battle. Stage 12 has one condition
  // and shows its 7. Stage 13 has none, hence 0 and a last index of -1. Stage 14 has a condition,
  // but its cost is of term 1 and not 3, so 0 is shown.
  for (const Case c : {Case{11, 6, 2}, Case{12, 7, 0}, Case{13, 0, -1}, Case{14, 0, 0}}) {
    SCOPED_TRACE(c.stageId);
    auto vo = model.getCurrentStageInfoVo(5, c.stageId);
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->musule, c.musule);
    EXPECT_EQ(vo->maxClashIndex, c.maxClashIndex);
    // The index is the place in the chapter's mapBattleConfigIds, so stage 13 gives 2.
    EXPECT_EQ(vo->stageIndex, c.stageId - 11);
  }
}

TEST_F(StageDetail, AStageWithoutAnOpenEntryOrARowHasNoDetail) {
  // Stage 12 is closed here, so its valid configuration row alone must not be enough for a detail.
  progress("[false, false, false]", false);
  EXPECT_EQ(model.getCurrentStageInfoVo(5, 12), nullptr) << "not open";
  EXPECT_EQ(model.getCurrentStageInfoVo(5, 15), nullptr) << "no configuration row";
  EXPECT_EQ(model.getCurrentStageInfoVo(5, 16), nullptr) << "no progress entry";
  EXPECT_EQ(model.getCurrentStageInfoVo(6, 11), nullptr) << "another chapter";
}

TEST_F(StageDetail, ExploreRewardKindsAndCounts) {
  std::vector<std::pair<std::string, int>> kinds;
  for (const auto& k : StageInfoModel::getWipeOutList()) kinds.emplace_back(k->name, k->type);
  // The vectors are compared element by element, so the order of the kinds is checked as well as
  // their names and types.
  EXPECT_EQ(kinds, (std::vector<std::pair<std::string, int>>{
                       {"玉符碎片", 3}, {"培养丹", 5}, {"晶钻", 2}, {"扫荡券", 11}, {"随机卡牌", -1}}));
  // Before 716 has been fed the maximum is an empty optional, which a caller must tell apart from
  // a count of 0.
  EXPECT_FALSE(model.getMaxExploreCount().has_value());
  w.feed(716, R"({"maxExploreCount": 5})");
  EXPECT_EQ(model.getMaxExploreCount(), 5);
  // The tickets are counted from the term 11 entry, the same number as the sweep ticket's type in
  // the list above.
  w.feed(500, R"([{"term": 11, "amount": 3}])");
  EXPECT_EQ(model.getTicketCount(), 3);
}

}  // namespace
