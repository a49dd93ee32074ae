/*
 * Checks the texts and the order the fight records page is built from. Static helpers turn seconds
 * into a UTC date and wins into a percentage; the model reads the player's totals and the record
 * list from a store that the tests fill by feeding server replies by code. The model holds a
 * pointer to the store, so a later feed shows in the next getter call without rebuilding it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/fightRecord/FightRecordModel.h"
#include "module/fightRecord/FightRecordVo.h"
#include "support/StoreWorld.h"

using tarvek::FightRecordModel;
using tarvek::FightRecordVo;

TEST(FightRecordVo, TimesReadInUtcAndRatesCutTowardZero) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // Seconds are dropped, so 59 still reads 00:00. The last two sit on edges: a leap day, and the
  // final second of a year.
  const Case times[] = {{0, "01/01 00:00"},
                        {59, "01/01 00:00"},
                        {1700000100, "11/14 22:15"},
                        {951782400, "02/29 00:00"},
                        {1704067199, "12/31 23:59"}};
  for (const Case& c : times) EXPECT_EQ(FightRecordVo::timeText(c.seconds), c.text) << c.seconds;

  struct Rate {
    int64_t wins, total;
    const char* text;
  };
  // 2 of 3 is 66.67 and 3 of 7 is 42.86, both cut rather than rounded. A total of 0 gives 0%.
  const Rate rates[] = {{2, 3, "66%"}, {3, 7, "42%"}, {0, 0, "0%"}, {5, 5, "100%"}, {0, 4, "0%"}};
  for (const Rate& r : rates) EXPECT_EQ(FightRecordVo::rateText(r.wins, r.total), r.text) << r.wins << "/" << r.total;
}

TEST(FightRecordModel, OwnTotalsSumBothKindsOfFights) {
  testsupport::StoreWorld world;
  FightRecordModel model(&world.data);
  world.feed(901, R"({"name": "主公", "level": 10, "modelId": 900})");
  EXPECT_EQ(model.getHeroName(), "主公");
  EXPECT_EQ(model.getFightCount(), "0");  // no role record yet
  EXPECT_EQ(model.getFightRate(), "");
  world.feed(102, R"([{"name": "主公", "totalFightCount": 4, "winFightCount": 2, "learnTotalFightCount": 3,
                       "learnWinFightCount": 1}])");
  // 4 + 3 fights and 2 + 1 wins: 3 of 7 is 42%.
  EXPECT_EQ(model.getFightCount(), "7");
  EXPECT_EQ(model.getFightRate(), "42%");
  world.feed(102, R"([{"name": "主公", "totalFightCount": 0, "winFightCount": 0, "learnTotalFightCount": 0,
                       "learnWinFightCount": 0}])");
  // A role with no fights reads "0%", unlike the empty text given while no role is known.
  EXPECT_EQ(model.getFightRate(), "0%");
}

TEST(FightRecordModel, RecordsComeNewestFirstByTheirTimeAsANumber) {
  testsupport::StoreWorld world;
  FightRecordModel model(&world.data);
  world.feed(1301, R"([
    {"id": 1, "enemyRoleName": "甲", "enemyLevel": 3, "time": 100, "contestType": 1, "result": true},
    {"id": 2, "enemyRoleName": "乙", "enemyLevel": 5, "time": 300, "contestType": 2, "result": false},
    {"id": 3, "enemyRoleName": "丙", "enemyLevel": 7, "time": 1000, "contestType": 2, "result": true},
    {"id": 4, "enemyRoleName": "丁", "enemyLevel": 9, "time": 200, "contestType": 1, "result": false}])");
  std::vector<int> ids;
  for (const auto& vo : model.getFightRecordVoList()) ids.push_back(vo.id);
  EXPECT_EQ(ids, (std::vector<int>{3, 2, 4, 1}));  // 1000 sorts above 300 as a number, not as a text
  auto first = model.getFightRecordVoList().front();
  EXPECT_EQ(first.realTime, "1000");
  // 1000 seconds are 16 minutes 40 seconds, and the 40 are dropped.
  EXPECT_EQ(first.time, "01/01 00:16");
  EXPECT_EQ(first.enemyRoleName, "丙");
  EXPECT_TRUE(first.result);
  EXPECT_EQ(first.contestType, 2);
}
