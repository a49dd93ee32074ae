/*
 * Checks how arrayToDictionary turns a list into a map from one field to its row, or into a set of
 * values when no field is named. Rows are shared with the list and the list itself stays
 * unchanged. Input that is no list gives an empty result.
 */
#include <gtest/gtest.h>

#include "runtime/core/Json.h"
#include "support/TestSupport.h"
#include "util/ModelManager.h"

using tarvek::ModelManager;
using testsupport::json;

TEST(ModelManagerArrayToDictionary, KeysRowsByFieldLaterRowsWinOthersSkipped) {
  rt::Value list = json(R"([{"id": 1, "n": "a"}, {"n": "no key"}, {"id": null, "n": "null key"}, 5, null,
                            {"id": 2, "n": "b"}, {"id": 1, "n": "c"}])");
  const std::string before = rt::toJson(list);
  auto byId = ModelManager::arrayToDictionary<int32_t>(list, "id");
  ASSERT_EQ(byId.size(), 2u);
  EXPECT_EQ(byId.at(1), list[6]);  // the element itself, not a copy
  EXPECT_EQ(byId.at(2), list[5]);
  byId.at(2).set("n", "changed");
  EXPECT_EQ(list[5]["n"].str(), "changed");
  // Undoes the change made through the map, so that the comparison below sees only what
  // arrayToDictionary itself might have altered.
  list[5].set("n", "b");
  EXPECT_EQ(rt::toJson(list), before);

  auto byName = ModelManager::arrayToDictionary<std::string>(list, "n");
  // The two rows skipped for lack of an id do have an "n" and count here: a, no key, null key, b,
  // c.
  EXPECT_EQ(byName.size(), 5u);
  EXPECT_EQ(byName.at("c"), list[6]);
}

TEST(ModelManagerArrayToDictionary, WithoutFieldIsTheSetOfValues) {
  EXPECT_EQ(ModelManager::arrayToDictionary<int32_t>(json("[3, 1, 3, null]")), (tarvek::ValueSet<int32_t>{1, 3}));
  EXPECT_EQ(ModelManager::arrayToDictionary<std::string>(json(R"(["关羽", "张飞", "关羽"])")),
            (tarvek::ValueSet<std::string>{"关羽", "张飞"}));
}

TEST(ModelManagerArrayToDictionary, AbsentOrNonListGivesEmpty) {
  for (const rt::Value& none : {rt::Value(), rt::Value::null(), json(R"({"id": 1})"), rt::Value(4)}) {
    EXPECT_TRUE(ModelManager::arrayToDictionary<int32_t>(none, "id").empty());
    EXPECT_TRUE(ModelManager::arrayToDictionary<int32_t>(none).empty());
  }
}
